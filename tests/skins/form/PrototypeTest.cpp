// The window prototypes without a display: creation hooks, system buttons,
// the desktop window box in its three background modes, the default look,
// keys and the self-arranging prototype.
#include <QPalette>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/controls/ZoButton.h"
#include "render/controls/ZoImage.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/form/Bevel.h"
#include "skins/form/DeskFormHost.h"
#include "skins/form/ProtoZovaFormAutoAdjust.h"
#include "skins/form/SkinForm.h"

namespace zova {
namespace {

// Five low bits set, one per system button, so every button is made; the five hints checked in the
// system-button test follow the same order.
constexpr TSystemButtons kAllButtons = 0x1F;

// Test window that writes each hook call into a caller-owned log, so tests can check which hooks
// ran, how often and in what order.
class RecordingForm : public TfrmProtoZovaForm {
 public:
  explicit RecordingForm(std::vector<std::string>& log, TSystemButtons buttons = kAllButtons)
      : log_(log), buttons_(buttons) {}
  // Runs first during creation; it both logs and chooses the buttons, so the buttons from the
  // constructor are in place before the window is laid out.
  void BeforeSystemButtons() override {
    log_.push_back("BeforeSystemButtons");
    SetSystemButtons(buttons_);
  }
  // Creation logs "OnUpdateSongList 3 0", that is action 3 with an empty id list.
  void OnUpdateSongList(int action, const std::vector<int>& ids) override {
    log_.push_back("OnUpdateSongList " + std::to_string(action) + " " + std::to_string(ids.size()));
  }
  void OnSelectSong() override { log_.push_back("OnSelectSong"); }
  void MenuButtonClick() override { log_.push_back("MenuButtonClick"); }
  // Returns true only for Space. The key test shows that a true answer stops the key there, while
  // Ctrl+P (key 80) is logged as "HandleShortcut 80 ctrl" and then reaches HandleKey.
  bool HandleShortcut(int key, Qt::KeyboardModifiers modifiers) override {
    log_.push_back("HandleShortcut " + std::to_string(key) +
                   (modifiers & Qt::ControlModifier ? " ctrl" : ""));
    return key == Qt::Key_Space;
  }
  // Declines every key, so a key that reaches it is only logged.
  bool HandleKey(int key, Qt::KeyboardModifiers) override {
    log_.push_back("HandleKey " + std::to_string(key));
    return false;
  }

 private:
  // A reference, so the vector must outlive the window; each test declares its log before the
  // window.
  std::vector<std::string>& log_;
  TSystemButtons buttons_;
};

// Desktop manager that counts close toggles and place changes, reports a fixed work area and hands
// out whatever pictures the test put in.
class RecordingHost : public TDeskFormHost {
 public:
  QRect area{0, 0, 1000, 700};
  std::vector<QImage> pictures;
  int toggles = 0, places = 0;
  // Only a move is adjusted: the top-left goes through StickToArea against the work area while the
  // size is kept, and a resize passes through unchanged.
  QRect AdjustBounds(TfrmProtoDeskForm&, const QRect& bounds, bool sizing, TSizingEdges) override {
    return sizing ? bounds
                  : QRect(StickToArea(area, bounds.topLeft(), bounds.size(), 6), bounds.size());
  }
  void FormPlaceChanged(TfrmProtoDeskForm&) override { ++places; }
  void ToggleForm(TfrmProtoDeskForm&) override { ++toggles; }
  QRect WorkArea(const TfrmProtoDeskForm&) const override { return area; }
  std::vector<QImage> SystemButtonPictures() const override { return pictures; }
};

// Installs a host for a scope.
struct Installed {
  // Installs the host globally for the guard's lifetime; the destructor clears it so later tests
  // start with no host.
  explicit Installed(TDeskFormHost& host) { TDeskFormHost::Install(&host); }
  ~Installed() { TDeskFormHost::Install(nullptr); }
};

// CreateDeskForm runs the three creation hooks; neither CompleteCreation nor show may run them
// again.
TEST(ProtoDeskForm, CreationRunsItsHooksOnceInOrder) {
  std::vector<std::string> log;
  auto form = CreateDeskForm<RecordingForm>(log);
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeSystemButtons", "OnUpdateSongList 3 0",
                                           "OnSelectSong"}));
  form->CompleteCreation();
  form->show();
  // Still three entries, so the second creation step did not repeat any hook.
  EXPECT_EQ(log.size(), 3u);
  // A window shown without the second step completes its creation then.
  std::vector<std::string> later;
  // Built directly instead of through CreateDeskForm, so its creation is left incomplete until
  // show.
  RecordingForm plain(later);
  EXPECT_FALSE(plain.CreationCompleted());
  plain.show();
  EXPECT_TRUE(plain.CreationCompleted());
  EXPECT_EQ(later.size(), 3u);
  // The registry knows the prototypes' box classes.
  EXPECT_EQ(SkinBoxClassForControl(&TfrmProtoZovaForm::staticMetaObject)->BoxClass,
            &TSkbZoDesktopForm::StaticClass());
  EXPECT_EQ(SkinBoxClassForControl(&TfrmProtoZovaFormAutoAdjust::staticMetaObject)->BoxClass,
            &TSkbZovaFormAutoAdjust::StaticClass());
}

TEST(ProtoDeskForm, SystemButtons) {
  RecordingHost host;
  Installed installed(host);
  std::vector<std::string> log;
  auto form = std::make_unique<RecordingForm>(log);
  form->resize(300, 120);
  form->CompleteCreation();
  form->show();  // a hidden window is laid out when it shows
  // Expected rectangles for all five buttons in a 300-pixel-wide window, indexed by button.
  const std::vector<QRect> places = SystemButtonPlaces(kAllButtons, 300);
  // Tooltips in button order: menu, close, maximize, minimize, auto size.
  const char* const hints[] = {"Menu", "Fermer", "Maximiser", "Minimiser", "Taille auto"};
  for (int i = 0; i < kSystemButtonCount; ++i) {
    TZoButton* button = form->SystemButton(static_cast<TSystemButton>(i));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName().toStdString(),
              SystemButtonInfo(static_cast<TSystemButton>(i)).name);
    EXPECT_EQ(button->geometry(), places[i]);
    EXPECT_EQ(button->toolTip().toStdString(), hints[i]);
    EXPECT_EQ(button->NormalPicture().TransparentColor(), 0x0000FFu);  // pure red
  }
  // Right-placed buttons follow the right edge.
  form->resize(400, 120);
  // After widening to 400, the close button sits 22 pixels from the new right edge, while the
  // left-placed menu button keeps x 6.
  EXPECT_EQ(form->SystemButton(sbClose)->x(), 378);
  EXPECT_EQ(form->SystemButton(sbMenu)->x(), 6);

  form->SystemButton(sbMenu)->DoClick();
  EXPECT_EQ(log.back(), "MenuButtonClick");
  form->SystemButton(sbClose)->DoClick();
  // With a host installed, close asks the host to toggle the window instead of hiding it.
  EXPECT_EQ(host.toggles, 1);
  // Maximize remembers this place; the second click restores 100, 50 with the 400 × 120 size set
  // by the earlier resize.
  form->move(100, 50);
  form->SystemButton(sbMaximize)->DoClick();
  EXPECT_EQ(form->geometry(), host.area);
  EXPECT_TRUE(form->IsMaximizedToArea());
  form->SystemButton(sbMaximize)->DoClick();
  EXPECT_EQ(form->geometry(), QRect(100, 50, 400, 120));

  // The desktop manager's pictures, when it has five.
  for (QRgb colour : {0x112233u, 0x445566u, 0x778899u, 0xAABBCCu, 0xDDEEFFu}) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    host.pictures.push_back(picture);
  }
  std::vector<std::string> other;
  auto dressed = CreateDeskForm<RecordingForm>(other);
  // The fourth picture lands on the minimize button; the mask drops the alpha byte of the pixel.
  EXPECT_EQ(dressed->SystemButton(sbMinimize)->NormalPicture().Image().pixel(7, 7) & 0xFFFFFF,
            0xAABBCCu);
  // The 16 × 16 picture ends up 14 × 14 on the button.
  EXPECT_EQ(dressed->SystemButton(sbMenu)->NormalPicture().Image().size(), QSize(14, 14));

  // Without a host the close button hides the window.
  TDeskFormHost::Install(nullptr);
  auto alone = CreateDeskForm<TfrmProtoZovaForm>();
  alone->show();
  alone->SystemButton(sbClose)->DoClick();
  EXPECT_FALSE(alone->isVisible());
  // A window with no host and no override of BeforeSystemButtons keeps only the close button.
  EXPECT_EQ(alone->SystemButtons(), SystemButtonBit(sbClose));
}

// Desktop window box of 200 × 100 with a border, one line colour and 30 × 20 rounded corners; mode
// picks how the background picture is used.
std::unique_ptr<TSkbZoDesktopForm> WindowBox(int mode) {
  auto box = std::make_unique<TSkbZoDesktopForm>();
  box->CtrlWidth = 200;
  box->CtrlHeight = 100;
  box->DrawBorder = true;
  box->NbLines = 1;
  box->TabColor = {RGBColor(20, 20, 20)};
  box->RoundBorderWidth = 30;
  box->RoundBorderHeight = 20;
  box->MainFill.BgColor = RGBColor(40, 90, 160);
  box->ImgBackgroundMode = static_cast<uint8_t>(mode);
  box->StayOnTop = true;
  box->Sizable = false;
  box->Movable = false;
  return box;
}

TEST(ProtoDeskForm, DesktopWindowBoxInItsThreeModes) {
  // Mode 0 shows a transparent picture and sets a rounded mask, mode 1 shows an opaque picture
  // without a mask, and mode 2 hides the picture but keeps the mask.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    auto form = CreateDeskForm<TfrmProtoZovaForm>();
    form->show();
    // Puts the default look in place first, so the box must remove the _bvRoundWindow bevel.
    form->OnInitWithNoSkin();
    ASSERT_TRUE(form->ApplySkinBox(*WindowBox(mode)));
    EXPECT_EQ(form->size(), QSize(200, 100));
    EXPECT_TRUE(form->StayOnTop());
    EXPECT_FALSE(form->IsSizable());
    EXPECT_FALSE(form->IsMovable());
    EXPECT_EQ(form->CornerEllipseWidth(), 30);
    EXPECT_EQ(form->findChild<TBevel*>("_bvRoundWindow"), nullptr);  // default look gone
    ASSERT_NE(form->SkinBoxCopy(), nullptr);
    TZoImage* picture = form->CtrlImgBg();
    EXPECT_EQ(picture->geometry(), form->rect());
    EXPECT_EQ(picture->PictureImage().size(), QSize(200, 100));
    EXPECT_EQ(picture->isVisibleTo(form.get()), mode != 2);
    EXPECT_EQ(picture->Transparent(), mode != 1);
    const QRegion mask = form->mask();
    if (mode == 1) {
      EXPECT_TRUE(mask.isEmpty());
    } else {
      // Rounded corners are outside the region, the middle inside.
      EXPECT_FALSE(mask.contains(QPoint(1, 1)));
      // This point falls in the bottom-right 30 × 20 corner, outside the rounded region.
      EXPECT_FALSE(mask.contains(QPoint(198, 98)));
      EXPECT_TRUE(mask.contains(QPoint(100, 50)));
      EXPECT_TRUE(mask.contains(QPoint(100, 2)));
      // Every resize draws the skin again at the new size.
      form->resize(300, 150);
      EXPECT_EQ(picture->PictureImage().size(), QSize(300, 150));
      EXPECT_TRUE(form->mask().contains(QPoint(250, 120)));
      // At 300 × 150, the point (298, 148) is now the cut-off corner.
      EXPECT_FALSE(form->mask().contains(QPoint(298, 148)));
    }
  }
  // A plain colour without border: the window takes the colour, no picture,
  // no region, no copy of the box.
  auto form = CreateDeskForm<TfrmProtoZovaForm>();
  auto box = WindowBox(0);
  box->DrawBorder = false;
  box->FormBorderType = 1;
  // Applies a full box first, so the checks below show that the plain box clears the picture, mask
  // and copy left behind.
  form->ApplySkinBox(*WindowBox(0));
  ASSERT_TRUE(form->ApplySkinBox(*box));
  EXPECT_EQ(form->SkinBoxCopy(), nullptr);
  EXPECT_TRUE(form->mask().isEmpty());
  EXPECT_FALSE(form->CtrlImgBg()->isVisibleTo(form.get()));
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(40, 90, 160));
  EXPECT_EQ(form->BorderType(), 1);
  // Border type 1 keeps the system frame, so the window is not made frameless.
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
  // Other boxes are left to their own ApplyTo.
  EXPECT_FALSE(form->ApplySkinBox(TSkinBox()));
}

TEST(ProtoZovaForm, DefaultLookAndControlsFollowingTheWindow) {
  auto form = CreateDeskForm<TfrmProtoZovaForm>();
  form->setObjectName("frmTest");
  form->resize(240, 120);
  form->show();
  // Made after show but before the default look, and named so that the box "frmTest.btnCorner"
  // matches it.
  auto* corner = new TZoButton(form.get());
  corner->setObjectName("btnCorner");
  form->OnInitWithNoSkin();
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(199, 198, 141));  // DefaultColor
  auto* bevel = form->findChild<TBevel*>("_bvRoundWindow");
  ASSERT_NE(bevel, nullptr);
  EXPECT_EQ(bevel->geometry(), form->rect());
  EXPECT_FALSE(bevel->isEnabled());
  form->resize(260, 130);
  EXPECT_EQ(bevel->geometry(), form->rect());

  // A skin places the button anchored right and bottom; the window grows and
  // the button follows its corner.
  TSkinForm skin;
  skin.RegisterForm(form.get());
  auto window = WindowBox(0);
  // A window's own box is named window.window.
  window->Name = "frmTest.frmTest";
  window->Sizable = true;
  auto button = std::make_unique<TSkbZoButton>();
  button->Name = "frmTest.btnCorner";
  button->CtrlLeft = 170;
  button->CtrlTop = 70;
  button->CtrlWidth = 20;
  button->CtrlHeight = 20;
  button->AnchorHori = 1;
  button->AnchorVerti = 1;
  skin.AddBox(std::move(window));
  skin.AddBox(std::move(button));
  // The window box sets the size to 200 × 100 and places the button at 170, 70.
  skin.ApplySkin(form.get());
  EXPECT_EQ(form->findChild<TBevel*>("_bvRoundWindow"), nullptr);
  EXPECT_EQ(corner->geometry(), QRect(170, 70, 20, 20));
  // Growing from 200 × 100 to 250 × 130 adds 50 and 30, so the right- and bottom-anchored button
  // moves to 220, 100.
  form->resize(250, 130);
  EXPECT_EQ(corner->geometry(), QRect(220, 100, 20, 20));
}

TEST(ProtoDeskForm, KeysGoThroughTheDesktopManager) {
  std::vector<std::string> log;
  auto form = CreateDeskForm<RecordingForm>(log);
  // Drops the creation hooks' entries so that only key handling is compared.
  log.clear();
  // Space (32) is handled by the shortcut, so HandleKey is never asked.
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(log, std::vector<std::string>{"HandleShortcut 32"});
  log.clear();
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(log, (std::vector<std::string>{"HandleShortcut 80 ctrl", "HandleKey 80"}));
}

// Self-arranging window that counts its AutoAdjust calls and reports a content size the test can
// change.
class Arranging : public TfrmProtoZovaFormAutoAdjust {
 public:
  int adjusted = 0;
  QSize needed{600, 900};
  void AutoAdjust() override { ++adjusted; }
  QSize ContentSize() const override { return needed; }
};

TEST(ProtoZovaFormAutoAdjust, TakesItsBoxAndSizesItselfWithinTheArea) {
  RecordingHost host;
  Installed installed(host);
  auto form = CreateDeskForm<Arranging>();
  form->show();
  // Defaults in force before any box is applied.
  EXPECT_EQ(form->MarginLeft(), 20);
  EXPECT_EQ(form->Interspace(), 10);
  EXPECT_EQ(&form->SkinBoxClass(), &TSkbZovaFormAutoAdjust::StaticClass());
  TSkbZovaFormAutoAdjust box;
  box.CtrlWidth = 300;
  box.CtrlHeight = 200;
  box.MainFill.FillStyle = fillGradient;
  box.MarginLeft = 1;
  box.MarginRight = 2;
  box.MarginTop = 3;
  box.MarginBottom = 4;
  box.Interspace = 5;
  box.AutoAdjustControlType = 2;
  const int before = form->adjusted;
  ASSERT_TRUE(form->ApplySkinBox(box));
  EXPECT_GT(form->adjusted, before);
  EXPECT_EQ(form->AutoAdjustControlType(), 2);
  EXPECT_EQ(form->MarginBottom(), 4);
  EXPECT_EQ(form->Interspace(), 5);
  const int redrawn = form->adjusted;
  form->resize(320, 210);
  // Applying the box arranged the controls, and a later resize arranges them again.
  EXPECT_GT(form->adjusted, redrawn);  // every redraw arranges again
  // Auto-size: the content's size within the room left, at least 160 × 230.
  form->move(600, 100);
  form->AutosizeButtonClick();
  EXPECT_EQ(form->size(), QSize(400, 600));
  form->needed = QSize(50, 50);
  form->AutosizeButtonClick();
  EXPECT_EQ(form->size(), QSize(160, 230));
}

}  // namespace
}  // namespace zova
