/*
 * Implements the probe binding: Load binds the nine library entry points once the base class has
 * loaded the module. The device, version and shutdown calls then go only through the guarded
 * wrappers.
 */
#include "engine/backends/bass/AEBassTest.h"

namespace zova {

TAEBassTest::TAEBassTest() : TAEDll(kLibraryFileName, kDescription, kShortName) {}

TAEBassTest::~TAEBassTest() {
  Unload();
}

bool TAEBassTest::Load(const std::string& path) {
  if (Loaded()) return true;
  if (!TAEDll::Load(path)) return false;
  if (!LoadModule()) return false;
  Bind(getVersion_, "BASS_GetVersion");
  Bind(getDeviceInfo_, "BASS_GetDeviceInfo");
  Bind(errorGetCode_, "BASS_ErrorGetCode");
  Bind(setConfig_, "BASS_SetConfig");
  Bind(getConfig_, "BASS_GetConfig");
  Bind(init_, "BASS_Init");
  Bind(setDevice_, "BASS_SetDevice");
  Bind(getDevice_, "BASS_GetDevice");
  Bind(free_, "BASS_Free");
  return true;
}

int TAEBassTest::GetDevices(std::vector<std::string>* list) {
  if (!Loaded()) return -1;
  if (list) list->clear();
  int added = 0;
  BASS_DEVICEINFO info{};
  // The scan ends at the first index the library refuses, and disabled devices are skipped. With
  // no list nothing is counted, so the answer is 0.
  for (uint32_t device = 0; BASS_GetDeviceInfo(device, &info); ++device) {
    if ((info.flags & BASS_DEVICE_ENABLED) == 0) continue;
    if (list) {
      list->push_back(info.name ? info.name : "");
      ++added;
    }
  }
  return added;
}

int TAEBassTest::CheckVersion() {
  if (!Loaded()) return 1;
  // Only the upper 16 bits of the version word are compared with kExpectedVersion, so the lower
  // half may hold anything.
  return (BASS_GetVersion() >> 16) == kExpectedVersion ? 0 : 16;
}

void TAEBassTest::ShutdownLibrary() {
  BASS_Free();
}

}  // namespace zova
