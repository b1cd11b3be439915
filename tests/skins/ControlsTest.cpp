// Skin boxes on real widgets (offscreen platform): the registry's
// nearest-ancestor look-up, ApplyTo and ReadFrom on the skinned controls,
// the progress/slide bar and the standard controls, anchors.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "SkinTestKit.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/box/Anchors.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkbCheckbox.h"
#include "skins/box/SkbEdit.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbListView.h"
#include "skins/box/SkbPanel.h"
#include "skins/box/SkbSpeedButton.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkinBoxTarget.h"
#include "skins/box/SkinDrawCanvas.h"
#include "skins/box/SkinboxRegList.h"
#include "skins/box/ZoForm.h"

namespace zova {

// A window prototype of its own, as the skin form's module provides them.
class TTestDeskForm : public TZoForm, public TSkinBoxTarget {
  Q_OBJECT

 public:
  // Stores the name of the box it is handed, so the registry test can see that a desktop box
  // passed itself to this window; answering true reports the box as taken.
  bool ApplySkinBox(const TSkinBoxBase& box) override {
    applied = box.Name;
    return true;
  }
  // Stays empty until ApplySkinBox runs.
  std::string applied;
};

// Adds nothing to its parent. It checks that a subclass resolves through its nearest registered
// ancestor, and it gives a control class with no entry of its own for the duplicate registrations
// below.
class TTestDeskFormChild : public TTestDeskForm {
  Q_OBJECT
};

namespace {

using test::At;

// Answers the box class name of the registry entry for a control's meta-object, or "(none)" when
// no entry matches, so EXPECT_STREQ can compare both outcomes.
const char* BoxFor(const QMetaObject& control) {
  const TSkinboxReg* reg = SkinBoxClassForControl(&control);
  return reg ? reg->BoxClass->Name() : "(none)";
}

// Each control class resolves to the box class of its nearest registered ancestor. QWidget itself
// maps to TSkinBox, so any widget without a nearer entry falls back to the plain box.
TEST(SkinboxRegList, NearestRegisteredAncestorGivesTheBoxClass) {
  struct Case {
    const QMetaObject& control;
    const char* box;
  };
  const Case cases[] = {
      {QWidget::staticMetaObject, "TSkinBox"},
      {TZoImage::staticMetaObject, "TSkbZoImage"},
      {TZoButton::staticMetaObject, "TSkbZoButton"},
      {TZoImageGL::staticMetaObject, "TSkbZoImage"},
      {TZoScreenSong::staticMetaObject, "TSkbZoImageGL"},
      {TQProgressBar::staticMetaObject, "TSkbZoQSlidebar"},
      {TZoForm::staticMetaObject, "TSkbZoForm"},
      {QPushButton::staticMetaObject, "TSkbBitBtn"},
      {QToolButton::staticMetaObject, "TSkbSpeedButton"},
      {QTreeWidget::staticMetaObject, "TSkbListView"},
      {QTableWidget::staticMetaObject, "TSkbListView"},
      {QLabel::staticMetaObject, "TSkbLabel"},  // nearer than the panel (QFrame)
      {QCheckBox::staticMetaObject, "TSkbCheckbox"},
      {QLineEdit::staticMetaObject, "TSkbEdit"},
      {QTextBrowser::staticMetaObject, "TSkbRichEdit"},
      {QPlainTextEdit::staticMetaObject, "TSkbPanel"},  // a frame, not an edit box
      {QTimer::staticMetaObject, "(none)"},             // not a control
  };
  // Streaming the class name tells which case failed.
  for (const Case& c : cases) EXPECT_STREQ(BoxFor(c.control), c.box) << c.control.className();
  // The created box must start at its class defaults, shown by matching the text of a
  // default-constructed TSkbCheckbox.
  auto box = CreateSkinBoxForControl(&QCheckBox::staticMetaObject);
  ASSERT_TRUE(box);
  EXPECT_STREQ(box->ClassName(), "TSkbCheckbox");
  EXPECT_EQ(box->ToText(), TSkbCheckbox().ToText());
  // A class with no registered ancestor gives no box.
  EXPECT_FALSE(CreateSkinBoxForControl(&QTimer::staticMetaObject));
  // By name, without regard to case; the control class of exactly that box
  // class (the first registration of TSkbZoImage is TZoImage's).
  ASSERT_TRUE(SkinBoxClassByName("tskbzoqslidebar"));
  // The abstract base class is not reachable by name.
  EXPECT_FALSE(SkinBoxClassByName("TMetaSkinBox"));
  TSkbZoImage image;
  // TZoImageGL also resolves to TSkbZoImage, but the reverse look-up answers the control class of
  // the first registration, TZoImage.
  EXPECT_EQ(ControlClassForSkinBox(image), &TZoImage::staticMetaObject);
  EXPECT_EQ(ControlClassForSkinBox(TSkbZoForm()), &TZoForm::staticMetaObject);
  // Every entry can make its control for the editors.
  for (const TSkinboxReg& reg : TSkinboxRegList::Instance().Entries()) {
    // Entries without a control class, such as the desktop boxes before binding, have nothing to
    // build. Every other entry must build a widget, with no parent, that inherits its control
    // class.
    if (!reg.ControlClass) continue;
    ASSERT_TRUE(reg.CreateControl) << reg.Text;
    std::unique_ptr<QWidget> control(reg.CreateControl(nullptr));
    EXPECT_TRUE(control->metaObject()->inherits(reg.ControlClass)) << reg.Text;
  }
}

// The registry is reached through Instance(), so a binding or registration made here stays in
// place for later tests in the same run.
TEST(SkinboxRegList, PrototypesBindTheirClassesAndTiesGoToTheFirst) {
  // The desktop boxes load from files before any prototype is bound.
  ASSERT_TRUE(SkinBoxClassByName("TSkbZoDesktopForm"));
  ASSERT_TRUE(SkinBoxClassByName("TSkbZovaFormAutoAdjust"));
  // Before binding, the prototype resolves through its TZoForm ancestor.
  EXPECT_STREQ(BoxFor(TTestDeskForm::staticMetaObject), "TSkbZoForm");
  // The first binding of this pair succeeds; the repeat of the same pair answers false.
  ASSERT_TRUE(TSkinboxRegList::Instance().BindControlClass(TSkbZoDesktopForm::StaticClass(),
                                                           TTestDeskForm::staticMetaObject));
  EXPECT_FALSE(TSkinboxRegList::Instance().BindControlClass(TSkbZoDesktopForm::StaticClass(),
                                                            TTestDeskForm::staticMetaObject));
  // After binding, both the prototype and its subclass resolve to the desktop box.
  EXPECT_STREQ(BoxFor(TTestDeskForm::staticMetaObject), "TSkbZoDesktopForm");
  EXPECT_STREQ(BoxFor(TTestDeskFormChild::staticMetaObject), "TSkbZoDesktopForm");
  // Two entries for the same control class: the first registered wins.
  RegisterSkinBoxClass(TSkbLabel::StaticClass(), TTestDeskFormChild::staticMetaObject);
  RegisterSkinBoxClass(TSkbPanel::StaticClass(), TTestDeskFormChild::staticMetaObject);
  EXPECT_STREQ(BoxFor(TTestDeskFormChild::staticMetaObject), "TSkbLabel");
  // Only control boxes can be registered.
  EXPECT_FALSE(RegisterSkinBoxClass(TMetaSkinBoxFill::StaticClass(), QWidget::staticMetaObject));
  // A desktop box hands itself to the window that takes it.
  TTestDeskForm window;
  // Its name is handed over through ApplySkinBox, not used for placement.
  TSkbZoDesktopForm box;
  box.Name = "frmTest.frmTest";
  // The window receives the box through its TSkinBoxTarget side.
  box.ApplyTo(&window);
  EXPECT_EQ(window.applied, "frmTest.frmTest");
}

// Anchor codes per axis, as traced below: 0 is the near edge (left or top), 1 the far edge (right
// or bottom), 2 both edges, and 3 keeps the control's own anchors.
TEST(SkinBoxApply, PlaceAnchorsAndVisibility) {
  QWidget parent;
  QLabel label(&parent);
  SetAnchors(&label, akRight | akBottom);
  TSkbLabel box;
  box.CtrlLeft = 7;
  box.CtrlTop = 9;
  box.CtrlWidth = 50;
  box.CtrlHeight = 20;
  // The label starts at akRight|akBottom. Code 3 keeps akRight, and code 0 swaps akBottom for
  // akTop, giving akRight|akTop.
  box.AnchorHori = 3;  // keeps the control's own horizontal anchors
  box.AnchorVerti = 0;
  box.Visible = false;
  box.ApplyTo(&label);
  EXPECT_EQ(label.geometry(), QRect(7, 9, 50, 20));
  EXPECT_EQ(GetAnchors(&label), akRight | akTop);
  EXPECT_TRUE(label.isHidden());
  // Code 2 gives akLeft|akRight; code 1 gives akBottom.
  box.AnchorHori = 2;
  box.AnchorVerti = 1;
  box.Visible = true;
  box.ApplyTo(&label);
  EXPECT_EQ(GetAnchors(&label), akLeft | akRight | akBottom);
  EXPECT_FALSE(label.isHidden());
  // ReadFrom gives the codes back (no anchor on an axis: 3).
  SetAnchors(&label, akLeft);
  TSkinBox read;
  // An akLeft-only control reads back as horizontal 0, and as vertical 3 because it has no
  // vertical anchor.
  read.ReadFrom(&label);
  EXPECT_EQ(read.CtrlLeft, 7);
  EXPECT_EQ(read.CtrlWidth, 50);
  EXPECT_EQ(read.AnchorHori, 0);
  EXPECT_EQ(read.AnchorVerti, 3);
  EXPECT_TRUE(read.Visible);
  // Anchored children follow their parent.
  parent.resize(200, 100);
  QWidget right(&parent), both(&parent), free(&parent);
  right.setGeometry(150, 10, 20, 10);
  both.setGeometry(10, 10, 180, 80);
  free.setGeometry(90, 45, 20, 10);
  SetAnchors(&right, akRight | akTop);
  SetAnchors(&both, akLeft | akTop | akRight | akBottom);
  SetAnchors(&free, 0);
  parent.resize(300, 150);
  // Needs the size from before the resize, because each child moves by the growth. Growth is +100
  // wide and +50 high: the right-anchored child shifts x from 150 to 250, the fully anchored one
  // grows to 280×130, and the unanchored one moves by half the growth, from (90,45) to (140,70),
  // keeping its centre.
  ReanchorChildren(&parent, QSize(200, 100));
  EXPECT_EQ(right.geometry(), QRect(250, 10, 20, 10));
  EXPECT_EQ(both.geometry(), QRect(10, 10, 280, 130));
  EXPECT_EQ(free.geometry(), QRect(140, 70, 20, 10));
}

// Colours are TColor values with red in the low byte. So BgColor 0x203040 appears as
// QColor(0x40,0x30,0x20), and font colour 0x0000FF appears as pure red.
TEST(SkinBoxApply, StandardControlsTakeColourFontAndOptions) {
  TSkbLabel box;
  box.BgColor = 0x203040;
  box.Font = {"Liberation Sans", 12, fsBold | fsItalic, 0x0000FF};
  box.Alignment = TSkbLabel::taCenter;
  box.Layout = TSkbLabel::tlBottom;
  QLabel label;
  box.ApplyTo(&label);
  EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0x40, 0x30, 0x20));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // 12 points × 96 / 72 = 16 pixels.
  EXPECT_EQ(label.font().pixelSize(), 16);  // 12 points at 96 dots per inch
  EXPECT_TRUE(label.font().bold());
  EXPECT_TRUE(label.font().italic());
  EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignBottom);
  EXPECT_TRUE(label.autoFillBackground());
  // A transparent label stops filling its background, so the parent shows through.
  box.Transparent = true;
  box.ApplyTo(&label);
  EXPECT_FALSE(label.autoFillBackground());

  TSkbListView list;
  list.BgColor = clBtnFace;  // system colours resolve through the fixed table
  list.ShowHeader = true;
  list.ShowGrid = true;
  list.BorderStyle = TSkbListView::bsNone;
  list.BorderWidth = 3;
  QTableWidget table(2, 2);
  // With the vertical header hidden, the viewport's left offset comes only from the frame and the
  // border width.
  table.verticalHeader()->hide();
  list.ApplyTo(&table);
  // clBtnFace resolves to 212, 208, 200.
  EXPECT_EQ(table.palette().color(QPalette::Base), QColor(212, 208, 200));
  EXPECT_TRUE(table.showGrid());
  EXPECT_FALSE(table.horizontalHeader()->isHidden());
  EXPECT_EQ(table.frameShape(), QFrame::NoFrame);
  table.resize(200, 100);
  table.show();
  test::ProcessEvents();
  EXPECT_GE(table.viewport()->geometry().left(), 3);  // no frame, 3 pixels inside
  QTreeWidget tree;
  list.ShowHeader = false;
  list.ApplyTo(&tree);
  EXPECT_TRUE(tree.isHeaderHidden());
  // QTreeWidget has no grid option of its own; the grid choice is read back through the property
  // system under that name.
  EXPECT_TRUE(tree.property("showGrid").toBool());

  TSkbEdit edit;
  edit.BgColor = 0x00FFFF;
  QLineEdit line;
  edit.ApplyTo(&line);
  // 0x00FFFF has red and green in its low two bytes, hence yellow.
  EXPECT_EQ(line.palette().color(QPalette::Base), QColor(255, 255, 0));
}

// The glyph is the box size less two pixels on each axis: 24×20 gives 22×18.
TEST(SkinBoxApply, SpeedButtonGlyphIsTheBoxTwoPixelsSmaller) {
  TSkbSpeedButton box;
  box.CtrlWidth = 24;
  box.CtrlHeight = 20;
  box.MainFill.BgColor = 0x00FF00;
  box.DrawBorder = true;
  box.NbLines = 1;
  box.TabColor = {0x000000};
  QToolButton button;
  box.ApplyTo(&button);
  EXPECT_EQ(button.iconSize(), QSize(22, 18));
  const QImage glyph = button.icon().pixmap(QSize(22, 18)).toImage();
  ASSERT_EQ(glyph.size(), QSize(22, 18));
  EXPECT_EQ(qAlpha(glyph.pixel(0, 0)), 0);  // T: see-through
  EXPECT_EQ(glyph.pixel(1, 5), qRgb(0, 0, 0));
  EXPECT_EQ(glyph.pixel(11, 9), qRgb(0, 255, 0));
}

// Placement, transparent colour and picture all go onto the control. The shown picture must equal
// the box's normal-state rendering at the control size.
TEST(SkinBoxApply, PictureControlsShowTheBoxAndGiveItBack) {
  QWidget parent;
  parent.resize(60, 40);
  TZoImage image(&parent);
  TSkbZoImage box;
  box.CtrlLeft = 5;
  box.CtrlTop = 6;
  box.CtrlWidth = 30;
  box.CtrlHeight = 20;
  box.TransparentColor = 0xFF00FF;
  box.DrawBorder = true;
  box.NbLines = 2;
  box.TabColor = {0x000080, 0x008000};
  box.MainFill.BgColor = 0x800000;
  box.ApplyTo(&image);
  EXPECT_EQ(image.geometry(), QRect(5, 6, 30, 20));
  EXPECT_EQ(image.TransparentColor(), 0xFF00FFu);
  const QImage shown = image.PictureImage();
  ASSERT_EQ(shown.size(), QSize(30, 20));
  EXPECT_EQ(shown, box.RenderState(sbsNormal, 30, 20).convertToFormat(shown.format()));
  // The corner pixel holds the transparent colour and the centre the main fill colour.
  EXPECT_EQ(At(shown, 0, 0), 0xFF00FFu);
  EXPECT_EQ(At(shown, 15, 10), 0x800000u);

  // ReadFrom takes the place, the transparent colour and the picture.
  TSkbZoImage read;
  // Set before ReadFrom, so the picture taken from the control is stored as png.
  read.MainFill.PictureFormat = "png";
  read.ReadFrom(&image);
  EXPECT_EQ(read.CtrlWidth, 30);
  EXPECT_EQ(read.TransparentColor, 0xFF00FFu);
  EXPECT_EQ(read.MainFill.FillStyle, fillPicture);
  ASSERT_TRUE(read.MainFill.Picture);
  EXPECT_STREQ(read.MainFill.Picture->FormatName(), "png");
  EXPECT_EQ(read.MainFill.PictureKey.size(), 32u);
  // ... which round-trips through the text form.
  TSkbZoImage again;
  again.LoadFromStrings(test::Lines(read.ToText()));
  ASSERT_TRUE(again.MainFill.Picture);
  EXPECT_EQ(again.MainFill.Picture->Image().convertToFormat(QImage::Format_RGB32),
            shown.convertToFormat(QImage::Format_RGB32));
  // No caption set gives an empty string, as does a null control.
  EXPECT_EQ(box.GetControlCaption(&image), QString());
  image.SetCaption(QStringLiteral("Pochette"));
  EXPECT_EQ(box.GetControlCaption(&image), QStringLiteral("Pochette"));
  EXPECT_EQ(box.GetControlCaption(nullptr), QString());
}

// The box keeps the default TransparentColor of 255, which is 0x0000FF, so the state pictures
// carry that key colour. CheckedFill keeps its default style 3, which removes the checked picture
// given to the button beforehand.
TEST(SkinBoxApply, ButtonStatesGetTheirPicturesOrNone) {
  TZoButton button;
  TSkbZoButton box;
  box.CtrlWidth = 16;
  box.CtrlHeight = 12;
  box.MainFill.BgColor = 0x0000FF;
  box.SelectFill.FillStyle = fillColor;
  box.SelectFill.BgColor = 0x00FF00;
  box.DownFill.FillStyle = fillGradient;
  button.SetPictureChecked(TZoPicture(QImage(16, 12, QImage::Format_RGB32)));
  box.ApplyTo(&button);
  EXPECT_EQ(At(button.NormalPicture().Image(), 8, 6), 0x0000FFu);
  EXPECT_EQ(At(button.PictureSelected().Image(), 8, 6), 0x00FF00u);
  EXPECT_TRUE(button.PictureDown().HasGraphic());
  EXPECT_FALSE(button.PictureChecked().HasGraphic());  // style 3 removes it
  EXPECT_EQ(button.PictureSelected().TransparentColor(), 0x0000FFu);
}

TEST(SkinBoxApply, ScreenGetsThePictureRendererAndTheSettings) {
  TSkbZoImageGL box;
  box.DrawBorder = true;
  box.LineWidth = 2;
  box.NbLines = 2;
  box.TabColor = {clBtnFace, 0x112233};
  box.MainFill.BgColor = 0x445566;
  box.PanelFill = cl3DDkShadow;
  box.PanelTransp = 0.5;
  box.FntBig = {"Liberation Serif", 12, fsItalic, 0};
  box.MeterRight = cl3DDkShadow;
  box.MeterLine = 0x8899AA;
  // System colours resolve through the fixed table: clBtnFace to (212,208,200) and cl3DDkShadow to
  // (64,64,64).
  const TGLRSkin skin = box.ToRenderSkin();
  EXPECT_EQ(skin.borderWidth, 2);
  EXPECT_EQ(skin.borderCount, 2);
  EXPECT_EQ(skin.borderColors, (std::vector<uint32_t>{RGBColor(212, 208, 200), 0x112233}));
  EXPECT_EQ(skin.backgroundColor, 0x445566u);
  EXPECT_EQ(skin.panelFillColor, RGBColor(64, 64, 64));
  EXPECT_EQ(skin.panelOpacity, 0.5);
  EXPECT_EQ(skin.bigFont.name, "Liberation Serif");
  EXPECT_EQ(skin.bigFont.style, TGLRFont::kItalic);
  // The level meter's colours (red, blue and green unless the box says).
  EXPECT_EQ(skin.meterLeftColor, 0x0000FFu);
  // meterLeftColor keeps the box default of 255, i.e. 0x0000FF, because this box never sets it.
  EXPECT_EQ(skin.meterRightColor, RGBColor(64, 64, 64));
  EXPECT_EQ(skin.meterLineColor, 0x8899AAu);
  // Without a border the renderer gets no border lines. With a gradient fill there is no single
  // background colour, so 0 is passed.
  box.DrawBorder = false;
  box.MainFill.FillStyle = fillGradient;
  EXPECT_EQ(box.ToRenderSkin().borderCount, 0);
  EXPECT_EQ(box.ToRenderSkin().backgroundColor, 0u);
}

// Orientation 1 makes the bar vertical. The border makes it shaped, using the first line colour.
// The box's transparent colour becomes the bar background. BarStyle maps as in the sheet loop
// below: style 2 gives the cylinder kind with look 1.
TEST(SkinBoxApply, SlideBarTakesTheBoxOptions) {
  TQProgressBar bar;
  TSkbZoQSlidebar box;
  box.CtrlWidth = 100;
  box.CtrlHeight = 10;
  box.TransparentColor = 0x00FFFF;
  box.DrawBorder = true;
  box.TabColor = {0x000080};
  box.MainFill.FillStyle = fillGradient;
  box.MainFill.Gradient.ColorBegin = 0x0000FF;
  box.MainFill.Gradient.ColorEnd = 0xFF0000;
  box.Orientation = 1;
  box.BlockSize = 4;
  box.SpaceSize = 1;
  box.DrawInactivePos = true;
  box.ReverseColorIPos = true;
  box.InactivePosColor = 0x101010;
  box.BarStyle = 2;
  box.ApplyTo(&bar);
  EXPECT_EQ(bar.Orientation(), TQProgressBar::poVertical);
  EXPECT_TRUE(bar.Shaped());
  EXPECT_EQ(bar.ShapeColor(), 0x000080u);
  EXPECT_TRUE(bar.RoundCorner());  // both corner sizes 0
  EXPECT_EQ(bar.BackgroundColor(), 0x00FFFFu);
  EXPECT_EQ(bar.StartColor(), 0x0000FFu);
  EXPECT_EQ(bar.FinalColor(), 0xFF0000u);
  EXPECT_EQ(bar.BlockSize(), 4);
  EXPECT_EQ(bar.SpaceSize(), 1);
  EXPECT_TRUE(bar.ShowInactivePos());
  EXPECT_TRUE(bar.InvertInactPos());
  EXPECT_EQ(bar.InactivePosColor(), 0x101010u);
  EXPECT_EQ(bar.BarKind(), TQProgressBar::bkCylinder);
  EXPECT_EQ(bar.BarLook(), 1);
  // Any non-zero corner size turns rounding off. A plain colour fill sets start and final to that
  // one colour.
  box.RoundBorderWidth = 4;
  box.MainFill.FillStyle = fillColor;
  box.MainFill.BgColor = 0x00AA00;
  box.BarStyle = 7;  // unknown: kind and look stay
  box.ApplyTo(&bar);
  EXPECT_FALSE(bar.RoundCorner());
  EXPECT_EQ(bar.StartColor(), 0x00AA00u);
  EXPECT_EQ(bar.FinalColor(), 0x00AA00u);
  EXPECT_EQ(bar.BarKind(), TQProgressBar::bkCylinder);
}

// 42 pixels wide and unshaped: half of 0..100 fills 21 pixels, columns 0 to 20.
TEST(QProgressBarControl, DrawsReachedPositionsBlocksAndInactivePositions) {
  TQProgressBar bar;
  bar.resize(42, 10);
  bar.SetShaped(false);
  bar.SetBackgroundColor(0xFFFFFF);
  bar.SetBarColor(0x0000FF);
  bar.SetRange(0, 100);
  bar.SetPosition(50);
  QImage image = bar.Render();
  EXPECT_EQ(At(image, 0, 5), 0x0000FFu);
  EXPECT_EQ(At(image, 20, 5), 0x0000FFu);
  EXPECT_EQ(At(image, 21, 5), 0xFFFFFFu);
  // Blocks of 4 with spaces of 2; inactive blocks in their colour.
  bar.SetBlockSize(4);
  bar.SetSpaceSize(2);
  bar.SetShowInactivePos(true);
  bar.SetInactivePosColor(0x808080);
  image = bar.Render();
  EXPECT_EQ(At(image, 3, 5), 0x0000FFu);
  EXPECT_EQ(At(image, 4, 5), 0xFFFFFFu);  // a space
  EXPECT_EQ(At(image, 18, 5), 0x0000FFu);
  EXPECT_EQ(At(image, 24, 5), 0x808080u);
  // Reached and unreached positions swap colours.
  bar.SetInvertInactPos(true);  // the other way round
  image = bar.Render();
  EXPECT_EQ(At(image, 0, 5), 0x808080u);
  EXPECT_EQ(At(image, 24, 5), 0x0000FFu);
  // Vertical bars grow upwards; a gradient runs from start to final colour.
  TQProgressBar vertical;
  vertical.resize(6, 50);
  // Growth starts at the bottom, so the start colour sits near row 48 and the final colour near
  // row 1, just inside the outline.
  vertical.SetShaped(true);
  vertical.SetShapeColor(0x000000);
  vertical.SetOrientation(TQProgressBar::poVertical);
  vertical.SetStartColor(0x0000FF);
  vertical.SetFinalColor(0xFF0000);
  vertical.SetPosition(100);
  image = vertical.Render();
  EXPECT_EQ(At(image, 3, 0), 0u);         // outline
  EXPECT_EQ(At(image, 0, 0), 0xFFFFFFu);  // rounded corner
  EXPECT_EQ(At(image, 3, 48), 0x0000FFu);
  EXPECT_EQ(At(image, 3, 1), 0xFF0000u);
  // Three looks stacked 19 pixels apart and saved at three times size to be inspected by eye;
  // nothing is asserted on the sheet.
  QImage sheet(200, 60, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  TBitmapCanvas canvas(sheet);
  int y = 2;
  for (int style = 0; style < 3; ++style) {
    TQProgressBar look;
    look.resize(180, 16);
    look.SetStartColor(0x602000);
    look.SetFinalColor(0xFFC040);
    look.SetBlockSize(style == 0 ? 0 : 6);
    look.SetSpaceSize(2);
    look.SetShowInactivePos(true);
    look.SetInactivePosColor(0x504840);
    look.SetBarKind(style == 0 ? TQProgressBar::bkFlat : TQProgressBar::bkCylinder);
    // Style 0 passes look -1 together with the flat kind; the other two pass 0 and 1 with the
    // cylinder kind.
    look.SetBarLook(style - 1);
    look.SetPosition(65);
    canvas.Draw(10, y, look.Render());
    y += 19;
  }
  test::SaveShot(sheet.scaled(sheet.size() * 3), "slide-bars-x3");
}

// Only the window size and a corner pixel are checked; the saved image is for looking at.
TEST(SkinBoxApply, DressedControlsForReview) {
  // A small window of standard controls and skinned controls dressed by
  // boxes, as a skin author sees them.
  TZoForm window;
  TSkbZoForm form;
  form.CtrlWidth = 320;
  form.CtrlHeight = 200;
  form.WinColor = 0x503020;
  form.ApplyTo(&window);
  auto place = [](TSkinBox& box, int x, int y, int w, int h) {
    box.CtrlLeft = x;
    box.CtrlTop = y;
    box.CtrlWidth = w;
    box.CtrlHeight = h;
  };
  auto* label = new QLabel(QStringLiteral("Morceau 2/12 : Été à Montréal"), &window);
  TSkbLabel labelBox;
  place(labelBox, 10, 10, 300, 20);
  labelBox.Transparent = true;
  labelBox.Font = {"Arial", 10, fsBold, 0xF0E0D0};
  labelBox.ApplyTo(label);
  auto* list = new QTreeWidget(&window);
  list->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Title")});
  list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("01"), QStringLiteral("Le Café")}));
  list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("02"), QStringLiteral("La Forêt")}));
  TSkbListView listBox;
  place(listBox, 10, 36, 200, 80);
  listBox.BgColor = 0x281810;
  listBox.Font = {"Arial", 8, 0, 0xC0E0FF};
  listBox.ShowHeader = true;
  listBox.ShowGrid = true;
  listBox.FlatScrollBar = true;
  listBox.ApplyTo(list);
  auto* check = new QCheckBox(QStringLiteral("Boucle"), &window);
  TSkbCheckbox checkBox;
  place(checkBox, 220, 36, 90, 20);
  checkBox.BgColor = 0x503020;
  checkBox.Font = {"Arial", 8, 0, 0xFFFFFF};
  checkBox.ApplyTo(check);
  auto* edit = new QLineEdit(QStringLiteral("http://radio"), &window);
  TSkbEdit editBox;
  place(editBox, 220, 62, 90, 22);
  editBox.BgColor = 0xE0F0FF;
  editBox.ApplyTo(edit);
  auto* button = new TZoButton(&window);
  TSkbZoButton buttonBox;
  place(buttonBox, 220, 90, 90, 26);
  buttonBox.TransparentColor = 0xFF00FF;
  buttonBox.DrawBorder = true;
  buttonBox.RoundBorderWidth = 12;
  buttonBox.RoundBorderHeight = 12;
  buttonBox.MainFill.FillStyle = fillGradient;
  buttonBox.MainFill.Gradient = {0x402010, 0x80C0F0, false, 50, 0, 11, false, 320, 256};
  buttonBox.ApplyTo(button);
  auto* bar = new TQProgressBar(&window);
  TSkbZoQSlidebar barBox;
  place(barBox, 10, 130, 300, 14);
  barBox.TransparentColor = 0x281810;
  barBox.DrawBorder = true;
  barBox.TabColor = {0x80A0C0};
  barBox.MainFill.FillStyle = fillGradient;
  barBox.MainFill.Gradient.ColorBegin = 0x804000;
  barBox.MainFill.Gradient.ColorEnd = 0x40C0FF;
  barBox.BlockSize = 5;
  barBox.SpaceSize = 1;
  barBox.DrawInactivePos = true;
  barBox.InactivePosColor = 0x403020;
  barBox.BarStyle = 1;
  barBox.ApplyTo(bar);
  bar->SetPosition(70);
  // The same slide-bar box is reused: only its place, style and block size change, and every other
  // setting carries over from the first bar.
  auto* volume = new TQProgressBar(&window);
  place(barBox, 10, 152, 300, 14);
  barBox.BarStyle = 2;
  barBox.BlockSize = 0;
  barBox.ApplyTo(volume);
  volume->SetPosition(40);
  window.show();
  test::ProcessEvents();
  const QImage shot = window.grab().toImage();
  test::SaveShot(shot.scaled(shot.size() * 2), "dressed-controls-x2");
  EXPECT_EQ(shot.size(), QSize(320, 200));
  // 0x503020 is the WinColor set on the form box.
  EXPECT_EQ(At(shot, 315, 195), 0x503020u);  // the window's colour
}

// The range 0..255 maps onto the 100 inner pixels: a press near the middle (x 51) gives 129, a
// drag past the right end clamps to 255, and the release at x 0 gives 0.
TEST(QProgressBarControl, TheMouseSlidesIt) {
  TQProgressBar bar;
  bar.resize(102, 10);  // 100 pixels inside the outline
  bar.SetRange(0, 255);
  bar.show();
  QSignalSpy changing(&bar, &TQProgressBar::PositionChanging);
  QSignalSpy finished(&bar, &TQProgressBar::SlideFinished);
  QSignalSpy doubled(&bar, &TQProgressBar::DblClick);
  QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(51, 5));
  EXPECT_TRUE(bar.IsDragging());
  EXPECT_EQ(bar.Position(), 129);
  QTest::mouseMove(&bar, QPoint(200, 5));
  EXPECT_EQ(bar.Position(), 255);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(0, 5));
  EXPECT_FALSE(bar.IsDragging());
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_GE(changing.count(), 2);
  ASSERT_EQ(finished.count(), 1);
  // SlideFinished carries the final position.
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
  QTest::mouseDClick(&bar, Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(doubled.count(), 1);
  // With sliding turned off, a press starts no drag.
  bar.SetSliding(false);
  QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(90, 5));
  EXPECT_FALSE(bar.IsDragging());
}

// ApplyTo sizes the window but leaves its position, even though CtrlLeft is 3. The mask is the
// union of the region rectangles: (5,60) falls left of the second rectangle, which starts at x 10.
// An AlphaBlendValue of 102 gives 102/255 = 0.4 opacity.
TEST(SkinBoxApply, WindowsTakeSizeRegionOpacityAndColour) {
  TZoForm window;
  window.move(100, 100);
  TSkbZoForm box;
  box.CtrlLeft = 3;
  box.CtrlWidth = 120;
  box.CtrlHeight = 80;
  box.Region = {{0, 0, 120, 40}, {10, 40, 110, 80}};
  box.RegionInUse = true;
  box.AlphaBlend = true;
  box.AlphaBlendValue = 102;
  box.WinColor = 0x336699;
  box.ApplyTo(&window);
  EXPECT_EQ(window.size(), QSize(120, 80));
  EXPECT_EQ(window.pos(), QPoint(100, 100));  // the position stays
  EXPECT_TRUE(window.mask().contains(QPoint(5, 5)));
  EXPECT_FALSE(window.mask().contains(QPoint(5, 60)));
  EXPECT_NEAR(window.windowOpacity(), 0.4, 0.01);
  // 0x336699 has red in its low byte, so it shows as 0x99, 0x66, 0x33.
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  // Turning both options off clears the mask and restores full opacity.
  box.RegionInUse = false;
  box.AlphaBlend = false;
  box.ApplyTo(&window);
  EXPECT_TRUE(window.mask().isEmpty());
  EXPECT_EQ(window.windowOpacity(), 1.0);
  window.setWindowTitle(QStringLiteral("Player"));
  EXPECT_EQ(box.GetControlCaption(&window), QStringLiteral("Player"));
}

}  // namespace
}  // namespace zova

#include "ControlsTest.moc"
