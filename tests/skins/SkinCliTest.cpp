// zova-cli skin: boxes of skin files listed and drawn, fresh boxes printed,
// and the errors for unreadable files, unknown sections and classes.
#include <QImage>
#include <filesystem>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "skins/form/SkinCompression.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Runs the built zova-cli with "skin" followed by args. input is fed to standard input and env
// adds environment variables; the exit code and both output streams come back for checking.
test::ProcessResult Skin(const std::vector<std::string>& args, const std::string& input = {},
                         const std::vector<std::string>& env = {}) {
  // argv[0] is the full path under BinDir, so the test runs the binary built next to it rather
  // than one found on PATH.
  std::vector<std::string> argv{(test::BinDir() / "zova-cli").string(), "skin"};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::RunProcess(argv, input, env);
}

// Three sections cover the three cases info reports: a button with every field written, a label
// with only its Type, whose line shows the class defaults, and a section whose Type no class
// registers.
constexpr const char* kSkin =
    "[Skin File Info]\n"
    "FormatVersion=1.4\n"
    "author=Test\n"
    "\n"
    "[frmPlayer.btnPlay]\n"
    "Type=TSkbZoButton\n"
    "TransparentColor=16711935\n"
    "DrawBorder=1\n"
    "LineWidth=1\n"
    "RoundBorderWidth=0\n"
    "RoundBorderHeight=0\n"
    "NbLines=1\n"
    "tabColor0=0\n"
    "UseShadowColor=0\n"
    "FillInterBorder=1\n"
    "MainFill.FillStyle=0\n"
    "MainFill.BgColor=65280\n"
    "MainFill.BgStyle=0\n"
    "CtrlLeft=4\n"
    "CtrlTop=5\n"
    "CtrlWidth=30\n"
    "CtrlHeight=20\n"
    "SelectFill.FillStyle=1\n"
    "SelectFill.GradientInfo.Style=22\n"
    "CheckedFill.FillStyle=0\n"
    "CheckedFill.BgColor=16711680\n"
    "\n"
    "[frmPlayer.lblTitle]\n"
    "Type=TSkbLabel\n"
    "\n"
    "[frmPlayer.odd]\n"
    "Type=TSomethingElse\n";

TEST(SkinCli, InfoListsTheBoxes) {
  test::TempDir dir;
  test::WriteFile(dir / "a.skn", kSkin);
  auto r = Skin({"info", (dir / "a.skn").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each box line is tab-separated: name, class, left,top, width x height, then a column and the
  // fills. The label, which has no fields, prints "-" in that column and only its main fill.
  EXPECT_EQ(r.out,
            "# FormatVersion: 1.4\n"
            "# author: Test\n"
            "frmPlayer.btnPlay\tTSkbZoButton\t4,5\t30x20\t1x1\tmain=colour(65280,solid) "
            "select=gradient(22) down=none checked=colour(16711680,solid)\n"
            "frmPlayer.lblTitle\tTSkbLabel\t0,0\t10x8\t-\tmain=colour(4278190095,solid)\n"
            "frmPlayer.odd\t(type not registered)\n");
  // The same skin compressed (levels 1 to 3) lists the same.
  for (int level = 1; level <= 3; ++level) {
    // Compression must not change what a box reads, so each level's listing is compared with the
    // plain one as a whole string.
    test::WriteFile(dir / "z.skn", CompressSkinText(kSkin, level));
    auto z = Skin({"info", (dir / "z.skn").string()});
    EXPECT_EQ(z.exitCode, 0) << z.err;
    EXPECT_EQ(z.out, r.out) << "level " << level;
  }
}

TEST(SkinCli, RenderDrawsAStateWithTheTransparentColourAsAlpha) {
  test::TempDir dir;
  test::WriteFile(dir / "a.skn", kSkin);
  const std::string out = (dir / "b.png").string();
  // With no section named, render draws the first box, frmPlayer.btnPlay, in its plain state at
  // the size the skin gives it.
  auto r = Skin({"render", (dir / "a.skn").string(), "--out", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  QImage image(QString::fromStdString(out));
  ASSERT_EQ(image.size(), QSize(30, 20));  // the box's own size
  // The corner pixel must come out fully transparent while (1, 5) on the border stays opaque
  // black. This shows the skin's TransparentColor turned into alpha rather than drawn.
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(image.pixel(1, 5), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(15, 10), qRgb(0, 255, 0));
  // An explicit size and state override the box's own: 60x30, with the checked fill sampled at the
  // centre (30, 15).
  r = Skin({"render", (dir / "a.skn").string(), "frmPlayer.btnPlay", "--size", "60x30", "--state",
            "checked", "--out", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  image.load(QString::fromStdString(out));
  ASSERT_EQ(image.size(), QSize(60, 30));
  EXPECT_EQ(image.pixel(30, 15), qRgb(0, 0, 255));
  // The section is named in lower case and still found, so section lookup ignores case. The label,
  // which has no fill colour of its own, draws the button-face colour.
  r = Skin({"render", (dir / "a.skn").string(), "frmplayer.lbltitle", "--out", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  image.load(QString::fromStdString(out));
  EXPECT_EQ(image.pixel(5, 4), qRgb(212, 208, 200));  // button face
}

TEST(SkinCli, BoxPrintsAFreshBox) {
  // The class name is given in lower case; the output shows it in its registered spelling, so
  // class lookup ignores case too.
  auto r = Skin({"box", "tskbzoqslidebar"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // rfind(..., 0) can only match at position 0, so this checks that the output starts with the
  // section header, class and TransparentColor.
  EXPECT_EQ(r.out.rfind("[Default]\nType=TSkbZoQSlidebar\nTransparentColor=255\n", 0), 0u);
  EXPECT_NE(r.out.find("\nBarStyle=0\n"), std::string::npos);
}

TEST(SkinCli, PackWritesEveryLevelAndReadsThemBack) {
  test::TempDir dir;
  test::WriteFile(dir / "a.skn", kSkin);
  const auto listed = Skin({"info", (dir / "a.skn").string()});
  // Indexed by level; entry 0 is never read, because level 0 writes the text uncompressed.
  const unsigned char secondByte[] = {0, 0x01, 0x9C, 0xDA};  // zlib header per level
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level);
    const std::string out = (dir / ("l" + std::to_string(level) + ".skn")).string();
    auto r =
        Skin({"pack", (dir / "a.skn").string(), "--level", std::to_string(level), "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = test::ReadFile(out);
    // Level 0 must give back the source text byte for byte. Levels 1 to 3 must start with 0x78 and
    // the level's own second byte.
    if (level == 0) {
      EXPECT_EQ(bytes, kSkin);
    } else {
      ASSERT_GE(bytes.size(), 2u);
      EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78);
      EXPECT_EQ(static_cast<unsigned char>(bytes[1]), secondByte[level]);
    }
    // Every level, plain or compressed, must read back to the listing of the source file.
    EXPECT_EQ(Skin({"info", out}).out, listed.out);
  }
}

// Installing into the skin folder of ZOVA_HOME: the copy, the setting, the
// questions read from standard input.
TEST(SkinCli, InstallCopiesIntoTheSkinFolderAndSelectsIt) {
  test::TempDir home, elsewhere;
  // Pointing ZOVA_HOME at a temporary folder keeps the Skins folder and zoConfig.ini of this run
  // apart from the user's own.
  const std::vector<std::string> env = {"ZOVA_HOME=" + home.path().string()};
  test::WriteFile(elsewhere / "Blue.skn", kSkin);
  const std::string blue = (elsewhere / "Blue.skn").string();
  const fs::path installed = home / "Skins" / "SkinForm" / "Blue.skn";

  // --yes answers the questions itself, so no input is given. The copy, the DefaultSkinFile
  // setting and the printed question are each checked.
  auto r = Skin({"install", blue, "--yes"}, {}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::ReadFile(installed), kSkin);
  EXPECT_NE(test::ReadFile(home / "zoConfig.ini").find("\nDefaultSkinFile=Blue.skn\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Voulez vous installer le skin [Blue.skn] ?"), std::string::npos);

  // The same name again: not replaced, installed under the name typed.
  r = Skin({"install", blue}, "o\nn\nGreen\no\n", env);
  // The answers are read one per line from standard input. After declining to replace the existing
  // Blue.skn, the typed name Green becomes Green.skn, and that file becomes the default.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Un autre skin portant le même nom existe déja"), std::string::npos);
  EXPECT_NE(r.out.find("Import du skin [Blue.skn]\nNouveau nom : "), std::string::npos);
  EXPECT_TRUE(fs::exists(home / "Skins" / "SkinForm" / "Green.skn"));
  EXPECT_NE(test::ReadFile(home / "zoConfig.ini").find("\nDefaultSkinFile=Green.skn\n"),
            std::string::npos);

  // Declined, or a name leaving the folder: nothing written outside it.
  EXPECT_EQ(Skin({"install", blue}, "n\n", env).exitCode, 1);
  // The typed name "../../evil" is refused with exit code 1. Both the home folder and its parent
  // are checked for a stray evil.skn.
  r = Skin({"install", blue}, "o\nn\n../../evil\n", env);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Nom de skin invalide : [../../evil]"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(home / "evil.skn"));
  EXPECT_FALSE(fs::exists(home.path().parent_path() / "evil.skn"));
  // Not a skin: refused before any question.
  test::WriteFile(elsewhere / "x.skn", "not a skin");
  r = Skin({"install", (elsewhere / "x.skn").string(), "--yes"}, {}, env);
  EXPECT_EQ(r.exitCode, 1);
  // An empty standard output shows the file was rejected before any question was printed.
  EXPECT_EQ(r.out, "");
}

// Exit code 1 covers unreadable input, unknown sections or classes, and write failures; 2 covers
// bad or missing options and commands. The message substring identifies each case.
TEST(SkinCli, ErrorsSayWhatIsWrong) {
  test::TempDir dir;
  test::WriteFile(dir / "a.skn", kSkin);
  // A compressed skin cut short.
  test::WriteFile(dir / "z.skn", std::string("\x78\x9c\x8b\x0e\xce\xce\xcc\x53\x70\xcb\xcc\x49"
                                             "\x55\xf0\xcc\x4b\xcb\x8f\xe5\x4a\x2c\x2d\xc9\xc8",
                                             24));
  // The missing.skn path is never created, and the output folder "no/such" does not exist, which
  // drives the "cannot read" and "cannot write" cases.
  const std::string skin = (dir / "a.skn").string(), out = (dir / "o.png").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"info", (dir / "missing.skn").string()}, 1, "cannot read"},
      {{"info", (dir / "z.skn").string()}, 1, "contenu compressé est illisible"},
      {{"render", skin, "frmPlayer.none", "--out", out}, 1, "no section [frmPlayer.none]"},
      {{"render", skin, "frmPlayer.odd", "--out", out}, 1, "not a registered skin box class"},
      {{"render", skin, "--out", (dir / "no" / "such" / "dir.png").string()}, 1, "cannot write"},
      {{"box", "TSkbNothing"}, 1, "unknown skin box class 'TSkbNothing'"},
      {{"render", skin}, 2, "--out"},
      {{"render", skin, "--size", "0x5", "--out", out}, 2, "--size"},
      {{"render", skin, "--state", "pressed", "--out", out}, 2, "--state"},
      {{"frobnicate"}, 2, "unknown command"},
      {{}, 2, "a command is needed"},
  };
  // Each case runs its own process, so one failing case does not hide the others; both the code
  // and the message are reported with the stderr text.
  for (const Case& c : cases) {
    auto r = Skin(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zova
