// Display formatting, folder helpers and text decoding of the helper unit.
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/FunLib.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Runs the formatting checks under a French numeric locale: the system's
// numbers keep "." whatever the locale says.
class FrenchLocale {
 public:
  FrenchLocale() {
    saved_ = std::setlocale(LC_ALL, nullptr);
    active_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  }
  ~FrenchLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST(FunLibFormat, Duration) {
  FrenchLocale french;
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0 \""},
      {45.4, "45 \""},
      {59.5, "60 \""},  // rounds half to even, and exactly 60 stays in seconds
      {60, "60 \""},
      {60.6, "1 ' 01"},
      {185, "3 ' 05"},
      {3600, "60 ' 00"},  // exactly one hour stays in minutes
      {3723, "01 : 02 ' 3"},
      {86400, "24 : 00 ' 0"},
      {86401, "1 Jour et 0 h"},
      {2 * 86400 + 3 * 3600 + 59, "2 Jour et 3 h"},
      {-5, "0 \""},
      {std::nan(""), "0 \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(FormatDuration(c.seconds), c.text);
  }
}

TEST(FunLibFormat, FileSizeKeepsTheDotUnderAFrenchLocale) {
  test::TempDir dir;
  FrenchLocale french;
  if (!french.active()) GTEST_LOG_(WARNING) << "fr_FR.UTF-8 is not installed";
  struct Case {
    uintmax_t size;
    const char* decimals;
    const char* whole;
  } cases[] = {
      {0, "0 o", "0 o"},
      {1024, "1024 o", "1024 o"},
      {1025, "1.00 Ko", "01 Ko"},
      {2560, "2.50 Ko", "02 Ko"},  // whole numbers round half to even
      {1048576, "1024.00 Ko", "1024 Ko"},
      {1048577, "1.00 Mo", "01 Mo"},
      {15 * 1048576 + 524288, "15.50 Mo", "16 Mo"},
      {1073741824, "1024.00 Mo", "1024 Mo"},
      {3 * uintmax_t(1073741824) + 1, "3.00 Go", "03 Go"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    fs::path file = dir / "f.bin";
    test::WriteFile(file, "");
    fs::resize_file(file, c.size);  // sparse: no disk space used
    EXPECT_EQ(FormatFileSize(file, false), c.decimals);
    EXPECT_EQ(FormatFileSize(file, true), c.whole);
  }
  EXPECT_EQ(FormatFileSize(dir / "missing.bin", false), "Inexistant");
  EXPECT_EQ(FormatFileSize(dir.path(), true), "Inexistant");
}

TEST(FunLibFiles, FindFilesByExtension) {
  test::TempDir dir;
  for (const char* name : {"b.skn", "A.SKN", "c.sk", "d.skt", ".hidden.skn", "noext", "e.skn.bak"})
    test::WriteFile(dir / name, "x");
  fs::create_directory(dir / "folder.skn");
  std::vector<std::string> list = {"stale"};
  FindFilesByExtension(dir.path(), "*.skn", list);
  EXPECT_EQ(list, (std::vector<std::string>{"A.SKN", "b.skn"}));  // ".sk" is not ".skn"
  FindFilesByExtension(dir.path(), "*.skn;*.skt", list);
  EXPECT_EQ(list, (std::vector<std::string>{"A.SKN", "b.skn", "d.skt"}));
  FindFilesByExtension(dir.path(), "*.*", list);
  EXPECT_EQ(list, (std::vector<std::string>{"A.SKN", "b.skn", "c.sk", "d.skt", "e.skn.bak"}));
  FindFilesByExtension(dir / "missing", "*.skn", list);
  EXPECT_TRUE(list.empty());
}

TEST(FunLibFiles, ProgramFolderIsTheDataFolder) {
  test::TempDir home;
  test::ScopedEnv env("ZOVA_HOME", home.path().string());
  const fs::path root = home.path();
  // The user's own folder is taken before a shipped one of the same name.
  fs::create_directories(root / "Skins/SkinForm");
  struct Case {
    const char* stored;
    fs::path expanded;
  } cases[] = {
      {"..\\Skins\\SkinBox", root / "Skins/SkinBox"},  // the stored defaults
      {"Skins/SkinForm", root / "Skins/SkinForm"},
      {"a/./b/../c", root / "a/c"},
      {"..\\..\\Data", root / "Data"},  // never above the data folder
      {"", root},
      {"/srv/music/../skins", "/srv/skins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ExpandFromProgramDir(c.stored), c.expanded);
  }
  EXPECT_EQ(RelativeToProgramDir(root / "Skins/SkinBox"), "Skins/SkinBox");
  EXPECT_EQ(RelativeToProgramDir(root), ".");
  EXPECT_EQ(RelativeToProgramDir("/srv/skins"), "/srv/skins");
  EXPECT_EQ(RelativeToProgramDir(root.string() + "x/y"), root.string() + "x/y");  // a sibling
  for (const char* stored : {"Skins/SkinBox", "."})
    EXPECT_EQ(RelativeToProgramDir(ExpandFromProgramDir(stored)), stored);
}

TEST(FunLibText, DecodesTextFiles) {
  EXPECT_TRUE(IsValidUtf8("Caf\xC3\xA9"));
  EXPECT_FALSE(IsValidUtf8("Caf\xE9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));                              // overlong "/"
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));                          // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));                              // cut short
  EXPECT_EQ(TextToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");  // Windows-1252
  EXPECT_EQ(TextToUtf8("\xEF\xBB\xBF"
                       "abc"),
            "abc");
  EXPECT_EQ(TextToUtf8("\xEF\xBB\xBF\xEF\xBB\xBF"
                       "abc"),
            "abc");  // repeated marks
  EXPECT_EQ(TextToUtf8(std::string("\xFF\xFE"
                                   "a\0\xE9\0",
                                   6)),
            "a\xC3\xA9");
  EXPECT_EQ(TextToUtf8(std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6)), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace zova
