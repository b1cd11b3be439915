// A skin editing session under X: the player window (made from the default
// skin) in the skin form editor, its play button dressed with a gradient
// and a new picture through the skin box editor, the skin saved over the
// user's default skin; then a fresh zova shows the button so (root
// screenshot). Screenshots of the form editor, of the box editor with each
// kind panel, and of the colour, gradient and information dialogs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "XWindows.h"
#include "common/AppPaths.h"
#include "editor/EditorKit.h"
#include "form/FormTestKit.h"
#include "render/controls/ZoButton.h"
#include "skins/box/SkbCheckbox.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbListView.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImage.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/editor/DlgGradient.h"
#include "skins/editor/DlgSkinFormEditor.h"
#include "skins/editor/DlgSkinFormInfo.h"
#include "skins/editor/FraEditSkbButton.h"
#include "skins/editor/FrmSkinBoxColors.h"
#include "skins/editor/FrmSkinBoxEditor.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinStandInForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

fs::path DefaultSkin() {
  return AppPaths::ShippedDataDir() / "Skins" / "SkinForm" / "Default.skn";
}

QImage Root() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Until the window is on screen with what it shows drawn.
void Settle(QWidget& w) {
  test::WaitFor([&] { return w.isVisible() && !w.visibleRegion().isEmpty(); }, 5000);
  for (int i = 0; i < 3; ++i) test::ProcessEvents();
}

// What a window shows on screen.
QImage Shot(QWidget& w) {
  Settle(w);
  return Root().copy(QRect(w.mapToGlobal(QPoint(0, 0)), w.size()));
}

// The new picture of the pressed button: magenta and yellow stripes.
QImage StripedPicture() {
  QImage image(32, 26, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, ((x + y) / 4) % 2 ? qRgb(230, 40, 200) : qRgb(250, 220, 30));
  return image;
}

bool Greenish(QRgb p) {
  return qGreen(p) > 120 && qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
}

TEST(SkinEditorSession, PlayButtonDressedSavedAndShownByAFreshPlayer) {
  ZOVA_REQUIRE_DISPLAY();
  for (const char* tool : {"xwininfo"})
    if (!test::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempDir dir;
  const fs::path home = dir / "home";
  const fs::path skins = home / "Skins" / "SkinForm";
  const fs::path pictures = dir / "Fonds";
  fs::create_directories(pictures);
  const fs::path picture = pictures / "play-pressed.png";
  ASSERT_TRUE(StripedPicture().save(QString::fromStdString(picture.string())));

  // The player window as the default skin makes it.
  TSkinForm skin;
  std::string error;
  ASSERT_TRUE(skin.LoadFromFile(DefaultSkin(), &error)) << error;
  auto player = CreateDeskForm<TfrmSkinStandIn>("frmPlayer", skin);
  player->setWindowTitle("Player");
  skin.RegisterForm(player.get());
  skin.ApplySkin();
  player->show();

  test::ScriptedPrompter asker;
  test::ScriptedFiles files;
  TDlgSkinFormEditor editor(asker, files);
  TSkinEditorSettings settings;
  settings.DirSkinForm = skins.string();
  settings.DirFillBmp = pictures.string();
  settings.BackgroundColor = 0x402810;  // a dark blue area
  editor.Start({player.get()}, DefaultSkin(), settings);
  editor.show();
  ASSERT_TRUE(test::WaitFor([&] { return editor.isVisible() && player->isVisible(); }, 5000));
  EXPECT_EQ(editor.windowTitle(), "Edition du skin [Default]");
  EXPECT_EQ(player->parentWidget() != nullptr, true);

  // The play button's row.
  QTreeWidget* list = editor.ComponentList();
  int row = -1;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == "btnPlaySong") row = i;
  ASSERT_GE(row, 0);
  editor.SelectRow(row);
  Settle(editor);
  test::SaveShot(Root(), "form-editor");

  // The box editor: a black-to-green gradient across the button for its
  // normal look, the striped picture when pressed.
  bool edited = false;
  QTimer::singleShot(0, &editor, [&] {
    TfrmSkinBoxEditor& box = editor.BoxEditor();
    test::WaitFor([&] { return box.isVisible(); }, 5000);
    auto* panel = qobject_cast<TfraEditSkbButton*>(box.Panel());
    if (!panel) {
      box.reject();
      return;
    }
    panel->SelectFillPage(TfraEditStandard::fpGradient);
    TGradientInfo g;
    g.ColorBegin = RGBColor(0, 40, 0);
    g.ColorEnd = RGBColor(40, 255, 60);
    g.Style = 10;  // linear, left to right
    panel->SetGradient(g);
    panel->Pages()->setCurrentIndex(2);
    test::ProcessEvents();
    test::SaveShot(Shot(box), "box-editor-play-gradient");
    panel->SelectState(2);
    edited = panel->LoadPicture(picture);
    test::ProcessEvents();
    test::SaveShot(Shot(box), "box-editor-play-pressed");
    box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(editor.EditSelectedBox());
  ASSERT_TRUE(edited);
  auto* play = player->findChild<TZoButton*>("btnPlaySong");
  ASSERT_NE(play, nullptr);
  const QImage look = play->Picture().Image();
  EXPECT_TRUE(Greenish(look.pixel(look.width() - 6, look.height() / 2)))
      << std::hex << look.pixel(look.width() - 6, look.height() / 2);
  EXPECT_EQ(play->PictureDownImage().pixel(10, 10), StripedPicture().pixel(10, 10));
  Settle(editor);
  test::SaveShot(Root(), "form-editor-dressed");

  // Saved over the user's default skin: the first save asks for the name.
  files.answers.push_back((skins / "Default.skn").string());
  asker.answers.push_back(TUserAsker::anYes);
  editor.findChild<QToolButton*>("tbtSaveSkinForm")->click();
  ASSERT_TRUE(fs::exists(skins / "Default.skn")) << (asker.shown.empty() ? "" : asker.shown[0]);
  EXPECT_EQ(editor.windowTitle(), "Edition du skin [Default]");
  const TDlgSkinFormEditor::TResult result = editor.Finish();
  EXPECT_EQ(result.SavedFile, skins / "Default.skn");
  editor.hide();
  EXPECT_EQ(player->parentWidget(), nullptr);
  // Only the fresh player's window is called "Player" from here on.
  player.reset();

  // A fresh player on that home takes the user's default skin.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("ZOVA_HOME", home.c_str(), 1);
    setenv("ZOVA_AUDIO_SINK", "null", 1);
    unsetenv("QT_QPA_PLATFORM");
    const std::string program = (test::BinDir() / "zova").string();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  QRect window;
  QImage root;
  const bool shown = test::WaitFor(
      [&] {
        window = test::FindXWindow("Player").Rect();
        if (window.isEmpty()) return false;
        root = Root();
        const QPoint inside = window.topLeft() + QPoint(86 + 32 - 7, 210 + 13);
        return Greenish(root.pixel(inside));
      },
      30000);
  test::SaveShot(root, "fresh-player");
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(shown) << "the fresh player does not show the green play button";
  // Its neighbours keep the default skin's graphite.
  const QRgb stop = root.pixel(window.topLeft() + QPoint(50 + 32 - 7, 210 + 13));
  EXPECT_FALSE(Greenish(stop));
}

// The box editor with each kind of panel, on boxes of the default skin and
// fresh ones.
TEST(SkinEditorSession, BoxEditorPanelsAndDialogs) {
  ZOVA_REQUIRE_DISPLAY();
  TSkinForm skin;
  ASSERT_TRUE(skin.LoadFromFile(DefaultSkin()));
  test::ScriptedPrompter asker;
  test::ScriptedFiles files;
  TSkinEditorSettings settings;
  struct TCase {
    std::string shot;
    std::unique_ptr<TSkinBoxBase> box;
  };
  std::vector<TCase> cases;
  auto fromSkin = [&](const char* name, const char* shot) {
    const int i = skin.IndexOfBoxName(name);
    ASSERT_GE(i, 0) << name;
    std::unique_ptr<TMetaSkinBox> copy = skin.Box(i)->Clone();
    cases.push_back(
        {shot, std::unique_ptr<TSkinBoxBase>(dynamic_cast<TSkinBoxBase*>(copy.release()))});
  };
  fromSkin("frmPlayer.frmPlayer", "desktop-form");
  fromSkin("frmPlayer.imgScreen", "image-gl");
  fromSkin("frmPlayer.slbVolume", "slidebar");
  fromSkin("frmPlayer.btnPlaySong", "button");
  auto fresh = [&](std::unique_ptr<TSkinBoxBase> box, const char* name, const char* shot, int w,
                   int h) {
    box->Name = name;
    auto* placed = dynamic_cast<TSkinBox*>(box.get());
    placed->CtrlWidth = w;
    placed->CtrlHeight = h;
    cases.push_back({shot, std::move(box)});
  };
  {
    auto image = std::make_unique<TSkbZoImage>();
    image->DrawBorder = true;
    image->RoundBorderWidth = image->RoundBorderHeight = 12;
    image->MainFill.FillStyle = fillGradient;
    fresh(std::move(image), "frmPlayer.imgLogo", "standard", 120, 60);
  }
  fresh(std::make_unique<TSkbZoForm>(), "frmAbout.frmAbout", "form", 300, 200);
  fresh(std::make_unique<TSkbZovaFormAutoAdjust>(), "frmAudioFileInfoTag.frmAudioFileInfoTag",
        "auto-adjust", 320, 240);
  fresh(std::make_unique<TSkbCheckbox>(), "frmOptions.cbxLoop", "vcl-checkbox", 160, 24);
  fresh(std::make_unique<TSkbListView>(), "frmPlayList.lsvSongList", "listview", 260, 140);
  fresh(std::make_unique<TSkbLabel>(), "frmPlayer.lblTitle", "label", 200, 30);
  for (TCase& c : cases) {
    SCOPED_TRACE(c.shot);
    TfrmSkinBoxEditor editor(settings, asker, files);
    editor.Prepare(*c.box, nullptr);
    ASSERT_NE(editor.Panel(), nullptr);
    editor.show();
    ASSERT_TRUE(test::WaitFor([&] { return editor.isVisible(); }, 5000));
    if (auto* standard = qobject_cast<TfraEditStandard*>(editor.Panel())) {
      // The kind's own page when it has one, else the fill.
      const int last = standard->Pages()->count() - 1;
      standard->Pages()->setCurrentIndex(last);
      if (last == 2) standard->FillPages()->setCurrentIndex(standard->FillPages()->currentIndex());
    }
    test::SaveShot(Shot(editor), "box-editor-" + c.shot);
  }

  TfrmSkinBoxColors colors;
  colors.SetColors({clBlack, RGBColor(40, 80, 160), RGBColor(90, 170, 220), clWhite, 0x2040A0});
  colors.Gradient(0, 3);
  colors.Select(2);
  colors.show();
  test::SaveShot(Shot(colors), "colors-dialog");
  TDlgGradient gradient;
  TGradientInfo g;
  g.ColorBegin = RGBColor(20, 30, 60);
  g.ColorEnd = RGBColor(90, 200, 240);
  g.Style = 1;
  gradient.SetGradient(g);
  gradient.show();
  test::SaveShot(Shot(gradient), "gradient-dialog");
  EXPECT_FALSE(gradient.PreviewPicture().isNull());
  TDlgSkinFormInfo info;
  info.Prepare(skin.Info, DefaultSkin());
  info.show();
  test::SaveShot(Shot(info), "info-dialog");
  EXPECT_EQ(info.windowTitle(), "Propriétés du Skin [Default]");
}

}  // namespace
}  // namespace zova
