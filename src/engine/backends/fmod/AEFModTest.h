#pragma once

#include <string>
#include <vector>

#include "audiolib/ZovaFmod.h"
#include "engine/backends/AEDll.h"

namespace zova {

// Probe binding of the "fmod" family (libzova-fmod.so): only what is needed to
// test that the library is there and to list its output devices. The
// configuration pages use it; the driver uses the full TAEFMod.
//
// Every call goes through a guard: while a symbol is not bound (nothing
// loaded, or the load failed) a call answers the function's failure value
// and never reaches the library.
class TAEFModTest : public TAEDll {
 public:
  static constexpr const char* kLibraryFileName = "libzova-fmod.so";
  static constexpr const char* kDescription = "ZOVA - FMod 3.75";
  static constexpr const char* kShortName = "fmod";
  static constexpr float kExpectedVersion = 3.75f;

  TAEFModTest();
  ~TAEFModTest() override;

  // Makes the private copy, loads it and binds the six probe symbols; a
  // missing one raises EAssertionFailed (the copy stays loaded until Unload).
  // True at once when a copy is already loaded.
  bool Load(const std::string& path) override;
  // Device names: counts the devices, initialising the library for the
  // enumeration when none is found (and closing it again afterwards). -1
  // without a loaded library or without a list.
  int GetDevices(std::vector<std::string>* list) override;
  // 0 for version 3.75, 16 for another, 1 when nothing is loaded.
  int CheckVersion() override;

  // Guarded calls of the probe symbols.
  bool Init(int mixRate, int softwareChannels, unsigned int flags);
  void Close();
  float GetVersion();
  int GetNumDrivers();
  // Empty for a bad index or without the library.
  std::string GetDriverName(int index);
  bool GetDriverCaps(int index, unsigned int* caps);

 protected:
  void ShutdownLibrary() override;

 private:
  decltype(&::FSOUND_Init) init_ = nullptr;
  decltype(&::FSOUND_Close) close_ = nullptr;
  decltype(&::FSOUND_GetVersion) getVersion_ = nullptr;
  decltype(&::FSOUND_GetNumDrivers) getNumDrivers_ = nullptr;
  decltype(&::FSOUND_GetDriverName) getDriverName_ = nullptr;
  decltype(&::FSOUND_GetDriverCaps) getDriverCaps_ = nullptr;
};

}  // namespace zova
