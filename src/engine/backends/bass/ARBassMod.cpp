/*
 * Implements the module reader: the library loads the whole song with pre-scanning, and positions
 * and lengths count orders. The played time is not read from the library but kept with a steady
 * clock. Play, Pause and Stop add each playing stretch to playedMs_, and a start from tcOpen
 * resets it.
 */
#include "engine/backends/bass/ARBassMod.h"

#include "common/FunLib.h"
#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "engine/config/zoBassDriver.h"
#include "engine/core/CommandTokens.h"

namespace zova {

const TReaderClass& TARBassMod::Class() {
  static const TReaderClass cls{"TARBassMod", &MakeReader<TARBassMod, TADBass>};
  return cls;
}

TARBassMod::~TARBassMod() {
  CloseIfOpen();
}

void TARBassMod::FreeHandle() {
  lib_.BASS_MusicFree(handle_);
}

TAEResult TARBassMod::Open() {
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  // Reset the playing state on a jump, stop when the song jumps backwards,
  // pre-scan the length: added to the configured options bit by bit.
  const uint32_t flags = static_cast<uint32_t>(config_.GetModOption()) | BASS_MUSIC_POSRESET |
                         BASS_MUSIC_STOPBACK | BASS_MUSIC_PRESCAN;
  const std::string path = SourcePath();
  // A new song starts with no played time and no tempo set. With bpm_ at 0, a SETBPM of 0 right
  // after opening changes nothing.
  playedMs_ = 0;
  bpm_ = 0;
  return Opened(path.empty() ? 0 : lib_.BASS_MusicLoad(path.c_str(), flags));
}

int64_t TARBassMod::GetLength() {
  if (state_ == tcInit) return 0;
  const uint64_t orders = lib_.BASS_ChannelGetLength(handle_, BASS_POS_MUSIC_ORDER);
  return orders == TAEBass::kFailed64 ? 0 : static_cast<int64_t>(orders);
}

int64_t TARBassMod::GetPosition() {
  if (state_ == tcInit) return 0;
  const uint64_t order = lib_.BASS_ChannelGetPosition(handle_, BASS_POS_MUSIC_ORDER);
  return order == TAEBass::kFailed64 ? 0 : static_cast<int64_t>(order);
}

int64_t TARBassMod::GetLengthMs() {
  if (state_ == tcInit) return 0;
  if (cachedLengthMs_ == 0) {
    // The pre-scanned length in bytes of the rendered song, not the order
    // count, gives the duration.
    const uint64_t bytes = lib_.BASS_ChannelGetLength(handle_, BASS_POS_BYTE);
    if (bytes != TAEBass::kFailed64) {
      const double seconds = lib_.BASS_ChannelBytes2Seconds(handle_, bytes);
      // A failed or non-positive read leaves the cache at 0, so the next call asks again. For
      // example, 12.3456 s is stored as 12345 ms.
      cachedLengthMs_ = seconds > 0 ? static_cast<int64_t>(seconds * 1000.0) : 0;
    }
  }
  return cachedLengthMs_;
}

void TARBassMod::Accumulate() {
  const Clock::time_point now = Clock::now();
  playedMs_ += std::chrono::duration_cast<std::chrono::milliseconds>(now - started_).count();
  // Moving the start moment forward keeps a later call from counting the same stretch twice.
  started_ = now;
}

int64_t TARBassMod::GetPositionMs() {
  if (state_ == tcPlaying) Accumulate();
  return playedMs_;
}

TAEResult TARBassMod::Play() {
  if (state_ == tcInit || state_ == tcPlaying) return AE_OK;
  const bool restart = state_ == tcOpen;
  if (!lib_.BASS_ChannelPlay(handle_, restart)) return AE_LIBRARY_CALL_FAILED;
  // Reset only after the library agreed. A resume from tcPaused keeps the time so far, and
  // started_ is set in both cases.
  if (restart) playedMs_ = 0;
  started_ = Clock::now();
  SetState(tcPlaying);
  return AE_OK;
}

TAEResult TARBassMod::Pause() {
  if (state_ == tcInit || state_ == tcPaused) return AE_OK;
  if (!lib_.BASS_ChannelPause(handle_)) return AE_LIBRARY_CALL_FAILED;
  // A pause from tcOpen adds nothing, as no stretch was running.
  if (state_ == tcPlaying) Accumulate();
  SetState(tcPaused);
  return AE_OK;
}

TAEResult TARBassMod::Stop() {
  if (state_ == tcInit || state_ == tcOpen) return AE_OK;
  if (!lib_.BASS_ChannelStop(handle_)) return AE_LIBRARY_CALL_FAILED;
  if (state_ == tcPlaying) Accumulate();
  SetState(tcOpen);
  return AE_OK;
}

void TARBassMod::SetBPM(int n) {
  if (state_ == tcInit || n == bpm_ || n < 0 || n > 255) return;
  bpm_ = n;
  // For example, 128 is given as 128 / 255, about 0.502.
  lib_.BASS_ChannelSetAttribute(handle_, BASS_ATTRIB_MUSIC_BPM, static_cast<float>(n) / 255.0f);
}

TAEResult TARBassMod::Execute(uint8_t token, const std::vector<std::string>& args) {
  if (token == ctSetBpm) {
    if (args.size() != 1) return AE_BAD_ARG_COUNT;
    const int64_t n = ArgumentNumber(args[0]);
    // Out-of-range values are reported here; SetBPM itself would skip them silently.
    if (n < 0 || n > 255) return AE_BAD_VALUE;
    SetBPM(static_cast<int>(n));
    return AE_OK;
  }
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, true, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
