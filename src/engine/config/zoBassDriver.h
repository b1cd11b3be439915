#pragma once

#include <string_view>

#include "engine/config/CfgRoot.h"

namespace zova {

// BASS output settings of an audio group: <zoBassDriver name=".."
// Interface=".."> with the properties MixRate, ModOption and HiPosRes.
// Defaults: Interface "1"; MixRate "44100", ModOption empty, HiPosRes "false".
// Path: the group's path + "/zoBassDriver".
class zoBassDriver : public TCfgRoot {
 public:
  explicit zoBassDriver(std::string_view path);

  // Output device number; -1 when missing or malformed.
  int GetInterface() const;
  void SetInterface(int device);
  // Mixing rate in Hz; 44100 when missing or malformed.
  int GetMixRate() const;
  void SetMixRate(int rate);
  // Tracker module flags; 0 when missing or malformed, low 16 bits kept.
  int GetModOption() const;
  void SetModOption(int flags);
  // High-resolution positions: the upper-cased text is "TRUE".
  bool GetHiPosRes() const;
  void SetHiPosRes(bool on);

 protected:
  void SetDefaults() override;
};

}  // namespace zova
