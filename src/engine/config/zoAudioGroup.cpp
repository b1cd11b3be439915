/*
 * Typed accessors over an audio group's configuration record: values are stored as text through
 * the TCfgRoot attribute and property calls and parsed back by the getters, each with its own
 * fallback.
 */
#include "engine/config/zoAudioGroup.h"

namespace zova {

zoAudioGroup::zoAudioGroup(std::string_view path) : TCfgRoot("zoAudioGroup") {
  Create(path);
}

void zoAudioGroup::SetDefaults() {
  SetAttribute("Active", "false");
  SetAttribute("Driver", "unknown");
  SetProperty("Volume", "128");
  SetProperty("Mute", "false");
}

int zoAudioGroup::GetVolume() const {
  // ToInt gives 128 for unusable text, and the mask then keeps the result in 0 to 255, so a stored
  // "300" reads as 44.
  return ToInt(GetProperty("Volume"), 128) & 0xFF;
}
void zoAudioGroup::SetVolume(int volume) {
  SetProperty("Volume", std::to_string(volume));
}
bool zoAudioGroup::GetMute() const {
  return GetProperty("Mute") == "true";
}
void zoAudioGroup::SetMute(bool mute) {
  SetProperty("Mute", mute ? "true" : "false");
}
bool zoAudioGroup::GetActive() const {
  return GetAttribute("active") == "true";
}
void zoAudioGroup::SetActive(bool active) {
  SetAttribute("active", active ? "true" : "false");
}

}  // namespace zova
