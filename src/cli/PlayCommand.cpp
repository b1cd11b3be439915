// zova-cli play: the player's command layer without windows.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "common/FunLib.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoUser.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "player/PlayerExit.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "player/ZovaPlayerCmd.h"

namespace zova::cli {

namespace {

constexpr const char* kPlayHelp = R"(Usage: zova-cli play [OPTIONS] [SOURCE...]

Plays without windows, through the player's own command layer and settings.
With SOURCEs (audio files, playlists, folders, addresses) the playlist is
replaced by them, as when they are given to the player; without, the last
playlist ("LastPlaylist.pls") is loaded. Playback runs through the playlist
from its current entry and ends with it. Each song is printed as it starts
(its place in the playlist, its title and its duration), then its position
once a second. The settings ("zoConfig.ini") and the playlist are saved at
the end, also on SIGINT and SIGTERM.

Player parameters are accepted as on the player's command line:
splashscreen=, starthidden=, regdebugwin=, execmd=WORD;WORD... (PLAY, STOP,
PAUSE, NEXT, PREV, FIRST, LAST, CLEARPLAYLIST), run once playback started.

Keys (on a terminal, or lines of standard input):
  space  pause, resume (plays again after a stop)
  n, p   next, previous song
  s      stop
  + -    volume up, down
  q      quit

Options:
  --device N   output device of the audio group AG1 for this run (0 no
               sound, 1 default output, then the sound server's outputs, then
               the WAV file); the engine configuration is not changed
  --trace      print every instruction sent ("> text") and every result
               ("< target:command<TAB>code")
  -h, --help   this text

Exit codes: 0 done, 1 nothing to play or the player could not start, 2 bad
options or no main channel.
)";

// Messages go to standard error; questions answer as a user at a terminal
// would in this setting: quit when the main channel is missing.
class TConsolePrompter : public TPlayerPrompter {
 public:
  void ShowMessage(const std::string& text) override { Print(text); }
  void ShowInfo(const std::string& text) override { Print(text); }
  void ShowError(const std::string& text) override { Print(text); }
  bool Confirm(const std::string& text) override { return true; }
  bool AbortOrIgnore(const std::string& text) override {
    Print(text);
    return true;
  }

 private:
  static void Print(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    while (text.find("\n\n") != std::string::npos) text.replace(text.find("\n\n"), 2, "\n");
    std::fflush(stdout);
    std::fprintf(stderr, "zova-cli play: %s\n", text.c_str());
  }
};

std::string Clock(int64_t ms) {
  if (ms < 0) return "--:--";
  const int64_t s = (ms + 500) / 1000;
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  return text;
}

// The command layer with a console for its notifications.
class TCliPlayer : public TZovaPlayerCmd {
 public:
  TCliPlayer(TZoConfig& config, TPlayerPrompter& prompter, std::vector<std::string> parameters,
             bool trace)
      : TZovaPlayerCmd(config, prompter, std::move(parameters)),
        trace_(trace),
        tty_(isatty(STDOUT_FILENO) == 1) {}

  bool Send(const std::string& text) override {
    if (trace_) Line("> " + text);
    return TZovaPlayerCmd::Send(text);
  }
  void OnStdCon(TAudioSession*, const std::string& text, int32_t code) override {
    if (!trace_) return;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<uint32_t>(code));
    Line("< " + text + "\t" + hex);
  }
  // Starts playing what the playlist holds: at once, or as soon as the
  // selection in progress succeeds.
  void StartPlaying() {
    if (Playing() || AutoPlay()) return;
    if (Loading())
      playWhenSelected_ = true;
    else
      Play();
  }
  void OnSelectSong() override {
    announce_ = true;
    failedAtStart_ = 0;
    TZovaPlayerCmd::OnSelectSong();
    if (playWhenSelected_) {
      playWhenSelected_ = false;
      if (!Playing()) Play();
    }
  }
  void OnSelectSongFailed() override {
    TZovaPlayerCmd::OnSelectSongFailed();
    // Nothing plays yet: go on with the next song, until none is left.
    if (Playing() || !(AutoPlay() || playWhenSelected_)) return;
    if (++failedAtStart_ >= Playlist().Count() || !PlayNext()) {
      Line("Nothing could be played");
      RequestExit(1);
    }
  }
  void OnStopSong() override { announce_ = true; }
  void OnPlaySong() override {
    everPlayed_ = true;
    if (!announce_) return;
    announce_ = false;
    const TAudioFile* song = Playlist().Current();
    if (song == nullptr) return;
    int64_t length = GetLengthMs();
    if (length <= 0 && song->Info())
      length = static_cast<int64_t>(song->Info()->GetDuration() * 1000);
    Line("[" + std::to_string(Playlist().CurrentIndex() + 1) + "/" +
         std::to_string(Playlist().Count()) + "] " + DisplayName(*song) + " (" +
         Clock(length > 0 ? length : -1) + ")");
    nextReport_ = lastElapsed_ + 1000;
  }
  void OnTimer(int64_t elapsed) override {
    TZovaPlayerCmd::OnTimer(elapsed);
    lastElapsed_ = elapsed;
    if (!Started() || ExitRequested()) return;
    if (Playing() && !Paused() && elapsed >= nextReport_ && !announce_) {
      nextReport_ = elapsed + 1000;
      Status("  " + Clock(GetPositionMs()) + " / " + Clock(GetLengthMs() > 0 ? GetLengthMs() : -1));
    }
    // The playlist ended by itself (not by the user's stop).
    if (everPlayed_ && !Playing() && !Loading() && !userStopped_) {
      Line("End of the playlist");
      RequestExit(0);
    }
  }

  void Key(char key) {
    switch (key) {
      case ' ':
        if (Playing()) {
          Pause();
          Line(Paused() ? "Paused" : "Playing");
        } else {
          userStopped_ = false;
          Play();
        }
        break;
      case 'n':
        if (!PlayNext()) Line("No next song");
        break;
      case 'p':
        PlayPrevious();
        break;
      case 's':
        userStopped_ = true;
        Stop();
        Line("Stopped");
        break;
      case '+':
      case '-': {
        const int volume = std::clamp(GetVolume() + (key == '+' ? 16 : -16), 0, 255);
        SetVolume(volume);
        Line("Volume " + std::to_string(volume));
        break;
      }
      case 'q':
        Line("Quit");
        RequestExit(0);
        break;
      default:
        break;
    }
  }

 private:
  // A line of its own; on a terminal the position line is replaced in place.
  void Line(const std::string& text) {
    std::printf("%s%s\n", statusOpen_ ? "\r\033[K" : "", text.c_str());
    statusOpen_ = false;
    std::fflush(stdout);
  }
  void Status(const std::string& text) {
    if (!tty_) return Line(text);
    std::printf("\r\033[K%s", text.c_str());
    statusOpen_ = true;
    std::fflush(stdout);
  }

  bool trace_;
  bool tty_;
  bool statusOpen_ = false;
  bool announce_ = true;
  bool everPlayed_ = false;
  bool userStopped_ = false;
  bool playWhenSelected_ = false;
  int failedAtStart_ = 0;
  int64_t lastElapsed_ = 0;
  int64_t nextReport_ = 0;
};

// SIGINT and SIGTERM end the run in order: the handler only writes to a pipe
// that the event loop watches.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  (void)!::write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

// Keys arrive one at a time without echo while a terminal is in this mode.
class TRawTerminal {
 public:
  TRawTerminal() {
    if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  ~TRawTerminal() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }

 private:
  termios saved_{};
  bool active_ = false;
};

// Points the audio group AG1 of the user "player" at another output device
// for this run; the configuration document is given back unchanged once the
// session opened the driver.
class TDeviceOverride {
 public:
  bool Apply(int device, std::string& error) {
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
  bool trace = false;
};

bool ParseArguments(int argc, char** argv, Arguments& args, int& exitCode) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (options && (a == "-h" || a == "--help")) {
      std::fputs(kPlayHelp, stdout);
      exitCode = 0;
      return false;
    }
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--trace") {
      args.trace = true;
    } else if (options && a == "--device") {
      long long device = 0;
      if (i + 1 >= argc || !ParseInt64(argv[i + 1], device) || device < 0 || device > 0xFFFF) {
        std::fprintf(stderr, "zova-cli play: --device needs a device number\n");
        exitCode = 2;
        return false;
      }
      args.device = static_cast<int>(device);
      ++i;
    } else if (options && a.size() > 1 && a[0] == '-' && !IsPlayerSwitch(a)) {
      std::fprintf(stderr, "zova-cli play: unknown option '%s'\n", a.c_str());
      exitCode = 2;
      return false;
    } else {
      args.sources.push_back(a);
    }
  }
  return true;
}

int Play(const Arguments& args, int argc, char** argv) {
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("zova-cli play: pipe");
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // Qt took it from the environment

  TEngineLifetime engineLifetime;
  TConsolePrompter prompter;
  TZoConfig& config = TZoConfig::GetConfig();
  int exitCode = 0;
  {
    TDeviceOverride device;
    std::unique_ptr<TCliPlayer> player;
    try {
      std::string error;
      if (args.device && !device.Apply(*args.device, error)) {
        std::fprintf(stderr, "zova-cli play: %s\n", error.c_str());
        TZoConfig::FreeConfig();
        return 2;
      }
      player = std::make_unique<TCliPlayer>(config, prompter, args.sources, args.trace);
    } catch (const EPlayerExit& e) {
      if (*e.what()) std::fprintf(stderr, "zova-cli play: %s\n", e.what());
      TZoConfig::FreeConfig();
      return e.Code();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zova-cli play: %s\n", e.what());
      TZoConfig::FreeConfig();
      return 1;
    }
    device.Restore();

    QSocketNotifier signalWatch(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalWatch, &QSocketNotifier::activated, &signalWatch, [&] {
      char byte;
      while (::read(gSignalPipe[0], &byte, 1) > 0) {
      }
      player->RequestExit(0);
    });
    TRawTerminal terminal;
    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&keys, &QSocketNotifier::activated, &keys, [&] {
      char buffer[64];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        if (n == 0 || errno != EAGAIN) keys.setEnabled(false);  // end of input
        return;
      }
      for (ssize_t i = 0; i < n; ++i) player->Key(buffer[i]);
    });

    player->Start();
    if (!player->ExitRequested()) {
      if (player->Playlist().Count() == 0) {
        std::fprintf(stderr, "zova-cli play: nothing to play\n");
        exitCode = 1;
      } else {
        player->StartPlaying();
        exitCode = app.exec();
      }
    }
    if (player->ExitRequested()) exitCode = player->ExitCode();
    player.reset();  // the orderly end: settings, session, last playlist
  }
  TZoConfig::FreeConfig();
  return exitCode;
}

}  // namespace

int RunPlay(int argc, char** argv) {
  Arguments args;
  int exitCode = 0;
  if (!ParseArguments(argc, argv, args, exitCode)) return exitCode;
  return Play(args, argc, argv);
}

}  // namespace zova::cli
