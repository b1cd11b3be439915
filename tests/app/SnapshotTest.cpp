// zova as a program: --help, --version, and --snapshot drawing the song
// screen into a PNG file (under the test run's X display), its option
// errors and its refusal without a display.
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/AppPaths.h"

namespace zova {
namespace {

std::string Zova() {
  return (test::BinDir() / "zova").string();
}

test::ProcessResult RunZova(std::vector<std::string> args, std::vector<std::string> env = {}) {
  args.insert(args.begin(), Zova());
  return test::RunProcess(args, {}, env, 60000);
}

// DISPLAY and QT_QPA_PLATFORM are emptied, so --help, --version and the usage errors must all work
// with no display.
TEST(ZovaProgram, HelpVersionAndUsageErrors) {
  const auto help = RunZova({"--help"}, {"DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--snapshot OUT.png"), std::string::npos);
  EXPECT_NE(help.out.find("--render basic|triangle|imgdeform"), std::string::npos);
  EXPECT_NE(help.out.find("xvfb-run"), std::string::npos);
  const auto version = RunZova({"--version"}, {"DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(version.exitCode, 0);
  // The whole output must match exactly, including the trailing newline.
  EXPECT_EQ(version.out, std::string("zova ") + ZOVA_VERSION_TEXT + "\n");

  // Each line is a usage error: no arguments at all, an unknown option, an option missing its
  // value, or a value of the wrong form or range. Every one must end with status 2.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--bogus"},
      {"--snapshot"},
      {"--snapshot", "--state"},
      {"--snapshot", "a.png", "--state", "9"},
      {"--snapshot", "a.png", "--state", "x"},
      {"--snapshot", "a.png", "--render", "fancy"},
      {"--snapshot", "a.png", "--level", "1,2,3"},
      {"--snapshot", "a.png", "--level", "70000,1"},
      {"--snapshot", "a.png", "--size", "10x10"},
      {"--snapshot", "a.png", "--size", "400"},
      {"--snapshot", "a.png", "--meter", "2"},
      {"--snapshot", "a.png", "--at"},
      {"--snapshot", "a.png", "--pos", "-5"},
      {"--snapshot", "a.png", "--unknown", "1"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    // Names the failing case by its arguments in the test output.
    SCOPED_TRACE(line);
    const auto result = RunZova(args, {"DISPLAY=", "QT_QPA_PLATFORM="});
    EXPECT_EQ(result.exitCode, 2);
    // rfind with position 0 succeeds only when stderr starts with "zova: ".
    EXPECT_EQ(result.err.rfind("zova: ", 0), 0u) << result.err;
  }
}

TEST(ZovaProgram, SnapshotWithoutDisplayFailsClearly) {
  test::TempDir dir;
  // WAYLAND_DISPLAY is cleared as well, so no display of either kind is offered.
  const auto result = RunZova({"--snapshot", (dir / "a.png").string()},
                              {"DISPLAY=", "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("DISPLAY is not set"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("xvfb-run"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));

  // A platform without OpenGL: the screen says once that it has no
  // context, draws nothing, and the snapshot fails cleanly.
  const auto offscreen = RunZova({"--snapshot", (dir / "a.png").string(), "--render", "imgdeform"},
                                 {"DISPLAY=", "QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(offscreen.exitCode, 2);
  const std::string told = "no OpenGL context for imgScreen";
  const size_t at = offscreen.err.find(told);
  EXPECT_NE(at, std::string::npos) << offscreen.err;
  // A second search, starting past the first hit, must fail: the message is printed exactly once.
  EXPECT_EQ(offscreen.err.find(told, at + 1), std::string::npos);
  EXPECT_NE(offscreen.err.find("OpenGL is not available"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
}

// On an X display without OpenGL the player still opens its windows and
// plays: only the song screen stays blank (it says so once), and a signal
// ends it in order.
TEST(ZovaProgram, PlayerOnAnXDisplayWithoutOpenGLRunsWithABlankSongScreen) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  std::filesystem::create_directories(dir / "run");
  // owner_all gives mode 0700, as the XDG base directory rules expect of XDG_RUNTIME_DIR.
  std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
  const std::string err = (dir / "err.txt").string();
  // Ended once the screen reported (after the windows were shown).
  const std::string script =
      "\"$0\" 2>\"$1\" & p=$!; i=0; while [ $i -lt 600 ] && ! grep -q 'stays blank' \"$1\"; "
      "do sleep 0.1; i=$((i+1)); done; kill -TERM $p; wait $p; echo \"status=$?\"";
  // In the script, $0 is zova and $1 is the error file. zova runs in the background, and the
  // script polls up to 600 times every 0.1 s (about 60 s) for "stays blank". It then sends
  // SIGTERM, waits, and prints the status. QT_XCB_GL_INTEGRATION=none removes OpenGL from the xcb
  // platform.
  const auto result = test::RunProcess(
      {"sh", "-c", script, Zova(), err},
      {}, {"ZOVA_HOME=" + (dir / "home").string(), "XDG_RUNTIME_DIR=" + (dir / "run").string(),
           "ZOVA_AUDIO_SINK=null", "QT_QPA_PLATFORM=xcb", "QT_XCB_GL_INTEGRATION=none"},
      90000);
  const std::string said = test::ReadFile(err);
  EXPECT_NE(said.find("the song screen stays blank"), std::string::npos) << said;
  // 143 is 128 + 15, the status the shell reports for SIGTERM.
  EXPECT_EQ(result.out, "status=143\n") << said;  // the orderly end on SIGTERM
}

TEST(ZovaProgram, SnapshotDrawsTheSameScreenForTheSameOptions) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  std::string song;
  // Without sox and lame, the snapshot is drawn with no --song.
  if (test::HaveProgram("sox") && test::HaveProgram("lame")) {
    const std::string wav = (dir / "a.wav").string();
    song = (dir / "song.mp3").string();
    test::RunProcess({"sox", "-n", "-r", "44100", "-c", "2", wav, "synth", "95", "sine", "300"});
    test::RunProcess({"lame", "--quiet", "--tt", "Tête-à-tête", "--ta", "Ørjan", wav, song});
  }
  const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
  std::vector<std::string> args = {"--state", "4",       "--at",        "700",     "--pos",
                                   "61234",   "--level", "40000,20000", "--index", "3",
                                   "--count", "9",       "--render",    "triangle"};
  if (!song.empty()) {
    args.push_back("--song");
    args.push_back(song);
  }
  std::vector<std::string> first = {"--snapshot", a}, second = {"--snapshot", b};
  first.insert(first.end(), args.begin(), args.end());
  second.insert(second.end(), args.begin(), args.end());
  const auto r1 = RunZova(first), r2 = RunZova(second);
  ASSERT_EQ(r1.exitCode, 0) << r1.err;
  ASSERT_EQ(r2.exitCode, 0) << r2.err;
  // Two separate runs with the same options must give byte-identical files.
  EXPECT_EQ(test::ReadFile(a), test::ReadFile(b));
  QImage image(QString::fromStdString(a));
  // Without --size, the picture is 400x150.
  ASSERT_EQ(image.size(), QSize(400, 150));
  test::SaveShot(image, "snapshot-triangle-playing");
  // The time box at the bottom right (panel grey) and the red meter bars.
  EXPECT_EQ(image.pixel(388, 123) & 0xFFFFFF, 0x808080u);
  // Counts clearly red pixels (red above 150, green below 60) in the region x 200..389, y 40..129;
  // more than 500 must be found.
  int red = 0;
  for (int y = 40; y < 130; ++y)
    for (int x = 200; x < 390; ++x)
      if (qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 60) ++red;
  EXPECT_GT(red, 500);

  // Another size, state and background.
  const std::string c = (dir / "c.png").string();
  // Unlike the rejected "10x10" and "400", "320x100" is accepted, and the output takes exactly
  // that size.
  const auto r3 = RunZova({"--snapshot", c, "--size", "320x100", "--state", "0", "--render",
                           "imgdeform", "--meter", "-1"});
  ASSERT_EQ(r3.exitCode, 0) << r3.err;
  EXPECT_EQ(QImage(QString::fromStdString(c)).size(), QSize(320, 100));
}

// A skinned window: the shipped default skin's player window, shaped
// (alpha 0 outside its outline), and the same window without a skin.
TEST(ZovaProgram, SnapshotDrawsASkinnedWindow) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  const std::string skin =
      (AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn").string();
  const std::string dressed = (dir / "dressed.png").string(), bare = (dir / "bare.png").string();
  const std::vector<std::string> common = {"--window", "frmPlayer",  "--state", "4",
                                           "--at",     "900",        "--pos",   "61234",
                                           "--level",  "42000,30000"};
  std::vector<std::string> args = {"--snapshot", dressed, "--skin", skin};
  args.insert(args.end(), common.begin(), common.end());
  const auto r1 = RunZova(args, {"ZOVA_HOME=" + dir.path().string()});
  ASSERT_EQ(r1.exitCode, 0) << r1.err;
  const QImage image(QString::fromStdString(dressed));
  test::SaveShot(image, "snapshot-player-default-skin");
  ASSERT_FALSE(image.isNull());
  // The corners lie outside the skin's outline and are fully transparent; the centre is fully
  // opaque.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // outside the rounded corner
  EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
  EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);

  args = {"--snapshot", bare};
  args.insert(args.end(), common.begin(), common.end());
  const auto r2 = RunZova(args, {"ZOVA_HOME=" + dir.path().string()});
  ASSERT_EQ(r2.exitCode, 0) << r2.err;
  const QImage plain(QString::fromStdString(bare));
  test::SaveShot(plain, "snapshot-player-no-skin");
  // Without --skin, the same window gives a picture of the same size, fully opaque.
  EXPECT_EQ(plain.size(), image.size());
  EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 255);              // a plain rectangle
  // A pixel 3 columns in, at mid height, must have the default face colour, within 2 per
  // component.
  const QColor face(plain.pixel(3, plain.height() / 2));  // the default colour
  EXPECT_NEAR(face.red(), 199, 2);
  EXPECT_NEAR(face.green(), 198, 2);
  EXPECT_NEAR(face.blue(), 141, 2);

  const struct {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {{"--snapshot", bare, "--window", "frmNothing", "--skin", skin}, "has no window frmNothing"},
      {{"--snapshot", bare, "--window", "frmPlayer", "--skin", (dir / "none.skn").string()},
       "No such file or directory"},
  };
  // These failures end with status 1, not the usage errors' 2.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    const auto result = RunZova(c.args, {"ZOVA_HOME=" + dir.path().string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST(ZovaProgram, SnapshotRefusesWhatItCannotUse) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  test::WriteFile(dir / "not-a-picture.bmp", "hello");
  test::WriteFile(dir / "file", "x");
  // The cases are: a missing song, a missing picture, a file that is not a picture, and an output
  // path whose parent is a regular file, so it cannot be written.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--snapshot", (dir / "a.png").string(), "--song", (dir / "missing.mp3").string()},
       "cannot read the song"},
      {{"--snapshot", (dir / "a.png").string(), "--picture", (dir / "missing.jpg").string()},
       "no picture file"},
      {{"--snapshot", (dir / "a.png").string(), "--picture", (dir / "not-a-picture.bmp").string()},
       "cannot load the picture"},
      {{"--snapshot", (dir / "file" / "a.png").string()}, "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto result = RunZova(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // None of the failed runs may leave a.png behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
}

}  // namespace
}  // namespace zova
