/*
 * Implements what every BASS reader shares: one library handle, the open, play, pause and stop
 * states, and the end notification. A concrete reader makes the handle and passes it to Opened,
 * which moves to tcOpen, reads channel information, registers with the reader event queue and
 * reapplies the kept volume and panning. Close undoes this and returns to tcInit.
 */
#include "engine/backends/bass/ARBass.h"

#include <cmath>

#include "common/Error.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "media/AudioSource.h"

namespace zova {

int BassToByteScale(double value) {
  // Negative values and NaN both fail this test and give 0. For example, 0.5 gives trunc(127.501)
  // = 127, 1.0 gives 255, and 2.0 is clamped to 255.
  if (!(value >= 0)) return 0;
  const double scaled = std::trunc(value * 255.0 + 1e-3);
  return scaled > 255 ? 255 : static_cast<int>(scaled);
}

TARBass::TARBass(TADBass& driver) : lib_(*driver.Library()), config_(*driver.Config()) {}

TARBass::~TARBass() = default;

void TARBass::CloseIfOpen() {
  if (state_ != tcInit) Close();
}

std::string TARBass::SourcePath() const {
  return source_ ? UrlToLocalPath(source_->Url()) : "";
}

int TARBass::GetVol() {
  if (state_ == tcInit) return 0;
  float v = 0;
  if (!lib_.BASS_ChannelGetAttribute(handle_, BASS_ATTRIB_VOL, &v)) return 0;
  return BassToByteScale(v);
}

int TARBass::GetPan() {
  if (state_ == tcInit) return 0;
  float p = 0;
  if (!lib_.BASS_ChannelGetAttribute(handle_, BASS_ATTRIB_PAN, &p)) return 0;
  // Maps -1..1 onto 0..256 around 128: -1 gives 0, 0 gives 128, and 1 gives 256, which is clamped
  // to 255.
  const double scaled = std::trunc((static_cast<double>(p) + 1.0) * 128.0 + 1e-3);
  return scaled < 0 ? 0 : scaled > 255 ? 255 : static_cast<int>(scaled);
}

void TARBass::SetVol(int volume) {
  if (volume < 0 || volume > 255) throw EZovaError(kSetVolRange);
  keptVol_ = volume;
  if (state_ != tcInit)
    lib_.BASS_ChannelSetAttribute(handle_, BASS_ATTRIB_VOL, static_cast<float>(volume) / 255.0f);
}

void TARBass::SetPan(int pan) {
  if (pan < 0 || pan > 255) throw EZovaError(kSetPanRange);
  keptPan_ = pan;
  if (state_ != tcInit) {
    // Pan 0 is pinned to -1 because (0 - 128) / 127 would fall below -1. Pan 1 also gives -1, 128
    // gives 0 and 255 gives 1.
    const float value = pan == 0 ? -1.0f : static_cast<float>(pan - 128) / 127.0f;
    lib_.BASS_ChannelSetAttribute(handle_, BASS_ATTRIB_PAN, value);
  }
}

uint32_t TARBass::GetLevel() {
  if (state_ != tcPlaying) return 0;
  const uint32_t level = lib_.BASS_ChannelGetLevel(handle_);
  // An error (a handle the library no longer knows) is no sound.
  return level == ~0u ? 0 : level;
}

void TARBass::SetPosition(int64_t position) {
  if (state_ == tcInit) return;
  // Positions at or past the length are ignored; the unit is the one PositionMode names.
  if (position < GetLength())
    lib_.BASS_ChannelSetPosition(handle_, static_cast<uint64_t>(position), PositionMode());
}

void TARBass::EndCallback(HSYNC, uint32_t, uint32_t, void* user) {
  TReaderEventQueue::Instance().PostReaderEvent(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user)), kReaderEventEnd);
}

void TARBass::SetCallBack() {
  // The queue's id, not this pointer, travels as the library's user value; EndCallback turns it
  // back into the id.
  id_ = TReaderEventQueue::Instance().RegisterReader(this);
  sync_ = lib_.BASS_ChannelSetSync(handle_, BASS_SYNC_END, SyncParam(), &TARBass::EndCallback,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(id_)));
}

void TARBass::RemoveCallBack() {
  // The sync is removed before the queue registration is dropped and, in Close, before the handle
  // is freed.
  if (sync_ != 0) lib_.BASS_ChannelRemoveSync(handle_, sync_);
  sync_ = 0;
  TReaderEventQueue::Instance().UnregisterReader(this);
  id_ = 0;
}

namespace {

// What the library's error codes mean to a user.
std::string LibraryErrorText(int code) {
  switch (code) {
    case BASS_ERROR_FILEOPEN:
      return "the file cannot be opened";
    case BASS_ERROR_FILEFORM:
      return "not a valid file of its format";
    case BASS_ERROR_TIMEOUT:
      return "timed out";
    case BASS_ERROR_NONET:
      return "the connection failed";
    case BASS_ERROR_MEM:
      return "out of memory";
    case BASS_ERROR_INIT:
    case BASS_ERROR_DEVICE:
      return "the output device is not open";
    default:
      return "the output library refused it (error " + std::to_string(code) + ")";
  }
}

}  // namespace

TAEResult TARBass::Opened(uint32_t handle) {
  // Handle 0 means the library made nothing. The library's own error text is preferred, and the
  // wording for its error code is the fallback.
  if (handle == 0) {
    openError_ = lib_.BASS_ErrorGetText();
    if (openError_.empty()) openError_ = LibraryErrorText(lib_.BASS_ErrorGetCode());
    return AE_STREAM_FAILED;
  }
  openError_.clear();
  handle_ = handle;
  // The state must change before the calls below. The stream's ReadChannelInfo reads only in
  // tcOpen, SyncParam needs GetLength past tcInit, and SetVol and SetPan reach the library only
  // outside tcInit.
  SetState(tcOpen);
  ReadChannelInfo();
  SetCallBack();
  if (keptVol_ >= 0) SetVol(keptVol_);
  if (keptPan_ >= 0) SetPan(keptPan_);
  return AE_OK;
}

TAEResult TARBass::Play() {
  if (state_ == tcInit || state_ == tcPlaying) return AE_OK;
  // Restart is asked for only from tcOpen (just opened or stopped), so a paused channel resumes
  // where it was.
  if (!lib_.BASS_ChannelPlay(handle_, state_ == tcOpen)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcPlaying);
  return AE_OK;
}

TAEResult TARBass::Pause() {
  if (state_ == tcInit || state_ == tcPaused) return AE_OK;
  if (!lib_.BASS_ChannelPause(handle_)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcPaused);
  return AE_OK;
}

TAEResult TARBass::Stop() {
  if (state_ == tcInit || state_ == tcOpen) return AE_OK;
  if (!lib_.BASS_ChannelStop(handle_)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcOpen);
  return AE_OK;
}

TAEResult TARBass::Close() {
  if (state_ == tcInit) return AE_READER_NOT_OPEN;
  RemoveCallBack();
  FreeHandle();
  handle_ = 0;
  cachedLength_ = 0;
  cachedLengthMs_ = 0;
  SetState(tcInit);
  // Run after tcInit so that a stream reader's channel count and bits per frame fall back to 0.
  ReadChannelInfo();
  return AE_OK;
}

}  // namespace zova
