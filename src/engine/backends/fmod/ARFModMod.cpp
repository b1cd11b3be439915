/*
 * Drives a tracker module through the FMOD music calls. Open loads the song from the source's
 * local path; Play, Pause and Stop move the reader between tcOpen, tcPlaying and tcPaused; Close
 * frees the song. Positions and lengths count in orders. The millisecond position comes from a
 * steady clock: started_ marks when play began or resumed, and Accumulate folds the elapsed time
 * into playedMs_ whenever playing ends and on each position read.
 */
#include "engine/backends/fmod/ARFModMod.h"

#include "engine/backends/fmod/ADFMod.h"
#include "media/AudioSource.h"
#include "media/Url.h"

namespace zova {

const TReaderClass& TARFModMod::Class() {
  static const TReaderClass cls{"TARFModMod", &MakeFModReader<TARFModMod>};
  return cls;
}

TARFModMod::~TARFModMod() {
  // A reader still in tcInit holds no song, so there is nothing to free.
  if (state_ != tcInit) TARFModMod::Close();
}

void TARFModMod::Accumulate() {
  const auto now = TClock::now();
  playedMs_ += std::chrono::duration_cast<std::chrono::milliseconds>(now - started_).count();
  // Moving the start mark to now means the next call counts only the time since this one, so no
  // span is counted twice; started 1500 ms ago adds 1500.
  started_ = now;
}

TAEResult TARFModMod::Open() {
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  const std::string path = UrlToLocalPath(source_->Url());
  // An empty path, meaning no local file, skips the library and fails the same way as a refused
  // load.
  song_ = path.empty() ? nullptr : fmod_.MusicLoadSongEx(path.c_str(), 0, 0, 0, nullptr, 0);
  if (song_ == nullptr) return AE_STREAM_FAILED;
  ReadChannelInfo();
  SetState(tcOpen);
  return AE_OK;
}

TAEResult TARFModMod::Close() {
  if (state_ == tcInit) return AE_READER_NOT_OPEN;
  Stop();
  fmod_.MusicFreeSong(song_);
  song_ = nullptr;
  cachedLength_ = 0;
  cachedLengthMs_ = 0;
  SetState(tcInit);
  return AE_OK;
}

TAEResult TARFModMod::Play() {
  switch (state_) {
    case tcOpen:
      // A fresh start from tcOpen restarts the count at zero; resuming from tcPaused keeps
      // playedMs_ and only moves the start mark.
      playedMs_ = 0;
      started_ = TClock::now();
      if (!fmod_.MusicPlaySong(song_)) return AE_LIBRARY_CALL_FAILED;
      break;
    case tcPaused:
      if (!fmod_.MusicSetPaused(song_, false)) return AE_LIBRARY_CALL_FAILED;
      started_ = TClock::now();
      break;
    default:
      // Already playing, or never opened: nothing changes.
      return AE_OK;
  }
  SetState(tcPlaying);
  return AE_OK;
}

TAEResult TARFModMod::Pause() {
  if (state_ == tcInit || state_ == tcPaused) return AE_OK;
  if (state_ == tcPlaying) Accumulate();
  if (!fmod_.MusicSetPaused(song_, true)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcPaused);
  return AE_OK;
}

TAEResult TARFModMod::Stop() {
  if (state_ == tcInit || state_ == tcOpen) return AE_OK;
  if (state_ == tcPlaying) Accumulate();
  if (!fmod_.MusicStopSong(song_)) return AE_LIBRARY_CALL_FAILED;
  SetState(tcOpen);
  return AE_OK;
}

int64_t TARFModMod::GetLength() {
  return song_ ? fmod_.MusicGetNumOrders(song_) : 0;
}

int64_t TARFModMod::GetPosition() {
  if (song_ == nullptr) return 0;
  const int order = fmod_.MusicGetOrder(song_);
  return order < 0 ? 0 : order;
}

void TARFModMod::SetPosition(int64_t position) {
  // Valid orders run from 0 to GetLength()-1; anything outside that range, or having no song, is
  // ignored.
  if (song_ == nullptr || position < 0 || position >= GetLength()) return;
  fmod_.MusicSetOrder(song_, static_cast<int>(position));
}

int64_t TARFModMod::GetLengthMs() {
  if (song_ == nullptr) return 0;
  const int rows = fmod_.MusicGetPatternLength(song_, 1);
  if (rows == -1) return 0;
  return (static_cast<int64_t>(rows) +
          60 * static_cast<int64_t>(fmod_.MusicGetNumPatterns(song_))) *
         1000;
}

int64_t TARFModMod::GetPositionMs() {
  // The count grows only while playing; a paused or stopped reader returns the last accumulated
  // value.
  if (state_ == tcPlaying) Accumulate();
  return playedMs_;
}

void TARFModMod::SetVol(int volume) {
  CheckRange(volume);
  if (song_ == nullptr) return;
  volume_ = volume;
  // The top of the 0..255 scale becomes the library's 256, so 255 plays at full level; 0..254 pass
  // unchanged.
  fmod_.MusicSetMasterVolume(song_, volume == 255 ? 256 : volume);
}

TAEResult TARFModMod::Execute(uint8_t token, const std::vector<std::string>& args) {
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, true, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
