/*
 * Maps an audio family name to a new driver. Families registered at run time are looked up first,
 * under a mutex, so a registration can override "bass" or "fmod". The built-in families follow,
 * each made by Make with its own record path below the group's path. The run-time map exists only
 * while at least one family is registered.
 */
#include "engine/backends/AudioDriverFactory.h"

#include <map>
#include <mutex>

#include "engine/backends/AudioDriver.h"
#include "engine/backends/bass/ADBass.h"
#include "engine/backends/fmod/ADFMod.h"

namespace zova {

namespace {

std::mutex gFamiliesMutex;
using TFamilies = std::map<std::string, TAudioDriverMaker, std::less<>>;
// Families added at run time; empty (and so nothing left for a static
// destructor) once every one is unregistered.
std::unique_ptr<TFamilies> gFamilies;

// Builds a driver of the given class, gives it its record path and returns it as the base type;
// the driver is not opened here.
template <class Driver>
std::unique_ptr<TAudioDriver> Make(const std::string& configPath) {
  auto driver = std::make_unique<Driver>();
  driver->SetConfigPath(configPath);
  return driver;
}

}  // namespace

std::unique_ptr<TAudioDriver> CreateAudioDriver(std::string_view family,
                                                const std::string& groupPath) {
  {
    std::lock_guard lock(gFamiliesMutex);
    if (gFamilies) {
      auto it = gFamilies->find(family);
      // A hit returns with the mutex still held, so a maker must not call
      // RegisterAudioDriverFamily or UnregisterAudioDriverFamily.
      if (it != gFamilies->end()) return it->second(groupPath);
    }
  }
  // The built-in families, one line each.
  if (family == "bass") return Make<TADBass>(groupPath + "/zoBassDriver");
  if (family == "fmod") return Make<TADFMod>(groupPath + "/zoFModDriver");
  return nullptr;
}

void RegisterAudioDriverFamily(std::string_view family, TAudioDriverMaker maker) {
  std::lock_guard lock(gFamiliesMutex);
  if (!gFamilies) gFamilies = std::make_unique<TFamilies>();
  (*gFamilies)[std::string(family)] = maker;
}

void UnregisterAudioDriverFamily(std::string_view family) {
  std::lock_guard lock(gFamiliesMutex);
  if (!gFamilies) return;
  auto it = gFamilies->find(family);
  if (it != gFamilies->end()) gFamilies->erase(it);
  // Dropping the emptied map leaves the static pointer null again.
  if (gFamilies->empty()) gFamilies.reset();
}

}  // namespace zova
