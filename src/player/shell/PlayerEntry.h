#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "player/shell/InstanceLock.h"

namespace zova {

// The player's entry, before any window exists: "--kill",
// "--checkifrunning", "--setforeground-on", "--setforeground-off" and
// "--exit" in command-line order, then one instance per executable and
// user. A second start hands its parameters over to the running player
// (relative names made absolute) and ends with 0.
class TPlayerEntry {
 public:
  // Code of Examine when this process is the instance and runs the player.
  static constexpr int kRunPlayer = -1;
  // How long a second start looks for the running player (it may be
  // starting: the lock taken, its socket not open yet).
  static constexpr int kFindTimeoutMs = 5000;
  // How long "--kill" waits for a player asked to end in order.
  static constexpr int kOrderlyEndTimeoutMs = 10000;

  TPlayerEntry(std::vector<std::string> parameters, bool alwaysSetForeground, FILE* out = stdout,
               FILE* err = stderr);

  // kRunPlayer, or the code the process ends with.
  int Examine();

  TInstanceLock& Lock() { return lock_; }
  const std::vector<std::string>& Parameters() const { return parameters_; }

  // "--kill": the running player is asked to end in order over the
  // handover socket; then SIGTERM goes to whatever else runs as this
  // player (same user, same executable, same instance key). Prints
  // "%d processus arrété(s)" or "Aucun processus arreté"; answers the number
  // of processes stopped.
  int KillRunningInstances();

 private:
  std::vector<std::string> parameters_;
  bool foreground_;
  FILE* out_;
  FILE* err_;
  TInstanceLock lock_;
};

}  // namespace zova
