/*
 * Builds the folders of a test home under one temporary folder and, when asked, lays the matching
 * environment over this process through ScopedEnv objects that restore it when they go.
 */
#include "PlayerTestHome.h"

#include <cstdlib>

namespace zova::test {

namespace fs = std::filesystem;

TPlayerTestHome::TPlayerTestHome(TUse use, const std::string& sink) {
  for (const fs::path& folder : {Home(), Runtime(), WavDir(), XdgConfig(), XdgData()})
    fs::create_directories(folder);
  // replace sets exactly 0700, whatever the umask left on the folder.
  fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
  if (use == InThisProcess) Enter(sink);
}

TPlayerTestHome::~TPlayerTestHome() {
  // The environment goes back before the folders it names.
  while (!entered_.empty()) entered_.pop_back();
}

void TPlayerTestHome::WriteSettings(const std::string& ini) const {
  WriteFile(SettingsFile(), ini);
}

std::vector<std::string> TPlayerTestHome::Env(const std::string& sink) const {
  return {"ZOVA_HOME=" + Home().string(),
          "XDG_RUNTIME_DIR=" + Runtime().string(),
          "XDG_CONFIG_HOME=" + XdgConfig().string(),
          "XDG_DATA_HOME=" + XdgData().string(),
          "ZOVA_WAV_DIR=" + WavDir().string(),
          sink.empty() ? std::string("ZOVA_AUDIO_SINK") : "ZOVA_AUDIO_SINK=" + sink};
}

void TPlayerTestHome::Enter(const std::string& sink) {
  while (!entered_.empty()) entered_.pop_back();
  for (const std::string& entry : Env(sink)) {
    const size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    entered_.push_back(std::make_unique<ScopedEnv>(
        name, equals == std::string::npos ? std::string() : entry.substr(equals + 1)));
    // A bare name is first set to empty by ScopedEnv, which records its old value, then removed;
    // that ScopedEnv still brings the old value back at the end.
    if (equals == std::string::npos) ::unsetenv(name.c_str());  // restored at the end
  }
}

}  // namespace zova::test
