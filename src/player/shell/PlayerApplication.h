#pragma once

#include <string>
#include <vector>

namespace zova {

class TInstanceLock;

// Runs the player: settings, engine and command layer, the shell with its
// tray icon, the desktop manager with the layout and skin of the settings,
// the player's windows, then the sources of `parameters` (files, folders,
// playlists, addresses, options, command words) or the last playlist as the
// settings say. Needs a QApplication. Answers the exit code.
//
// With `lock` (the single-instance lock this process holds), second starts
// hand their parameters over through the lock's socket; the lock is
// released at the end, after the settings were written. SIGTERM, SIGINT
// and SIGHUP end the player in order, without questions.
int RunPlayerApplication(const std::vector<std::string>& parameters, TInstanceLock* lock = nullptr);

}  // namespace zova
