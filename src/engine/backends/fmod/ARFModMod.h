#pragma once

#include <chrono>
#include <cstdint>

#include "audiolib/ZovaFmod.h"
#include "engine/backends/fmod/ARFMod.h"

namespace zova {

// Plays an XM, MOD or IT module through the FMOD library. Positions count in
// orders; the position in milliseconds is measured by the clock while the
// song plays. FMOD songs have no end notification: a module reader never
// posts the end event.
class TARFModMod : public TARFMod {
 public:
  static const TReaderClass& Class();

  using TARFMod::TARFMod;
  ~TARFModMod() override;

  const char* ClassName() const override { return "TARFModMod"; }

  void ReadChannelInfo() override {}
  void SetCallBack() override {}
  void RemoveCallBack() override {}

  int64_t GetLength() override;
  int64_t GetPosition() override;
  int64_t GetLengthMs() override;
  int64_t GetPositionMs() override;
  uint16_t GetCaps() override { return kCapsModule; }
  void SetVol(int volume) override;
  void SetPan(int) override {}
  void SetPosition(int64_t position) override;
  uint32_t GetLevel() override { return 0; }

  TAEResult Play() override;
  TAEResult Pause() override;
  TAEResult Stop() override;
  TAEResult Open() override;
  TAEResult Close() override;
  // The common commands; SETBPM answers AE_READER_UNSUPPORTED.
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;

 private:
  using TClock = std::chrono::steady_clock;
  // Adds the time played since the start moment to the accumulated time.
  void Accumulate();

  FMUSIC_MODULE* song_ = nullptr;
  int64_t playedMs_ = 0;
  TClock::time_point started_{};
};

}  // namespace zova
