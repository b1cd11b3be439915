/*
 * Typed accessors for an audio group's FMOD driver record. Values are kept as decimal or
 * "true"/"false" text and parsed back on each read. Each getter falls back to its own value when
 * the text is missing or malformed.
 */
#include "engine/config/zoFModDriver.h"

#include <string>

#include "common/FunLib.h"

namespace zova {

zoFModDriver::zoFModDriver(std::string_view path) : TCfgRoot("zoFModDriver") {
  Create(path);
}

void zoFModDriver::SetDefaults() {
  SetAttribute("Interface", "1");
  SetProperty("MixRate", "44100");
  SetProperty("HiPosRes", "false");
  SetProperty("NbSWChannel", "128");
}

int zoFModDriver::GetInterface() const {
  // -1 marks a missing or unusable device number, which keeps it apart from the default "1".
  return ToInt(GetAttribute("Interface"), -1);
}
void zoFModDriver::SetInterface(int device) {
  SetAttribute("Interface", std::to_string(device));
}
int zoFModDriver::GetMixRate() const {
  return ToInt(GetProperty("MixRate"), 44100);
}
void zoFModDriver::SetMixRate(int rate) {
  SetProperty("MixRate", std::to_string(rate));
}
int zoFModDriver::GetNbSWChannel() const {
  // The fallback of 128 matches the value that SetDefaults writes, so a broken entry reads like a
  // fresh one.
  return ToInt(GetProperty("NbSWChannel"), 128);
}
void zoFModDriver::SetNbSWChannel(int channels) {
  SetProperty("NbSWChannel", std::to_string(channels));
}
bool zoFModDriver::GetHiPosRes() const {
  // Upper-casing first accepts "True" or "TRUE" as well as the "true" that the setter writes.
  return AsciiUpper(GetProperty("HiPosRes")) == "TRUE";
}
void zoFModDriver::SetHiPosRes(bool on) {
  SetProperty("HiPosRes", on ? "true" : "false");
}

}  // namespace zova
