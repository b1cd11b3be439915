/*
 * Plays a file or network stream through the FMOD stream calls. Open builds the stream from
 * StreamName and StreamMode, lets AwaitStream wait for it, and FinishOpen takes a paused channel,
 * reads the channel format and registers the end callback. From tcOpen, Play takes a new channel
 * and applies the kept volume and panning. Pause and Play toggle that channel, and Stop returns to
 * tcOpen. The end callback only posts an event carrying the reader's queue id; Close unregisters
 * it before freeing the stream. The length caches persist until FreeStream clears them.
 */
#include "engine/backends/fmod/ARFModStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

#include "common/Error.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/fmod/ADFMod.h"
#include "media/AudioSource.h"
#include "media/Url.h"

namespace zova {

namespace {

// With the default 20000 ms open time-out, this gives about 2000 polls.
constexpr std::chrono::milliseconds kPollInterval{10};

constexpr unsigned int kModeMono = 0x20;
constexpr unsigned int kModeStereo = 0x40;
constexpr unsigned int kMode8Bits = 0x8;
constexpr unsigned int kMode16Bits = 0x10;

// A level of 0..1 as a 16-bit half.
uint32_t LevelHalf(float level) {
  // The negated test also sends NaN to 0; values above 1 clamp, so 0.5 gives floor(32767.5) =
  // 32767 and 1.0 gives 65535.
  if (!(level > 0.0f)) return 0;
  return static_cast<uint32_t>(std::floor(std::min(level, 1.0f) * 65535.0f));
}

}  // namespace

const TReaderClass& TARFModStream::Class() {
  static const TReaderClass cls{"TARFModStream", &MakeFModReader<TARFModStream>};
  return cls;
}

TARFModStream::~TARFModStream() {
  if (state_ != tcInit) TARFModStream::Close();
}

std::string TARFModStream::StreamName() const {
  return source_ ? UrlToLocalPath(source_->Url()) : std::string();
}

unsigned int TARFModStream::StreamMode() const {
  return kModeNormal | (config_.GetHiPosRes() ? kModeAccurate : 0u);
}

TAEResult TARFModStream::Open() {
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  const std::string name = StreamName();
  if (name.empty()) return AE_STREAM_FAILED;
  // The two trailing zeros are the library's offset and length.
  stream_ = fmod_.StreamOpen(name.c_str(), StreamMode(), 0, 0);
  if (stream_ == nullptr) return AE_STREAM_FAILED;
  // A stream that never became ready is freed here, so the reader stays in tcInit with no stream.
  if (!AwaitStream()) {
    FreeStream();
    return AE_STREAM_FAILED;
  }
  return FinishOpen();
}

bool TARFModStream::WaitForStream(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Starting at 0, which no open state equals, means the first connecting or buffering state is
  // always told.
  int notified = 0;  // the last open state told to the channel
  while (stream_) {
    const int state = fmod_.StreamGetOpenState(stream_);
    if (state == FSOUND_OPENSTATE_READY) return true;
    if (state == FSOUND_OPENSTATE_FAILED || state == FSOUND_OPENSTATE_INVALID) return false;
    if ((state == FSOUND_OPENSTATE_BUFFERING || state == FSOUND_OPENSTATE_CONNECTING) &&
        state != notified) {
      notified = state;
      Notify(state == FSOUND_OPENSTATE_BUFFERING ? kEventBuffering : kEventConnecting);
    }
    // The deadline is checked after the state, so a stream that turns ready at the last poll still
    // succeeds.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

TAEResult TARFModStream::FinishOpen() {
  // Starting paused gives a channel number without sound, and the following stop leaves the stream
  // in place for Play.
  channel_ = fmod_.StreamPlayEx(FSOUND_FREE, stream_, nullptr, true);
  if (channel_ < 0) {
    FreeStream();
    return AE_STREAM_FAILED;
  }
  fmod_.StreamStop(stream_);
  // The state must be tcOpen first, because ReadChannelInfo reads the mode only in that state.
  SetState(tcOpen);
  ReadChannelInfo();
  try {
    SetCallBack();
  } catch (...) {
    // Nothing of the stream outlives the refusal.
    FreeStream();
    // Going back to tcInit lets ReadChannelInfo zero the counts before the error propagates.
    SetState(tcInit);
    ReadChannelInfo();
    throw;
  }
  return AE_OK;
}

void TARFModStream::FreeStream() {
  if (stream_) fmod_.StreamClose(stream_);
  stream_ = nullptr;
  channel_ = -1;
  cachedLength_ = 0;
  cachedLengthMs_ = 0;
}

void TARFModStream::ReadChannelInfo() {
  if (state_ == tcInit) {
    channelCount_ = 0;
    bitsPerFrame_ = 0;
    return;
  }
  // While playing or paused, the values read at open are kept.
  if (state_ != tcOpen) return;
  const unsigned int mode = fmod_.StreamGetMode(stream_);
  // With neither flag set, the defaults are two channels of 32 bits; mono 16-bit gives a 16-bit
  // frame, and stereo 16-bit gives 32.
  int channels = 2;
  if (mode & kModeMono)
    channels = 1;
  else if (mode & kModeStereo)
    channels = 2;
  int bits = 32;
  if (mode & kMode16Bits)
    bits = 16;
  else if (mode & kMode8Bits)
    bits = 8;
  channelCount_ = static_cast<int16_t>(channels);
  bitsPerFrame_ = static_cast<int16_t>(channels * bits);
}

signed char TARFModStream::EndCallback(FSOUND_STREAM*, void*, int, void* user) {
  TReaderEventQueue::Instance().PostReaderEvent(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user)), kReaderEventEnd);
  // The return value is the library's callback result and does not depend on the event.
  return 1;
}

void TARFModStream::SetCallBack() {
  const uint32_t id = TReaderEventQueue::Instance().RegisterReader(this);
  if (!fmod_.StreamSetEndCallback(stream_, &EndCallback,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(id)))) {
    // Unregistering before throwing keeps the queue from holding a reader whose open failed.
    TReaderEventQueue::Instance().UnregisterReader(this);
    throw EZovaError("TFModChannel.SetCallBack : Erreur de création du point de synchro END");
  }
}

void TARFModStream::RemoveCallBack() {
  TReaderEventQueue::Instance().UnregisterReader(this);
}

int64_t TARFModStream::GetLength() {
  // Zero means "not read yet", so a stream whose length is really 0 is asked again on every call.
  if (cachedLength_ == 0 && stream_) cachedLength_ = fmod_.StreamGetLength(stream_);
  return cachedLength_;
}

int64_t TARFModStream::GetPosition() {
  return stream_ ? static_cast<int64_t>(fmod_.StreamGetPosition(stream_)) : 0;
}

int64_t TARFModStream::GetLengthMs() {
  if (cachedLengthMs_ == 0 && stream_) cachedLengthMs_ = fmod_.StreamGetLengthMs(stream_);
  return cachedLengthMs_;
}

int64_t TARFModStream::GetPositionMs() {
  return stream_ ? fmod_.StreamGetTime(stream_) : 0;
}

void TARFModStream::SetVol(int volume) {
  CheckRange(volume);
  if (channel_ < 0) return;
  // The value is kept only while a channel is held, and Play reapplies it to each new channel.
  volume_ = volume;
  fmod_.SetVolume(channel_, volume);
}

void TARFModStream::SetPan(int pan) {
  CheckRange(pan);
  if (channel_ < 0) return;
  fmod_.SetPan(channel_, pan);
  pan_ = pan;
}

void TARFModStream::SetPosition(int64_t position) {
  if (stream_ == nullptr || position < 0 || position >= GetLength()) return;
  fmod_.StreamSetPosition(stream_, static_cast<unsigned int>(position));
}

uint32_t TARFModStream::GetLevel() {
  if (state_ != tcPlaying) return 0;
  float left = 0, right = 0;
  if (!fmod_.GetCurrentLevels(channel_, &left, &right)) return 0;
  // A left level of 0.5 and a right level of 1.0 pack as 32767 | 65535 << 16.
  return LevelHalf(left) | (LevelHalf(right) << 16);
}

TAEResult TARFModStream::Play() {
  switch (state_) {
    case tcPaused:
      if (!fmod_.SetPaused(channel_, false)) return AE_LIBRARY_CALL_FAILED;
      break;
    case tcOpen: {
      // Started paused so that the kept volume and panning are heard from
      // the first sample.
      const int channel = fmod_.StreamPlayEx(FSOUND_FREE, stream_, nullptr, true);
      if (channel < 0) return AE_LIBRARY_CALL_FAILED;
      channel_ = channel;
      fmod_.SetVolume(channel_, volume_);
      fmod_.SetPan(channel_, pan_);
      if (!fmod_.SetPaused(channel_, false)) {
        // The failed unpause leaves the state at tcOpen, so the next Play takes a new channel.
        fmod_.StreamStop(stream_);
        return AE_LIBRARY_CALL_FAILED;
      }
      break;
    }
    default:
      return AE_OK;
  }
  SetState(tcPlaying);
  return AE_OK;
}

TAEResult TARFModStream::Pause() {
  if (state_ == tcInit || state_ == tcPaused) return AE_OK;
  // From tcOpen too, pausing the held channel; a later Play then resumes that channel instead of
  // taking a new one.
  if (!fmod_.SetPaused(channel_, true)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcPaused);
  return AE_OK;
}

TAEResult TARFModStream::Stop() {
  if (state_ == tcInit || state_ == tcOpen) return AE_OK;
  // Back at tcOpen, the next Play starts from a new channel.
  if (!fmod_.StreamStop(stream_)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcOpen);
  return AE_OK;
}

TAEResult TARFModStream::Close() {
  if (state_ == tcInit) return AE_READER_NOT_OPEN;
  // Stop's result is not checked, and the callback goes before the stream is freed.
  Stop();
  RemoveCallBack();
  FreeStream();
  SetState(tcInit);
  ReadChannelInfo();
  return AE_OK;
}

TAEResult TARFModStream::Execute(uint8_t token, const std::vector<std::string>& args) {
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, true, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
