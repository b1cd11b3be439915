#pragma once

#include <string>
#include <vector>

namespace zova {

// Runs the player: settings, engine and command layer, the desktop manager
// with the layout and skin of the settings, the player's windows, then the
// sources of `parameters` (files, folders, playlists, addresses, command
// words) or the last playlist as the settings say. Needs a QApplication.
// Answers the exit code.
int RunPlayerApplication(const std::vector<std::string>& parameters);

}  // namespace zova
