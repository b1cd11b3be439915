// The shipped default skin: it dresses every control of the player window,
// and a first run selects it.
#include <QImage>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/AppPaths.h"
#include "player/ZoConfig.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/form/SkinFolders.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinStandInForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Drawn by the build (tools/default-skin) into the build tree's shipped data.
fs::path Shipped() {
  return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
}

TEST(DefaultSkin, DressesEveryControlOfThePlayerWindow) {
  TSkinForm skin;
  std::string error;
  ASSERT_TRUE(skin.LoadFromFile(Shipped(), &error)) << error;
  EXPECT_EQ(skin.Info.CompressionLevel, 0);  // kept as readable text
  const struct {
    const char* name;
    const TSkinBoxClass& kind;
  } controls[] = {
      {"frmPlayer", TSkbZoDesktopForm::StaticClass()},
      {"btnPreviousSong", TSkbZoButton::StaticClass()},
      {"btnStopSong", TSkbZoButton::StaticClass()},
      {"btnPlaySong", TSkbZoButton::StaticClass()},
      {"btnPauseSong", TSkbZoButton::StaticClass()},
      {"btnNextSong", TSkbZoButton::StaticClass()},
      {"btnLoadSong", TSkbZoButton::StaticClass()},
      {"btnShowPlayList", TSkbZoButton::StaticClass()},
      {"btnLoop", TSkbZoButton::StaticClass()},
      {"btnPlayPreview", TSkbZoButton::StaticClass()},
      {"btnShowDesktop", TSkbZoButton::StaticClass()},
      {"imgScreen", TSkbZoImageGL::StaticClass()},
      {"slbVolume", TSkbZoQSlidebar::StaticClass()},
      {"pgbSongPos", TSkbZoQSlidebar::StaticClass()},
      {"pgbPanning", TSkbZoQSlidebar::StaticClass()},
      {"btnMenu", TSkbZoButton::StaticClass()},
      {"btnClose", TSkbZoButton::StaticClass()},
      {"btnMinimize", TSkbZoButton::StaticClass()},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    const int index = skin.IndexOfBoxName(std::string("frmPlayer.") + c.name);
    ASSERT_GE(index, 0);
    EXPECT_EQ(&skin.Box(index)->ClassType(), &c.kind);
    if (auto* button = dynamic_cast<TSkbZoButton*>(skin.Box(index))) {
      // Its own look for every state.
      for (const TFillInfo* fill :
           {&button->MainFill, &button->SelectFill, &button->DownFill, &button->CheckedFill}) {
        EXPECT_EQ(fill->FillStyle, fillPicture);
        ASSERT_NE(fill->Picture, nullptr);
        EXPECT_EQ(fill->Picture->Image().size(), QSize(button->CtrlWidth, button->CtrlHeight));
      }
    }
  }
  // The song screen's level meter in the skin's cyan tones, not the plain
  // red and blue of a box without colours.
  const auto* screenBox =
      dynamic_cast<const TSkbZoImageGL*>(skin.Box(skin.IndexOfBoxName("frmPlayer.imgScreen")));
  ASSERT_NE(screenBox, nullptr);
  for (TColor color : {screenBox->MeterLeft, screenBox->MeterRight, screenBox->MeterLine}) {
    const int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    EXPECT_GT(blue, red) << std::hex << color;
    EXPECT_GT(green, red) << std::hex << color;
  }
  int playerBoxes = 0;
  for (int i = 0; i < skin.BoxCount(); ++i)
    if (skin.Box(i)->Name.rfind("frmPlayer.", 0) == 0) ++playerBoxes;
  EXPECT_EQ(playerBoxes, static_cast<int>(std::size(controls)));
  // The playlist window takes the player's graphite as one colour and stays
  // sizable.
  const int playlist = skin.IndexOfBoxName("frmPlayList.frmPlayList");
  ASSERT_GE(playlist, 0);
  const auto* playlistBox = dynamic_cast<const TSkbZoDesktopForm*>(skin.Box(playlist));
  ASSERT_NE(playlistBox, nullptr);
  EXPECT_EQ(playlistBox->MainFill.FillStyle, fillColor);
  EXPECT_TRUE(playlistBox->Sizable);
  // The song information window: the same graphite, its lists stacked by
  // itself below its title band.
  const int info = skin.IndexOfBoxName("frmAudioFileInfoTag.frmAudioFileInfoTag");
  ASSERT_GE(info, 0);
  const auto* infoBox = dynamic_cast<const TSkbZovaFormAutoAdjust*>(skin.Box(info));
  ASSERT_NE(infoBox, nullptr);
  EXPECT_EQ(infoBox->MainFill.FillStyle, fillColor);
  EXPECT_EQ(infoBox->MainFill.BgColor, playlistBox->MainFill.BgColor);
  EXPECT_TRUE(infoBox->Sizable);
  EXPECT_EQ(infoBox->AutoAdjustControlType, 2);
  EXPECT_GE(infoBox->MarginTop, 26);  // below the system buttons
  // The debugging windows take the same graphite and stay sizable.
  for (const char* window : {"frmDebugConsole", "frmLogViewer"}) {
    SCOPED_TRACE(window);
    const int index = skin.IndexOfBoxName(std::string(window) + "." + window);
    ASSERT_GE(index, 0);
    const auto* box = dynamic_cast<const TSkbZoDesktopForm*>(skin.Box(index));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->MainFill.FillStyle, fillColor);
    EXPECT_EQ(box->MainFill.BgColor, playlistBox->MainFill.BgColor);
    EXPECT_TRUE(box->Sizable);
  }

  // Applied to the player window: its size and shape, its controls' looks.
  auto window = CreateDeskForm<TfrmSkinStandIn>("frmPlayer", skin);
  window->show();
  skin.RegisterForm(window.get());
  skin.ApplySkin(window.get());
  const QRegion shape = window->mask();
  EXPECT_FALSE(shape.isEmpty());
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(window->width() - 1, window->height() - 1)));
  EXPECT_TRUE(shape.contains(QPoint(window->width() / 2, 1)));
  EXPECT_TRUE(shape.contains(QPoint(1, window->height() / 2)));
  EXPECT_FALSE(window->IsSizable());
  EXPECT_TRUE(window->IsMovable());
  for (TZoButton* button : window->findChildren<TZoButton*>()) {
    SCOPED_TRACE(button->objectName().toStdString());
    const QImage normal = button->NormalPicture().Image();
    ASSERT_EQ(normal.size(), button->size());
    // Selected and pressed looks of their own, all different.
    const QImage selected = button->PictureSelected().Image();
    const QImage down = button->PictureDown().Image();
    EXPECT_NE(selected, normal);
    EXPECT_NE(down, normal);
    EXPECT_NE(down, selected);
    // The corners are the transparent colour (rounded), the middle is not.
    EXPECT_EQ(normal.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(normal.pixel(normal.width() / 2, normal.height() / 2) & 0xFFFFFF, 0xFF0000u);
  }
  const auto* volume = window->findChild<TQProgressBar*>("slbVolume");
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->Orientation(), TQProgressBar::poVertical);
  EXPECT_EQ(volume->Max(), 255);
  EXPECT_TRUE(window->findChild<TZoButton*>("btnLoop")->CheckButton());
}

TEST(DefaultSkin, AFirstRunSelectsItAndAnEmptySettingMeansNone) {
  test::TempDir dir;
  test::ScopedEnv home("ZOVA_HOME", dir.path().string());
  {
    TZoConfig config(dir / "zoConfig.ini");
    config.LoadAll();
    const std::string file = config.Player().DefaultSkinFile;
    EXPECT_EQ(fs::path(file).filename(), "Default.skn");
    EXPECT_EQ(FindSkinFormFile(file, config.Skin().FormEditor.DirSkinForm),
              fs::path(file));  // the shipped skin, found where the settings say
    EXPECT_TRUE(fs::exists(file));
  }
  test::WriteFile(dir / "zoConfig.ini", "[Player]\nDefaultSkinFile=\n");
  TZoConfig config(dir / "zoConfig.ini");
  config.LoadAll();
  EXPECT_EQ(config.Player().DefaultSkinFile, "");
  // Once the user has a skin folder of his own, the shipped skin is still
  // found, and skins are written to his folder.
  fs::create_directories(dir / "Skins" / "SkinForm");
  TZoConfig later(dir / "other.ini");
  later.LoadAll();
  const fs::path folder = later.Skin().FormEditor.DirSkinForm;
  EXPECT_EQ(folder, dir / "Skins" / "SkinForm");
  EXPECT_EQ(FindSkinFormFile("Default.skn", folder), Shipped());
  EXPECT_EQ(WritableSkinFolder(Shipped().parent_path()), dir / "Skins" / "SkinForm");
}

}  // namespace
}  // namespace zova
