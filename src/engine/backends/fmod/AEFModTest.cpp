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
  if (!LoadModule()) return false;
  BindAll({{"FSOUND_Init", reinterpret_cast<void**>(&init_)},
           {"FSOUND_Close", reinterpret_cast<void**>(&close_)},
           {"FSOUND_GetVersion", reinterpret_cast<void**>(&getVersion_)},
           {"FSOUND_GetNumDrivers", reinterpret_cast<void**>(&getNumDrivers_)},
           {"FSOUND_GetDriverName", reinterpret_cast<void**>(&getDriverName_)},
           {"FSOUND_GetDriverCaps", reinterpret_cast<void**>(&getDriverCaps_)}});
  return true;
}

void TAEFModTest::BindAll(const std::vector<TSymbol>& symbols) {
  for (const TSymbol& symbol : symbols) *symbol.slot = Lookup(symbol.name);
}

void TAEFModTest::ShutdownLibrary() {
  Close();
}

void TAEFModTest::ClearSymbols() {
  init_ = nullptr;
  close_ = nullptr;
  getVersion_ = nullptr;
  getNumDrivers_ = nullptr;
  getDriverName_ = nullptr;
  getDriverCaps_ = nullptr;
}

int TAEFModTest::CheckVersion() {
  if (!Loaded() || getVersion_ == nullptr) return 1;
  return GetVersion() == kExpectedVersion ? 0 : 16;
}

int TAEFModTest::GetDevices(std::vector<std::string>* list) {
  if (!Loaded() || list == nullptr) return -1;
  list->clear();
  int count = GetNumDrivers();
  bool initialised = false;
  if (count < 1) {
    initialised = Init(22050, 128, 0);
    count = GetNumDrivers();
  }
  for (int i = 0; i < count; ++i) list->push_back(GetDriverName(i));
  if (initialised) Close();
  return count;
}

bool TAEFModTest::Init(int mixRate, int softwareChannels, unsigned int flags) {
  return init_ && init_(mixRate, softwareChannels, flags) != 0;
}

void TAEFModTest::Close() {
  if (close_) close_();
}

float TAEFModTest::GetVersion() {
  return getVersion_ ? getVersion_() : 0.0f;
}

int TAEFModTest::GetNumDrivers() {
  return getNumDrivers_ ? getNumDrivers_() : 0;
}

std::string TAEFModTest::GetDriverName(int index) {
  const char* name = getDriverName_ ? getDriverName_(index) : nullptr;
  return name ? std::string(name) : std::string();
}

bool TAEFModTest::GetDriverCaps(int index, unsigned int* caps) {
  return getDriverCaps_ && caps && getDriverCaps_(index, caps) != 0;
}

}  // namespace zova
