// The in-memory INI file shared by the PLS reader and the player's settings.
#include "common/IniFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace zova {
namespace {

const char* const kSample =
    "; settings\n"
    "top=1\n"
    "[Player]\n"
    "Volume = 80 \n"
    "Skin=a=b.skn\n"
    "volume=99\n"
    "\n"
    "# note\n"
    "[Other]\n"
    "Key=x\n"
    "[PLAYER]\n"
    "Last=yes\n";

TEST(IniFile, ReadsSectionsAndKeysInOrder) {
  TIniFile ini;
  ini.LoadFromText(kSample);
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"", "Player", "Other"}));
  // The repeated section is the same section; the first of equal keys counts.
  EXPECT_EQ(ini.Keys("player"), (std::vector<std::string>{"Volume", "Skin", "Last"}));
  EXPECT_EQ(ini.ReadString("PLAYER", "VOLUME"), "80");
  EXPECT_EQ(ini.ReadString("Player", "Skin"), "a=b.skn");  // "=" inside a value
  EXPECT_EQ(ini.ReadString("", "top"), "1");
  EXPECT_EQ(ini.ReadString("Player", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Nowhere", "Key", "dflt"), "dflt");
  EXPECT_TRUE(ini.ValueExists("other", "KEY"));
  EXPECT_FALSE(ini.SectionExists("note"));

  // Line ends of every kind; a Windows-1252 file reads as UTF-8.
  ini.LoadFromText("[s]\r\na=1\rb=2\nc=Caf\xE9\r\n");
  EXPECT_EQ(ini.Keys("s"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ini.ReadString("s", "c"), "Caf\xC3\xA9");
}

TEST(IniFile, ManyKeys) {
  // Enough keys to grow the index many times; every later duplicate loses.
  std::string text = "[playlist]\n";
  for (int i = 1; i <= 5000; ++i)
    text += "File" + std::to_string(i) + "=/m/" + std::to_string(i) + "\n";
  for (int i = 1; i <= 5000; i += 7) text += "FILE" + std::to_string(i) + "=duplicate\n";
  TIniFile ini;
  ini.LoadFromText(text);
  for (int i = 1; i <= 5000; ++i)
    ASSERT_EQ(ini.ReadString("PlayList", "file" + std::to_string(i)), "/m/" + std::to_string(i));
  EXPECT_FALSE(ini.ValueExists("playlist", "File5001"));
  EXPECT_EQ(ini.Keys("playlist").size(), 5000u);
  ini.DeleteKey("playlist", "File1");  // the duplicate goes too
  EXPECT_FALSE(ini.ValueExists("playlist", "File1"));
  EXPECT_EQ(ini.ReadString("playlist", "File8"), "/m/8");
}

TEST(IniFile, NumbersAndBooleans) {
  TIniFile ini;
  ini.LoadFromText("[n]\na=12\nb=-3\nc=$1F\nd=0x1f\ne=yes\nf=\ng=0\nh=2\ni=1.5\n");
  struct Case {
    const char* key;
    long long integer;
    bool boolean;
  } cases[] = {
      {"a", 12, true}, {"b", -3, true}, {"c", 31, true}, {"d", 31, true}, {"e", -1, true},
      {"f", -1, true}, {"g", 0, false}, {"h", 2, true},  {"i", -1, true}, {"none", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini.ReadInteger("n", c.key, -1), c.integer);
    EXPECT_EQ(ini.ReadBool("n", c.key, true), c.boolean);
  }
}

TEST(IniFile, WritesKeepTheRestOfTheFile) {
  TIniFile ini;
  ini.LoadFromText(kSample);
  // Read and written back untouched: comments, blank lines and order stay;
  // the repeated section header is merged into the first.
  EXPECT_EQ(ini.ToText(),
            "; settings\ntop=1\n[Player]\nVolume=80\nSkin=a=b.skn\nvolume=99\n\n# note\n"
            "Last=yes\n[Other]\nKey=x\n");
  ini.WriteInteger("player", "volume", 50);  // updates the first in place
  ini.WriteBool("Player", "Shuffle", true);  // a new key after the last one
  ini.WriteString("New", "Path", "/a\nb");   // a new section; values stay one line
  ini.DeleteKey("Other", "key");
  EXPECT_EQ(ini.ToText("\r\n"),
            "; settings\r\ntop=1\r\n[Player]\r\nVolume=50\r\nSkin=a=b.skn\r\nvolume=99\r\n\r\n"
            "# note\r\nLast=yes\r\nShuffle=1\r\n[Other]\r\n[New]\r\nPath=/a b\r\n");
  ini.EraseSection("other");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"", "Player", "New"}));
  EXPECT_EQ(ini.ReadString("new", "path"), "/a b");

  // A blank line at the end of a section stays after the keys added to it.
  ini.LoadFromText("[a]\nx=1\n\n[b]\n");
  ini.WriteString("a", "y", "2");
  EXPECT_EQ(ini.ToText(), "[a]\nx=1\ny=2\n\n[b]\n");
}

TEST(IniFile, SavesAtomicallyWithItsMode) {
  test::TempDir dir;
  TIniFile ini;
  EXPECT_FALSE(ini.LoadFromFile(dir / "missing.ini"));
  EXPECT_TRUE(ini.Sections().empty());
  ini.WriteString("Player", "Volume", "80");
  std::string error;
  ASSERT_TRUE(ini.SaveToFile(dir / "sub/zoConfig.ini", 0600, &error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat((dir / "sub/zoConfig.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TIniFile back;
  ASSERT_TRUE(back.LoadFromFile(dir / "sub/zoConfig.ini"));
  EXPECT_EQ(back.ReadInteger("player", "volume", 0), 80);
  // A failed save leaves the existing file as it was.
  EXPECT_FALSE(ini.SaveToFile(dir / "sub/zoConfig.ini/x", 0600, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::ReadFile(dir / "sub/zoConfig.ini"), "[Player]\nVolume=80\n");
}

}  // namespace
}  // namespace zova
