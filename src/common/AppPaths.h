#pragma once

#include <filesystem>

namespace zova {

// Where the system keeps its files.
//  - Configuration ("zoConfig.ini", "zoDesktops.ini", "zoAudioEngine.xml"):
//    $XDG_CONFIG_HOME/zova (default ~/.config/zova).
//  - User data ("LastPlaylist.pls", user skins and pictures):
//    $XDG_DATA_HOME/zova (default ~/.local/share/zova).
//  - Shipped data (skins, pictures, translations): <prefix>/share/zova beside
//    the executable, or the source tree's data folder when run from the build.
//  - ZOVA_HOME=DIR puts configuration and user data directly under DIR
//    (portable mode; every test uses it).
// The folders are not created here; writers create them when they save.
class AppPaths {
 public:
  static std::filesystem::path ConfigDir();
  static std::filesystem::path DataDir();
  static std::filesystem::path ShippedDataDir();
  static std::filesystem::path ExecutableDir();
  static std::filesystem::path TempDir();  // $TMPDIR or /tmp
};

}  // namespace zova
