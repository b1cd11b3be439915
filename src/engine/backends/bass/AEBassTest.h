#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audiolib/ZovaBass.h"
#include "engine/backends/AEDll.h"

namespace zova {

// Binding of the "bass" family's library (libzova-bass.so) for probing: the
// nine functions needed to test the library and list its devices. The
// configuration dialog offers a library when a fresh probe loads it and
// CheckVersion answers 0.
//
// Every call goes through a guard: before a successful Load (or after
// Unload) each answers its failure value and the library is never reached.
class TAEBassTest : public TAEDll {
 public:
  static constexpr const char* kLibraryFileName = "libzova-bass.so";
  static constexpr const char* kDescription = "ZOVA - BASS 2.40";
  static constexpr const char* kShortName = "bass";
  static constexpr uint32_t kExpectedVersion = 0x0204;

  TAEBassTest();
  ~TAEBassTest() override;

  // True at once when loaded. Otherwise finds the library (an empty path
  // searches for it), loads a private copy and binds the probe functions;
  // false when the library is missing or does not load. A missing probe
  // function raises EAssertionFailed (the module stays loaded).
  bool Load(const std::string& path) override;
  // Names of the enabled devices, from device 0 on; -1 when not loaded.
  int GetDevices(std::vector<std::string>* list) override;
  // 0 for version 2.4, 16 for another, 1 when not loaded.
  int CheckVersion() override;

  uint32_t BASS_GetVersion() const { return Call(getVersion_, 0u); }
  int BASS_ErrorGetCode() const { return Call(errorGetCode_, BASS_ERROR_UNKNOWN); }
  bool BASS_GetDeviceInfo(uint32_t device, BASS_DEVICEINFO* info) const {
    return Call(getDeviceInfo_, 0, device, info) != 0;
  }
  bool BASS_SetConfig(uint32_t option, uint32_t value) const {
    return Call(setConfig_, 0, option, value) != 0;
  }
  uint32_t BASS_GetConfig(uint32_t option) const { return Call(getConfig_, ~0u, option); }
  bool BASS_Init(int device, uint32_t freq, uint32_t flags) const {
    return Call(init_, 0, device, freq, flags, static_cast<void*>(nullptr),
                static_cast<const void*>(nullptr)) != 0;
  }
  bool BASS_SetDevice(uint32_t device) const { return Call(setDevice_, 0, device) != 0; }
  uint32_t BASS_GetDevice() const { return Call(getDevice_, ~0u); }
  bool BASS_Free() const { return Call(free_, 0) != 0; }

 protected:
  // BASS_Free.
  void ShutdownLibrary() override;

 private:
  decltype(::BASS_GetVersion)* getVersion_ = nullptr;
  decltype(::BASS_GetDeviceInfo)* getDeviceInfo_ = nullptr;
  decltype(::BASS_ErrorGetCode)* errorGetCode_ = nullptr;
  decltype(::BASS_SetConfig)* setConfig_ = nullptr;
  decltype(::BASS_GetConfig)* getConfig_ = nullptr;
  decltype(::BASS_Init)* init_ = nullptr;
  decltype(::BASS_SetDevice)* setDevice_ = nullptr;
  decltype(::BASS_GetDevice)* getDevice_ = nullptr;
  decltype(::BASS_Free)* free_ = nullptr;
};

}  // namespace zova
