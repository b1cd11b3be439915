// The player's settings file "zoConfig.ini" and its two records.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "common/AppPaths.h"
#include "player/ZoConfig.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

class ConfigTest : public ::testing::Test {
 protected:
  test::TempDir home_;
  test::ScopedEnv env_{"ZOVA_HOME", home_.path().string()};
  fs::path file_ = home_ / "zoConfig.ini";
  // The user's own skin folder, so that folders resolve inside the home
  // whatever the shipped data holds (the shipped skin folder is covered by
  // the default skin's tests).
  void MakeUserSkinFolder() { fs::create_directories(home_ / "Skins" / "SkinForm"); }

  // What the process does at start and at end.
  std::unique_ptr<TZoConfig> Start() {
    auto config = std::make_unique<TZoConfig>(file_);
    config->LoadAll();
    return config;
  }
  static void End(TZoConfig& config) {
    config.SaveSkinConfig();
    config.SavePlayerConfig();
    std::string error;
    ASSERT_TRUE(config.Save(&error)) << error;
  }
};

TEST_F(ConfigTest, FirstRunWritesBothSectionsWithEveryDefault) {
  MakeUserSkinFolder();
  auto config = Start();
  const TConfigPlayer& p = config->Player();
  EXPECT_EQ(p.ScreenBorderStick, 6);
  EXPECT_EQ(p.AutoHidePanelsDelay, 1000);
  EXPECT_TRUE(p.LoadLastPlaylist);
  EXPECT_FALSE(p.PlayLastPlayList);
  EXPECT_TRUE(p.NewPlayListOnLoad);
  const TConfigSkin& s = config->Skin();
  // A first run selects the shipped default skin.
  EXPECT_EQ(p.DefaultSkinFile, s.FormEditor.DefaultSkinFile);
  EXPECT_EQ(s.BoxEditor.DirSkinBox, (home_ / "Skins/SkinBox").string());
  EXPECT_EQ(s.BoxEditor.DirFillBmp, (home_ / "Images/Fonds/Themes").string());
  EXPECT_EQ(s.FormEditor.DirSkinForm, (home_ / "Skins/SkinForm").string());
  EXPECT_EQ(s.FormEditor.DirSkinFormTemplate, (home_ / "Skins/Templates").string());
  EXPECT_EQ(s.FormEditor.DefaultSkinFile, (home_ / "Skins/SkinForm/Default.skn").string());
  EXPECT_EQ(s.FormEditor.DefaultColor, 9291719u);
  EXPECT_EQ(s.BoxEditor.CmdImgEdit, "xdg-open");
  EXPECT_FALSE(fs::exists(file_));

  End(*config);
  EXPECT_EQ(test::ReadFile(file_),
            "[Librairie de skin]\n"
            "DirSkinForm=Skins/SkinForm\n"
            "DirSkinFormTemplate=Skins/Templates\n"
            "DirSkinBox=Skins/SkinBox\n"
            "DirFillBmp=Images/Fonds/Themes\n"
            "CmdImgEdit=xdg-open\n"
            "DefaultColor=9291719\n"
            "[Player]\n"
            "LastAudioDir=\n"
            "TimetoLoadSkin=0\n"
            "TimeToLoadSkinFile=0\n"
            "TimeToApplySkin=0\n"
            "ScreenBorderStick=6\n"
            "FormFocusOnMouseMove=1\n"
            "AdaptFormToDesktop=1\n"
            "AutoHidePanels=1\n"
            "AutoHidePanelsDelay=1000\n"
            "DefaultDesktop=\n"
            "DefaultSkinFile=Default.skn\n"
            "BackgroundImage=\n"
            "BgImgStretched=1\n"
            "BgImgProportionnal=0\n"
            "BackgroundColor=0\n"
            "EnableAlphaBlending=0\n"
            "LoadLastPlaylist=1\n"
            "PlayLastPlayList=0\n"
            "ConfirmExit=1\n"
            "ShowSplashScreen=1\n"
            "KeepApplActiveOnExit=0\n"
            "NewPlayListOnLoad=1\n"
            "AlwaysSetForeground=1\n"
            "WinExtLink=\n"
            "RegDebugWin=0\n"
            "AutoCheckNewVersion=1\n"
            "PlayerLangage=\n"
            "LastPlaylistEntry=0\n"
            "PlayerVolume=128\n");

  // A second run reads back what the first wrote, and writes the same.
  auto again = Start();
  const std::string before = test::ReadFile(file_);
  End(*again);
  EXPECT_EQ(test::ReadFile(file_), before);
}

TEST_F(ConfigTest, ValuesAsStoredByHand) {
  test::WriteFile(file_,
                  "; kept\r\n"
                  "[player]\r\n"
                  "screenborderstick=-1\r\n"
                  "ConfirmExit=yes\r\n"
                  "ShowSplashScreen=0\r\n"
                  "RegDebugWin=2\r\n"
                  "AutoHidePanelsDelay=abc\r\n"
                  "TimetoLoadSkin=99999999999\r\n"
                  "TimeToApplySkin=$1F\r\n"
                  "BackgroundColor=-16777201\r\n"
                  "LoadLastPlaylist=4294967296\r\n"
                  "PlayerVolume=300\r\n"
                  "LastPlaylistEntry=-4\r\n"
                  "MyOwnKey=stays\r\n"
                  "[Librairie de skin]\r\n"
                  "DefaultColor=4278190095\r\n"
                  "[Somebody else]\r\n"
                  "x=1\r\n");
  auto config = Start();
  const TConfigPlayer& p = config->Player();
  struct Case {
    const char* what;
    long long got, want;
  } cases[] = {
      {"-1 switches sticking off", p.ScreenBorderStick, -1},
      {"a Boolean written as yes reads as the default", p.ConfirmExit, true},
      {"0 is false", p.ShowSplashScreen, false},
      {"any other integer is true", p.RegDebugWin, true},
      {"not an integer: the default", p.AutoHidePanelsDelay, 1000},
      {"beyond 32 bits: the default", p.TimetoLoadSkin, 0},
      {"hexadecimal", p.TimeToApplySkin, 31},
      {"a system colour, signed", p.BackgroundColor, 0xFF00000Fll},
      {"a Boolean beyond 32 bits: the default", p.LoadLastPlaylist, true},
      {"a colour written unsigned", config->Skin().FormEditor.DefaultColor, 0xFF00000Fll},
      {"untouched default", p.AdaptFormToDesktop, true},
      {"a volume out of range: 128", p.PlayerVolume, 128},
      {"no entry before the first", p.LastPlaylistEntry, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  End(*config);
  const std::string text = test::ReadFile(file_);
  // Comments, unknown keys and unknown sections survive; keys keep their
  // place and spelling, new ones follow in the record's order.
  EXPECT_EQ(text.rfind("; kept\n[player]\nscreenborderstick=-1\nConfirmExit=1\n", 0), 0u) << text;
  EXPECT_NE(text.find("MyOwnKey=stays\nLastAudioDir=\n"), std::string::npos) << text;
  EXPECT_NE(text.find("BackgroundColor=-16777201\n"), std::string::npos);
  EXPECT_NE(text.find("[Somebody else]\nx=1\n"), std::string::npos);
  EXPECT_NE(text.find("[Librairie de skin]\nDefaultColor=-16777201\nDirSkinForm="),
            std::string::npos)
      << text;
}

TEST_F(ConfigTest, FoldersAndTheDefaultSkinFile) {
  MakeUserSkinFolder();
  test::TempDir elsewhere;
  test::WriteFile(file_,
                  "[Librairie de skin]\n"
                  "DirSkinBox=" +
                      (elsewhere / "Boxes").string() +
                      "\n"
                      "DirFillBmp=..\\..\\Data\n"
                      "DirSkinForm=..\\Skins\\SkinForm\n"
                      "[Player]\n"
                      "DefaultSkinFile=Blue.skn\n");
  auto config = Start();
  TConfigSkin& s = config->Skin();
  EXPECT_EQ(s.BoxEditor.DirSkinBox, (elsewhere / "Boxes").string());  // absolute stays
  // Relative folders live in the data folder; ".." never climbs out of it.
  EXPECT_EQ(s.BoxEditor.DirFillBmp, (home_ / "Data").string());
  EXPECT_EQ(s.FormEditor.DirSkinForm, (home_ / "Skins/SkinForm").string());
  EXPECT_EQ(config->Player().DefaultSkinFile, (home_ / "Skins/SkinForm/Blue.skn").string());

  End(*config);
  std::string text = test::ReadFile(file_);
  // Unchanged settings are written back as the user wrote them.
  EXPECT_NE(text.find("DirSkinBox=" + (elsewhere / "Boxes").string() + "\n"), std::string::npos);
  EXPECT_NE(text.find("DirFillBmp=..\\..\\Data\n"), std::string::npos);
  EXPECT_NE(text.find("DirSkinForm=..\\Skins\\SkinForm\n"), std::string::npos);
  EXPECT_NE(text.find("DefaultSkinFile=Blue.skn\n"), std::string::npos);

  // Changed ones: relative to their folder when inside it, else absolute.
  struct Case {
    std::string held, stored;
  } cases[] = {
      {(home_ / "Skins/SkinForm/sub/Red.skn").string(), "sub/Red.skn"},
      {(elsewhere / "Green.skn").string(), (elsewhere / "Green.skn").string()},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto run = Start();
    run->Player().DefaultSkinFile = c.held;
    run->Skin().BoxEditor.DirFillBmp = (home_ / "Pictures").string();
    End(*run);
    text = test::ReadFile(file_);
    EXPECT_NE(text.find("\nDefaultSkinFile=" + c.stored + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDirFillBmp=Pictures\n"), std::string::npos) << text;
    EXPECT_EQ(Start()->Player().DefaultSkinFile, c.held);
  }
}

TEST_F(ConfigTest, SavingNeverLosesTheFile) {
  TZoConfig unloaded(file_);
  unloaded.SetSection("Player");
  EXPECT_FALSE(unloaded.Save());   // nothing loaded
  unloaded.WriteString("a", "b");  // ignored
  EXPECT_EQ(unloaded.ReadString("a", "dflt"), "dflt");

  TZoConfig noSection(file_);
  noSection.Load();
  EXPECT_FALSE(noSection.Save());  // no current section
  EXPECT_FALSE(fs::exists(file_));

  // A settings file that exists but cannot be read is never replaced by
  // defaults.
  fs::create_directories(file_);
  auto config = Start();
  config->SavePlayerConfig();
  std::string error;
  EXPECT_FALSE(config->Save(&error));
  EXPECT_NE(error.find("left unchanged"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(file_));
  fs::remove(file_);

  // Writes go through a temporary file renamed into place: nothing else is
  // left in the folder.
  config = Start();
  End(*config);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(home_.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(ConfigTest, ProcessWideInstanceSavesAtTheEnd) {
  EXPECT_EQ(TZoConfig::DefaultFileName(), home_ / "zoConfig.ini");
  TZoConfig& config = TZoConfig::GetConfig();
  EXPECT_EQ(&config, &TZoConfig::GetConfig());
  config.Player().PlayerLangage = "fr";
  config.SaveSkinConfig();
  config.SavePlayerConfig();
  TZoConfig::FreeConfig();
  EXPECT_NE(test::ReadFile(file_).find("PlayerLangage=fr"), std::string::npos);
  EXPECT_EQ(TZoConfig::GetConfig().Player().PlayerLangage, "fr");

  // Without auto save nothing is written.
  TZoConfig::GetConfig().Player().PlayerLangage = "de";
  TZoConfig::GetConfig().SavePlayerConfig();
  TZoConfig::GetConfig().SetAutoSave(false);
  TZoConfig::FreeConfig();
  EXPECT_EQ(TZoConfig::GetConfig().Player().PlayerLangage, "fr");
  TZoConfig::FreeConfig();
}

TEST_F(ConfigTest, SkinFormList) {
  MakeUserSkinFolder();
  auto config = Start();
  EXPECT_FALSE(config->ListSkinForms(nullptr));
  fs::path dir = config->Skin().FormEditor.DirSkinForm;
  fs::create_directories(dir / "folder.skn");
  for (const char* name : {"b.skn", "A.SKN", "c.skt", "d.skn.bak"})
    test::WriteFile(dir / name, "x");
  std::vector<std::string> list{"old"};
  EXPECT_TRUE(config->ListSkinForms(&list));
  EXPECT_EQ(list, (std::vector<std::string>{"A", "b"}));
}

}  // namespace
}  // namespace zova
