#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace zova::test {

// The private world of a player under test: one temporary folder holding
// the player's home (ZOVA_HOME), XDG configuration and data folders (so
// autostart entries and associations never reach the user's), a runtime
// folder only the user may enter (XDG_RUNTIME_DIR, mode 0700, as the single
// instance lock wants it) and the folder of the "WAV file" device
// (ZOVA_WAV_DIR). Everything goes with the object.
//
// Players started as programs take `Env()`; for players built inside the
// test program, the home made `InThisProcess` puts the same environment
// into this process from its construction (before the settings objects
// declared after it) until it ends.
class TPlayerTestHome {
 public:
  enum TUse { ForPrograms, InThisProcess };
  // `sink` is what Enter takes (only with InThisProcess).
  explicit TPlayerTestHome(TUse use = ForPrograms, const std::string& sink = "null");
  ~TPlayerTestHome();
  TPlayerTestHome(const TPlayerTestHome&) = delete;
  TPlayerTestHome& operator=(const TPlayerTestHome&) = delete;

  // The temporary folder; test files (songs, logs) go there.
  const std::filesystem::path& Root() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return Root() / name; }

  std::filesystem::path Home() const { return Root() / "home"; }
  std::filesystem::path Runtime() const { return Root() / "run"; }
  std::filesystem::path WavDir() const { return Root() / "wav"; }
  std::filesystem::path XdgConfig() const { return Root() / "xdgconfig"; }
  std::filesystem::path XdgData() const { return Root() / "xdgdata"; }
  // The player's settings ("zoConfig.ini" in the home).
  std::filesystem::path SettingsFile() const { return Home() / "zoConfig.ini"; }
  void WriteSettings(const std::string& ini) const;

  // "NAME=value" entries for a program started by the test: the folders
  // above and ZOVA_AUDIO_SINK=`sink` ("null", "wav"); an empty sink removes
  // the variable, so the default output is used.
  std::vector<std::string> Env(const std::string& sink = "null") const;
  // The same environment in this process until the home ends (or Enter is
  // called again).
  void Enter(const std::string& sink = "null");

 private:
  TempDir dir_;
  std::vector<std::unique_ptr<ScopedEnv>> entered_;
};

}  // namespace zova::test
