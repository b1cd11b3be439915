#pragma once

#include <string>
#include <string_view>

#include "engine/config/CfgRoot.h"

namespace zova {

// An audio group's settings: <zoAudioGroup name=".." active=".." Driver=".."
// Mute=".."> with its driver records and the properties Volume and Mute.
// Defaults: Active "false", Driver "unknown"; Volume "128", Mute "false".
class zoAudioGroup : public TCfgRoot {
 public:
  explicit zoAudioGroup(std::string_view path);

  // Property Volume as a whole number (128 when missing or malformed), low 8
  // bits kept.
  int GetVolume() const;
  void SetVolume(int volume);
  // Property Mute is exactly "true".
  bool GetMute() const;
  void SetMute(bool mute);

  // Attribute active is exactly "true" (the session loads only those).
  bool GetActive() const;
  void SetActive(bool active);
  // Attribute Driver: "bass" or "fmod".
  std::string GetDriver() const { return GetAttribute("Driver"); }
  void SetDriver(std::string_view driver) { SetAttribute("Driver", driver); }

  // Paths of the driver records below this group.
  std::string BassDriverPath() const { return GetPath() + "/zoBassDriver"; }
  std::string FModDriverPath() const { return GetPath() + "/zoFModDriver"; }

 protected:
  void SetDefaults() override;
};

}  // namespace zova
