// zova-cli play: the player's command layer in a terminal.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OutputDevices.h"
#include "cli/TerminalDisplay.h"
#include "cli/TerminalKeys.h"
#include "cli/TerminalPlayer.h"
#include "common/ExitSignals.h"
#include "common/FunLib.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoUser.h"
#include "engine/core/AudioEngine.h"
#include "player/PlayerExit.h"
#include "player/ZoConfig.h"

namespace zova::cli {

namespace {

constexpr const char* kPlayHelp = R"(Usage: zova-cli play [OPTIONS] [SOURCE...]

Plays in the terminal, through the player's own command layer and settings.
With SOURCEs (audio files, playlists, folders, addresses) the playlist is
replaced by them, as when they are given to the player; without, the last
playlist ("LastPlaylist.pls") continues with the song and at the volume it
was left at. Playback runs through the playlist and ends with it.

Each song gets a line as it starts (its place in the playlist, artist and
title, album, duration). Under it one status line shows the state, the
position and duration, the part played and the volume, redrawn in place; it
is cut to the terminal's width. Every entry that cannot be added or played
gets a line on standard error naming it and saying why (skipped ones too).
Without a terminal the status is written as a line when it changes (once a
second while playing). Run in the background, it plays without touching the
terminal; brought to the foreground, it shows its status and reads keys.

Keys (on a terminal; lines of standard input otherwise):
  space         pause, resume (plays again after a stop)
  left, right   seek 5 s back, forward
  down, up      seek 60 s back, forward
  n, p          next, previous song
  s             stop
  +, -          volume up, down (5 % steps)
  m             mute, unmute
  ?, h          the keys
  q             quit

Player parameters are accepted as on the player's command line:
splashscreen=, starthidden=, regdebugwin=, execmd=WORD;WORD... (PLAY, STOP,
PAUSE, NEXT, PREV, FIRST, LAST, CLEARPLAYLIST), run once playback started.

Options:
  --device N     output device of the audio group AG1 for this run (see
                 `zova-cli devices`); the engine configuration is not changed
  --device list  the output devices of both audio libraries
  --trace        print every instruction sent ("> text") and every result
                 ("< target:command<TAB>code")
  -h, --help     this text
  -V, --version  the version
  --             ends the options (for sources that begin with "-")

The settings ("zoConfig.ini") and the playlist are saved at the end, also on
Ctrl+C, SIGTERM and SIGHUP; a second one, or an end that takes more than 5 s,
ends the program at once.

Exit codes: 0 done (q, or the end of the playlist), 1 nothing to play, nothing
could be played or the player could not start (an engine configuration that
cannot be read is named with its line and column), 2 bad options or no main
channel, 130 Ctrl+C (128 + the signal for SIGTERM and SIGHUP).

Examples:
  zova-cli play ~/Music/Album
  zova-cli play song.mp3 list.m3u http://radio.example/live
  zova-cli play                        continue where the last run stopped
  zova-cli play --device list
  zova-cli play --device 2 song.mp3    into the "WAV file" device
)";

// Signals that stop the player or tell of a new terminal size: the handler
// only writes to a pipe that the event loop watches. (SIGINT, SIGTERM and
// SIGHUP end the run through TExitSignals.)
int gSignalPipe[2] = {-1, -1};

void OnSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  (void)!::write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

// The terminal the player is attached to (standard input, else standard
// output), or -1; looked at once.
int TerminalFd() {
  static const int fd = isatty(STDIN_FILENO) == 1    ? STDIN_FILENO
                        : isatty(STDOUT_FILENO) == 1 ? STDOUT_FILENO
                                                     : -1;
  return fd;
}

// True when the player's process group owns the terminal (or there is none).
bool InForeground() {
  const int fd = TerminalFd();
  return fd < 0 || ::tcgetpgrp(fd) == ::getpgrp();
}

// Keys arrive one at a time without echo while the terminal is in this
// mode; it is set only in the foreground and given back before the process
// stops or ends.
class TTerminalMode {
 public:
  TTerminalMode() : fd_(isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : -1) {}
  ~TTerminalMode() { Leave(); }
  TTerminalMode(const TTerminalMode&) = delete;
  TTerminalMode& operator=(const TTerminalMode&) = delete;

  void Enter() {
    if (fd_ < 0 || active_ || !InForeground() || ::tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(fd_, TCSANOW, &raw) == 0;
  }
  void Leave() {
    if (!active_) return;
    ::tcsetattr(fd_, TCSANOW, &saved_);
    active_ = false;
  }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// Points the audio group AG1 of the user "player" at another output device
// for this run; the configuration document is given back unchanged once the
// session opened the driver.
class TDeviceOverride {
 public:
  // False with `error` and `exitCode` set when the device cannot be used.
  bool Apply(int device, std::string& error, int& exitCode) {
    exitCode = kExitFailed;
    auto user = zoUser::Open("player");
    if (!user) {
      error = "the engine configuration has no user \"player\"";
      return false;
    }
    zoAudioGroup group(user->AudioGroupPath("AG1"));
    if (!group.Load()) {
      error = "the user \"player\" has no audio group AG1";
      return false;
    }
    const bool fmod = EqualsNoCase(group.GetDriver(), "fmod");
    // A device the library does not have is named among those it has.
    const TOutputDevices devices = ProbeOutputDevices(fmod ? "fmod" : "bass");
    if (devices.error.empty() && device >= static_cast<int>(devices.names.size())) {
      error = "no output device " + std::to_string(device) + " in the " + devices.family +
              " library; its devices: " + DescribeOutputDevices(devices);
      exitCode = kExitUsage;
      return false;
    }
    path_ = (fmod ? group.FModDriverPath() : group.BassDriverPath()) + "/@Interface";
    TXMLCfgFile& file = GetConfigFile();
    wasDirty_ = file.IsDirty();
    if (!file.PathExists(fmod ? group.FModDriverPath() : group.BassDriverPath())) {
      error = "the audio group AG1 has no driver settings";
      return false;
    }
    old_ = file.GetValue(path_);
    if (!file.SetValue(path_, std::to_string(device))) {
      error = "cannot set the output device";
      return false;
    }
    applied_ = true;
    return true;
  }
  void Restore() {
    if (!applied_) return;
    applied_ = false;
    TXMLCfgFile& file = GetConfigFile();
    file.SetValue(path_, old_);
    if (!wasDirty_) file.MarkClean();
  }
  ~TDeviceOverride() { Restore(); }

 private:
  std::string path_, old_;
  bool wasDirty_ = false;
  bool applied_ = false;
};

// The player's own switches pass through as player parameters.
bool IsPlayerSwitch(const std::string& a) {
  return a == "--exit" || a == "--kill" || a == "--setforeground-on" || a == "--setforeground-off";
}

struct Arguments {
  std::vector<std::string> sources;
  std::optional<int> device;
  bool listDevices = false;
  bool trace = false;
};

bool ParseArguments(int argc, char** argv, Arguments& args, int& exitCode) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (options && StandardOption(a, kPlayHelp, exitCode)) return false;
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--trace") {
      args.trace = true;
    } else if (options && a == "--device") {
      long long device = 0;
      if (i + 1 < argc && std::strcmp(argv[i + 1], "list") == 0) {
        args.listDevices = true;
      } else if (i + 1 >= argc || !ParseInt64(argv[i + 1], device) || device < 0 ||
                 device > 0xFFFF) {
        exitCode = MissingValue("play", a, "a device number or \"list\"");
        return false;
      } else {
        args.device = static_cast<int>(device);
      }
      ++i;
    } else if (options && IsOption(a) && !IsPlayerSwitch(a)) {
      exitCode = UnknownOption("play", a);
      return false;
    } else {
      args.sources.push_back(a);
    }
  }
  return true;
}

int Play(const Arguments& args, int argc, char** argv) {
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("zova-cli play: pipe");
    return kExitFailed;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTSTP, SIGCONT, SIGWINCH}) sigaction(signal, &action, nullptr);
  // The end in order; a second signal, or an end that takes too long, ends
  // the run at once (killed by that signal).
  if (!TExitSignals::Install()) {
    std::perror("zova-cli play: pipe");
    return kExitFailed;
  }
  // Writing to or setting the terminal from the background must not stop
  // the player (it writes nothing there but errors).
  ::signal(SIGTTOU, SIG_IGN);
  ::signal(SIGTTIN, SIG_IGN);

  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // Qt took it from the environment

  TEngineLifetime engineLifetime;
  TTerminalDisplay display(isatty(STDOUT_FILENO) == 1);
  display.SetForeground(InForeground());
  TTerminalPrompter prompter(display);
  TZoConfig& config = TZoConfig::GetConfig();
  int exitCode = 0;
  {
    TDeviceOverride device;
    std::unique_ptr<TTerminalPlayer> player;
    try {
      std::string error;
      int failure = kExitFailed;
      if (args.device && !device.Apply(*args.device, error, failure)) {
        std::fprintf(stderr, "zova-cli play: %s\n", error.c_str());
        TZoConfig::FreeConfig();
        return failure;
      }
      player =
          std::make_unique<TTerminalPlayer>(config, prompter, display, args.sources, args.trace);
    } catch (const EPlayerExit& e) {
      if (*e.what()) std::fprintf(stderr, "zova-cli play: %s\n", e.what());
      TZoConfig::FreeConfig();
      return e.Code();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zova-cli play: %s\n", DescribeConfigError(e).c_str());
      TZoConfig::FreeConfig();
      return kExitFailed;
    }
    device.Restore();

    TTerminalMode terminal;
    TKeyDecoder decoder;
    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    const bool keysFromTerminal = isatty(STDIN_FILENO) == 1;
    // Foreground or background, as the shell decided: the terminal's mode,
    // the keys and the status line follow.
    bool wasForeground = display.Foreground();
    auto follow = [&] {
      const bool foreground = InForeground();
      display.SetForeground(foreground);
      if (foreground) {
        terminal.Enter();
        // Back from the background: the song line again, then the status.
        if (!wasForeground) player->ShowSong();
        player->ShowStatus();
      } else {
        terminal.Leave();
      }
      if (keysFromTerminal) keys.setEnabled(foreground);
      wasForeground = foreground;
    };
    QObject::connect(&keys, &QSocketNotifier::activated, &keys, [&] {
      char buffer[64];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) keys.setEnabled(false);  // end of input
        return;
      }
      for (int key : decoder.Feed(buffer, static_cast<size_t>(n))) player->Key(key);
    });
    QSocketNotifier signalWatch(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalWatch, &QSocketNotifier::activated, &signalWatch, [&] {
      char signal;
      while (::read(gSignalPipe[0], &signal, 1) > 0) {
        switch (signal) {
          case SIGTSTP:
            // Ctrl+Z: the terminal as the shell gave it, then stop.
            display.Clear();
            terminal.Leave();
            ::kill(::getpid(), SIGSTOP);
            follow();
            break;
          case SIGCONT:
            follow();
            break;
          case SIGWINCH:
            display.Resized();
            player->ShowStatus();  // the form that fits the new width
            break;
          default:
            break;
        }
      }
    });
    QSocketNotifier endWatch(TExitSignals::NotifyFd(), QSocketNotifier::Read);
    QObject::connect(&endWatch, &QSocketNotifier::activated, &endWatch, [&] {
      char signal;
      while (::read(TExitSignals::NotifyFd(), &signal, 1) > 0) player->RequestExit(128 + signal);
    });
    // A shell's "fg" and "bg" of a running job send no signal: the terminal's
    // owner is looked at four times a second.
    QTimer owner;
    owner.setInterval(250);
    QObject::connect(&owner, &QTimer::timeout, &owner, [&] {
      if (InForeground() != wasForeground) follow();
    });
    if (TerminalFd() >= 0) owner.start();
    follow();

    player->Start();
    if (!player->ExitRequested()) {
      if (player->Playlist().Count() == 0) {
        display.Line("zova-cli play: nothing to play", true);
        exitCode = kExitFailed;
      } else {
        player->StartPlaying();
        exitCode = app.exec();
      }
    }
    if (player->ExitRequested()) exitCode = player->ExitCode();
    display.Finish();
    terminal.Leave();
    player.reset();  // the orderly end: settings, session, last playlist
  }
  TZoConfig::FreeConfig();
  TExitSignals::Finished();
  return exitCode;
}

}  // namespace

int RunPlay(int argc, char** argv) {
  Arguments args;
  int exitCode = 0;
  if (!ParseArguments(argc, argv, args, exitCode)) return exitCode;
  if (args.listDevices) return ListOutputDevices({"bass", "fmod"}) > 0 ? kExitOk : kExitFailed;
  return Play(args, argc, argv);
}

}  // namespace zova::cli
