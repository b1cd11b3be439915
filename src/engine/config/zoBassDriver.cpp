/*
 * Typed accessors for an audio group's BASS driver record. Numbers and flags are written as
 * decimal or "true"/"false" text through the TCfgRoot attribute and property calls. Each getter
 * parses that text back and has its own fallback when the text is missing or malformed.
 */
#include "engine/config/zoBassDriver.h"

#include <string>

#include "common/FunLib.h"

namespace zova {

zoBassDriver::zoBassDriver(std::string_view path) : TCfgRoot("zoBassDriver") {
  Create(path);
}

void zoBassDriver::SetDefaults() {
  SetAttribute("Interface", "1");
  SetProperty("MixRate", "44100");
  SetProperty("ModOption", "");
  SetProperty("HiPosRes", "false");
}

int zoBassDriver::GetInterface() const {
  // -1 marks a missing or unusable device number, which keeps it apart from the default "1".
  return ToInt(GetAttribute("Interface"), -1);
}
void zoBassDriver::SetInterface(int device) {
  SetAttribute("Interface", std::to_string(device));
}
int zoBassDriver::GetMixRate() const {
  return ToInt(GetProperty("MixRate"), 44100);
}
void zoBassDriver::SetMixRate(int rate) {
  SetProperty("MixRate", std::to_string(rate));
}
int zoBassDriver::GetModOption() const {
  // The mask keeps only the low 16 bits, so a stored "65537" reads as 1.
  return ToInt(GetProperty("ModOption"), 0) & 0xFFFF;
}
void zoBassDriver::SetModOption(int flags) {
  SetProperty("ModOption", std::to_string(flags));
}
bool zoBassDriver::GetHiPosRes() const {
  // Upper-casing first accepts "True" or "TRUE" as well as the "true" that the setter writes.
  return AsciiUpper(GetProperty("HiPosRes")) == "TRUE";
}
void zoBassDriver::SetHiPosRes(bool on) {
  SetProperty("HiPosRes", on ? "true" : "false");
}

}  // namespace zova
