#pragma once

#include <filesystem>
#include <vector>

namespace zova {

// The XDG base folders: $XDG_CONFIG_HOME (default ~/.config), $XDG_DATA_HOME
// (default ~/.local/share), $XDG_CONFIG_DIRS (default /etc/xdg) and
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative values are
// ignored, as the base directory rules say.
std::filesystem::path XdgConfigHome();
std::filesystem::path XdgDataHome();
std::vector<std::filesystem::path> XdgConfigDirs();
std::vector<std::filesystem::path> XdgDataDirs();

}  // namespace zova
