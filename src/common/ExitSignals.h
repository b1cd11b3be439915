#pragma once

namespace zova {

// SIGINT, SIGTERM and SIGHUP for a program that ends in order (saves its
// settings and playlist, closes its session) but must end in any case.
//
// The first signal only asks for the orderly end: its number is written as
// one byte to `NotifyFd()`, which the program's event loop watches. From
// then on the end is bounded: a second one of these signals, or the orderly end
// not finished (`Finished()`) after `boundSeconds`, ends the process at once
// by the signal itself (default action, so its parent sees "killed by
// SIGTERM" and a shell reports 143 or 130). This holds even when the main
// thread is blocked in a system call that the handler lets restart.
//
// Process-wide: install once, from the main thread, before other threads
// start. SIGALRM is used for the bound.
class TExitSignals {
 public:
  static constexpr unsigned kDefaultBoundSeconds = 5;

  // Installs the handlers; false when the notification pipe cannot be made.
  static bool Install(unsigned boundSeconds = kDefaultBoundSeconds);
  // Readable once a first signal came (non-blocking; read the bytes).
  static int NotifyFd();
  // The orderly end is over: the bound no longer applies (a later signal
  // still ends the process at once).
  static void Finished();
};

}  // namespace zova
