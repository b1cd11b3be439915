#pragma once

#include <string_view>

#include "engine/config/CfgRoot.h"

namespace zova {

// FMOD output settings of an audio group: <zoFModDriver name=".."
// Interface=".."> with the properties MixRate, HiPosRes and NbSWChannel.
// Defaults: Interface "1"; MixRate "44100", HiPosRes "false", NbSWChannel
// "128". Path: the group's path + "/zoFModDriver".
class zoFModDriver : public TCfgRoot {
 public:
  explicit zoFModDriver(std::string_view path);

  // Output device number; -1 when missing or malformed.
  int GetInterface() const;
  void SetInterface(int device);
  // Mixing rate in Hz; 44100 when missing or malformed.
  int GetMixRate() const;
  void SetMixRate(int rate);
  // Software channels; 128 when missing or malformed.
  int GetNbSWChannel() const;
  void SetNbSWChannel(int channels);
  // High-resolution positions: the upper-cased text is "TRUE".
  bool GetHiPosRes() const;
  void SetHiPosRes(bool on);

 protected:
  void SetDefaults() override;
};

}  // namespace zova
