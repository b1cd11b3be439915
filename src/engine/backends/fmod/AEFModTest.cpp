/*
 * Probe binding for the FMOD library: the constructor gives TAEDll the library file name,
 * description and short name. Load makes and loads the private copy, then binds six symbols. Every
 * wrapper goes through Call with a failure value. GetDevices counts devices and starts the library
 * only when none were found.
 */
#include "engine/backends/fmod/AEFModTest.h"

namespace zova {

TAEFModTest::TAEFModTest() : TAEDll(kLibraryFileName, kDescription, kShortName) {}

TAEFModTest::~TAEFModTest() {
  Unload();
}

bool TAEFModTest::Load(const std::string& path) {
  // A second load would replace the copy file under the loaded module.
  if (Loaded()) return true;
  if (!TAEDll::Load(path)) return false;
  // A failed module load returns false before any symbol is bound.
  if (!LoadModule()) return false;
  Bind(init_, "FSOUND_Init");
  Bind(close_, "FSOUND_Close");
  Bind(getVersion_, "FSOUND_GetVersion");
  Bind(getNumDrivers_, "FSOUND_GetNumDrivers");
  Bind(getDriverName_, "FSOUND_GetDriverName");
  Bind(getDriverCaps_, "FSOUND_GetDriverCaps");
  return true;
}

void TAEFModTest::ShutdownLibrary() {
  // Library shutdown means FSOUND_Close for this family.
  Close();
}

int TAEFModTest::CheckVersion() {
  // A missing getVersion_ also reads as "nothing loaded", so GetVersion is never reached unbound.
  if (!Loaded() || getVersion_ == nullptr) return 1;
  // An exact float comparison with 3.75f; any other value gives 16.
  return GetVersion() == kExpectedVersion ? 0 : 16;
}

int TAEFModTest::GetDevices(std::vector<std::string>* list) {
  if (!Loaded() || list == nullptr) return -1;
  list->clear();
  int count = GetNumDrivers();
  bool initialised = false;
  // Only a count below one starts the library, with the same 22050 Hz and 128 channels the driver
  // uses.
  if (count < 1) {
    initialised = Init(22050, 128, 0);
    count = GetNumDrivers();
  }
  for (int i = 0; i < count; ++i) list->push_back(GetDriverName(i));
  // Closes only a start made by this call.
  if (initialised) Close();
  return count;
}

bool TAEFModTest::Init(int mixRate, int softwareChannels, unsigned int flags) {
  return Call(init_, 0, mixRate, softwareChannels, flags) != 0;
}

void TAEFModTest::Close() {
  if (close_) close_();
}

float TAEFModTest::GetVersion() {
  return Call(getVersion_, 0.0f);
}

int TAEFModTest::GetNumDrivers() {
  return Call(getNumDrivers_, 0);
}

std::string TAEFModTest::GetDriverName(int index) {
  const char* name = Call(getDriverName_, static_cast<const char*>(nullptr), index);
  return name ? std::string(name) : std::string();
}

bool TAEFModTest::GetDriverCaps(int index, unsigned int* caps) {
  return caps && Call(getDriverCaps_, 0, index, caps) != 0;
}

}  // namespace zova
