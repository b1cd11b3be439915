#pragma once

#include <chrono>

#include "engine/backends/ReaderClass.h"
#include "engine/backends/bass/ARBass.h"

namespace zova {

// Plays a tracker module (XM, MOD, IT). Positions and lengths count orders;
// the playing time is measured by the clock while it plays.
class TARBassMod : public TARBass {
 public:
  static const TReaderClass& Class();

  explicit TARBassMod(TADBass& driver) : TARBass(driver) {}
  ~TARBassMod() override;

  const char* ClassName() const override { return "TARBassMod"; }
  // Modules have no channel information to read.
  void ReadChannelInfo() override {}
  // Orders, read again on every call.
  int64_t GetLength() override;
  int64_t GetPosition() override;
  // The length of the pre-scanned song in milliseconds, cached.
  int64_t GetLengthMs() override;
  // The time spent playing since the last start from tcOpen.
  int64_t GetPositionMs() override;
  uint16_t GetCaps() override { return kCapsModule; }
  // AE_READER_OPEN_REFUSED unless closed with a source; AE_STREAM_FAILED when
  // the library loads nothing.
  TAEResult Open() override;
  TAEResult Play() override;
  TAEResult Pause() override;
  TAEResult Stop() override;
  // The standard commands and SETBPM.
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;
  // Sets the tempo to n beats per minute (the library takes n / 255); nothing
  // when n is the last tempo set or outside 0..255.
  void SetBPM(int n);
  int LastBPM() const { return bpm_; }

 protected:
  uint32_t PositionMode() const override { return BASS_POS_MUSIC_ORDER; }
  void FreeHandle() override;

 private:
  using Clock = std::chrono::steady_clock;
  // Adds the time since the start moment to the accumulated time.
  void Accumulate();

  int bpm_ = 0;
  int64_t playedMs_ = 0;
  Clock::time_point started_{};
};

}  // namespace zova
