// zova: the player. Answers --help, --version and --snapshot before
// anything else.
#include <QApplication>
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Snapshot.h"
#include "app/SnapshotOptions.h"
#include "common/AppPaths.h"
#include "common/ExitSignals.h"
#include "common/Translate.h"
#include "engine/core/AudioEngine.h"
#include "player/ZoConfig.h"
#include "player/shell/PlayerApplication.h"
#include "player/shell/PlayerEntry.h"
#include "render/gl/GLRender.h"

namespace {

// The defaults in parentheses match TSnapshotOptions' initializers: basic render, state 4, meter 1
// and 400x150.
const char kUsage[] =
    "Usage: zova [OPTION...] [KEY=VALUE...] [SOURCE...] [SKIN.skn]\n"
    "       zova --snapshot OUT.png [SNAPSHOT OPTIONS]\n"
    "The ZOVA audio player: opens the player's windows and plays the SOURCEs\n"
    "(files, folders, playlists, addresses; without any, the last playlist when\n"
    "the settings say so). One player runs per user: a second start hands its\n"
    "parameters over to it and ends.\n"
    "\n"
    "  --help                 show this help and exit\n"
    "  --version              print the version and exit\n"
    "  --checkifrunning       exit with 0 when the player runs, 1 when not\n"
    "  --exit                 end the running player (in order)\n"
    "  --kill                 end the running player in order, then send SIGTERM\n"
    "                         to whatever else still runs as it\n"
    "  --setforeground-on, --setforeground-off\n"
    "                         whether a second start brings the player to the\n"
    "                         front (the settings' AlwaysSetForeground otherwise)\n"
    "  splashscreen=true|false   the splash screen while the player starts\n"
    "  starthidden=true|false    start with the tray icon only\n"
    "  regdebugwin=true|false    the debug console and log windows\n"
    "  execmd=WORD[;WORD...]     commands once started: PLAY STOP PAUSE NEXT PREV\n"
    "                         FIRST LAST CLEARPLAYLIST SHOW HIDE MINIMIZE\n"
    "                         ADDSONGFILES ADDSONGFOLDER ADDSONGHTTP ADDSONGLASTFM\n"
    "                         DEFPREVIEWDURATION\n"
    "  SKIN.skn               install or apply a skin form file\n"
    "  --snapshot OUT.png [SNAPSHOT OPTIONS]\n"
    "                         draw the song screen or a skinned window into a\n"
    "                         PNG file and exit\n"
    "\n"
    "Snapshot options (the same options give the same picture):\n"
    "  --render basic|triangle|imgdeform   background (basic)\n"
    "  --state N        display state (4):\n"
    "                   0 no song, 1 information sliding in, 2 stopped,\n"
    "                   3 starting, 4 playing, 5 paused, 6 stopping,\n"
    "                   7 loading error, 8 loading a song\n"
    "  --at MS          milliseconds after entering the state (0)\n"
    "  --song FILE      the song whose information shows\n"
    "  --index I --count C   its number in the playlist (none)\n"
    "  --pos MS         playing position (0)\n"
    "  --level L,R      output level of each side, 0 to 65535 (0,0);\n"
    "                   the level meter's history is filled with it\n"
    "  --meter -1|0|1   level meter: none, linear, symmetric (1)\n"
    "  --picture FILE   background picture (BMP, JPEG or TGA)\n"
    "  --size WxH       size in pixels (400x150; a window: the skin's size)\n"
    "  --window NAME    draw a skinned window (frmPlayer, ...) with its controls\n"
    "                   and its song screen, alpha 0 outside the window's shape\n"
    "  --skin FILE.skn  the skin that dresses it (without: the default look)\n"
    "\n"
    "--snapshot renders offscreen but needs an X display with OpenGL: under a\n"
    "server without screen, run it as  xvfb-run -a zova --snapshot ...\n";

// Usage errors exit with 2, the same code as a missing display.
int Usage(const char* message) {
  std::fprintf(stderr, "zova: %s\nTry 'zova --help'.\n", message);
  return 2;
}

// A non-empty QT_QPA_PLATFORM counts as a display without looking at DISPLAY (offscreen, for
// instance). An empty variable counts as unset.
bool HaveDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;  // the user chose; Qt reports on its own
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// The player: its windows, playing the sources given. One runs per
// executable and user: a second start hands its parameters over and ends.
int RunPlayer(int argc, char** argv, const std::vector<std::string>& args) {
  // The settings are read before the command line is examined.
  QCoreApplication::setApplicationName(QStringLiteral("zova"));
  // The settings are read before TPlayerEntry is built because it takes AlwaysSetForeground from
  // them.
  const zova::TConfigPlayer& settings = zova::TZoConfig::GetConfig().Player();
  zova::SelectLanguage(settings.PlayerLangage, zova::AppPaths::ShippedDataDir() / "locale");
  // SIGTERM, SIGINT and SIGHUP are caught from before the instance lock is
  // taken: once a second start can see this player, they end it in order
  // (a second signal, or an orderly end longer than the bound, at once).
  if (!zova::TExitSignals::Install())
    std::fprintf(stderr, "zova: signals will end the player without saving (no pipe)\n");
  zova::TPlayerEntry entry(args, settings.AlwaysSetForeground);
  // kRunPlayer means go on; any other answer is the process's exit code, as for --checkifrunning.
  if (const int code = entry.Examine(); code != zova::TPlayerEntry::kRunPlayer) return code;
  // The display check comes after Examine, so the entry's handling of the arguments runs even
  // without a display.
  if (!HaveDisplay()) {
    std::fprintf(stderr,
                 "zova: the player's windows need a display (X11, or Wayland through "
                 "XWayland) and DISPLAY is not set;\n"
                 "the terminal player plays without one:  zova-cli play SOURCE...\n");
    return 2;
  }
  // xcb is chosen only when the user named no platform.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The default surface format is set before QApplication exists, as Qt needs for it to apply to
  // every context.
  QSurfaceFormat::setDefaultFormat(zova::TGLRender::DefaultFormat());
  QApplication::setApplicationName(QStringLiteral("zova"));
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("zova"));
  // On Unix, QApplication's constructor sets the locale from the environment, so LC_NUMERIC must
  // be reset after it.
  std::setlocale(LC_NUMERIC, "C");  // numbers are always written with "."
  // Declared after app, so it is destroyed before the QApplication.
  zova::TEngineLifetime engine;
  // entry outlives this call, so the lock's address stays valid.
  return zova::RunPlayerApplication(args, &entry.Lock());
}

}  // namespace

int main(int argc, char** argv) {
  // args leaves out the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first argument is checked for --help, --version and --snapshot; "zova song.mp3
  // --help" starts the player.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("zova %s\n", ZOVA_VERSION_TEXT);
    return 0;
  }
  if (args.empty() || args[0] != "--snapshot") return RunPlayer(argc, argv, args);

  zova::TSnapshotOptions options;
  std::string error;
  // The list starts after --snapshot, so its first element is the output path.
  if (!zova::ParseSnapshotOptions({args.begin() + 1, args.end()}, options, error))
    return Usage(error.c_str());
  // Options are parsed before the display check, so bad options get the usage message even without
  // a display, and the hint can show the output path.
  if (!HaveDisplay()) {
    std::fprintf(stderr,
                 "zova: --snapshot needs an X display with OpenGL and DISPLAY is not set; "
                 "run it under Xvfb:\n  xvfb-run -a zova --snapshot %s ...\n",
                 options.output.c_str());
    return 2;
  }
  // Skinned windows need global positions and shapes: X11 (XWayland too).
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);

  // The same Qt setup as the player, so the snapshot renders with the same GL format and numeric
  // locale.
  QSurfaceFormat::setDefaultFormat(zova::TGLRender::DefaultFormat());
  QApplication::setApplicationName(QStringLiteral("zova"));
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("zova"));
  std::setlocale(LC_NUMERIC, "C");  // numbers are always written with "."
  zova::TEngineLifetime engine;
  return zova::RunSnapshot(options);
}
