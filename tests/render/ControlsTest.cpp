// The skinned picture and button controls on real widgets (offscreen
// platform): transparency, the button's looks, check buttons, the drop-down
// menu, published properties and the control kind names.
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMetaProperty>
#include <QPainter>
#include <QProgressBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "render/controls/ControlKind.h"
#include "render/controls/ZoButton.h"
#include "render/controls/ZoImage.h"
#include "render/controls/ZoImageGL.h"
#include "render/controls/ZoScreenSong.h"

namespace zova {
namespace {

constexpr QRgb kParent = 0xFFFFFF00;      // yellow: what shows through
constexpr QRgb kKey = 0xFFFF00FF;         // magenta: the transparent colour
constexpr QRgb kBody = 0xFF0000FF;        // blue
constexpr QRgb kMarker = 0xFF00FF00;      // green, top-left pixel of the normal picture
constexpr uint32_t kKeyValue = 0xFF00FF;  // magenta as a colour value (red lowest)

// 20 × 10: blue, a green top-left pixel, a magenta bottom-left pixel (the
// automatic transparent colour) and a magenta right column.
QImage NormalImage() {
  // Format_ARGB32 makes pixel() return the exact QRgb constants, so the colours read back from the
  // screen can be compared with them directly.
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(kBody);
  image.setPixel(0, 0, kMarker);
  image.setPixel(0, 9, kKey);
  // The right column is magenta from top to bottom, so the transparency test can look at x = 19 on
  // any row.
  for (int y = 0; y < 10; ++y) image.setPixel(19, y, kKey);
  return image;
}

// The default 20 × 10 matches the controls' geometry; the tests pass other sizes when they want to
// see a picture stretched.
QImage Filled(QRgb colour, int w = 20, int h = 10) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// A yellow parent holding the control at (0, 0).
struct Host {
  QWidget parent;
  Host() {
    parent.resize(40, 30);
    // Without automatic fill the palette's Window colour is not painted, and the yellow would not
    // show through where the control is transparent.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kParent));
    parent.setPalette(palette);
  }
  // grab() paints the parent together with its children; converting to ARGB32 makes pixel() values
  // comparable with the opaque constants above.
  QImage Seen() { return parent.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

void Enter(QWidget& widget) {
  // The local, scene and global positions are all (3, 3), inside the control; the event is sent
  // straight to the widget, so the hover is simulated without moving a real cursor.
  QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QCoreApplication::sendEvent(&widget, &event);
}

void Leave(QWidget& widget) {
  // A plain Leave event is enough to end the simulated hover that Enter started.
  QEvent event(QEvent::Leave);
  QCoreApplication::sendEvent(&widget, &event);
}

TEST(ZoImage, TransparentColourLetsTheParentShowThrough) {
  Host host;
  // The parent owns the control and deletes it when the Host goes out of scope.
  auto* image = new TZoImage(&host.parent);
  image->setGeometry(0, 0, 20, 10);
  image->SetPictureImage(NormalImage());
  host.parent.show();

  EXPECT_TRUE(image->Transparent());
  EXPECT_EQ(image->TransparentMode(), TZoImage::tmAuto);
  EXPECT_EQ(image->TransparentColor(), kKeyValue);  // bottom-left pixel
  QImage seen = host.Seen();
  EXPECT_EQ(seen.pixel(0, 0), kMarker);
  EXPECT_EQ(seen.pixel(5, 5), kBody);
  EXPECT_EQ(seen.pixel(19, 5), kParent);  // magenta column is transparent
  EXPECT_EQ(seen.pixel(25, 5), kParent);  // outside the picture

  // A fixed colour: blue becomes transparent, magenta shows.
  image->setProperty("TransparentColor", static_cast<uint>(0xFF0000));
  EXPECT_EQ(image->TransparentMode(), TZoImage::tmFixed);
  seen = host.Seen();
  EXPECT_EQ(seen.pixel(5, 5), kParent);
  EXPECT_EQ(seen.pixel(19, 5), kKey);

  // Opaque: every pixel of the picture shows.
  image->setProperty("transparent", false);
  seen = host.Seen();
  EXPECT_EQ(seen.pixel(5, 5), kBody);
  EXPECT_EQ(seen.pixel(19, 5), kKey);
}

TEST(ZoButton, PressedWithoutPictureDownShowsThePictureMovedTwoPixels) {
  Host host;
  auto* button = new TZoButton(&host.parent);
  button->setGeometry(0, 0, 20, 10);
  button->SetPictureImage(NormalImage());
  host.parent.show();

  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(button->Display(), TZoButton::dsDown);
  EXPECT_TRUE(button->Pressed());
  // The down look draws the picture shifted by (2, 2), so a screen pixel (x, y) shows the
  // picture's (x − 2, y − 2).
  QImage seen = host.Seen();
  EXPECT_EQ(seen.pixel(0, 0), kParent);  // the uncovered strip is transparent
  EXPECT_EQ(seen.pixel(1, 5), kParent);
  EXPECT_EQ(seen.pixel(2, 2), kMarker);  // the normal picture's (0, 0)
  EXPECT_EQ(seen.pixel(10, 5), kBody);
  EXPECT_EQ(seen.pixel(19, 9), kBody);  // the normal picture's (17, 7)

  int clicks = 0;
  // Connected after the press, so only the release can add to the count.
  QObject::connect(button, &TZoImage::Click, [&] { ++clicks; });
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->Display(), TZoButton::dsNormal);
  seen = host.Seen();
  EXPECT_EQ(seen.pixel(0, 0), kMarker);
  // The shifted down look leaves the stored normal picture unchanged.
  EXPECT_EQ(button->NormalPicture().Image(), NormalImage());
}

TEST(ZoButton, StatePicturesAreStretchedOverTheButton) {
  Host host;
  auto* button = new TZoButton(&host.parent);
  button->setGeometry(0, 0, 20, 10);
  button->SetPictureImage(NormalImage());
  button->SetTransparentColor(kKeyValue);
  // PictureDown is set through the property system with a 5 × 5 image; stretched over 20 × 10, it
  // turns both corners (0, 0) and (19, 9) grey.
  button->setProperty("PictureDown", Filled(0xFF808080, 5, 5));
  // A 10 × 10 selected picture that must be stretched to the width of 20.
  button->SetPictureSelectedImage(Filled(0xFFFFFFFF, 10, 10));
  host.parent.show();

  Enter(*button);
  EXPECT_EQ(button->Display(), TZoButton::dsSelected);
  // White at x = 19 shows that the 10-wide picture was stretched to the right edge.
  EXPECT_EQ(host.Seen().pixel(19, 9), 0xFFFFFFFF);
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
  QImage seen = host.Seen();
  EXPECT_EQ(seen.pixel(0, 0), 0xFF808080u);
  EXPECT_EQ(seen.pixel(19, 9), 0xFF808080u);
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
  Leave(*button);
  EXPECT_EQ(host.Seen().pixel(0, 0), kMarker);

  // Without its own picture the selected look is the normal one grown by a
  // pixel on every side: the marker pixel moves out of the top-left corner.
  button->SetPictureSelected(TZoPicture());
  Enter(*button);
  EXPECT_NE(button->Picture().Image(), NormalImage());
  // The derived look differs from the normal picture yet keeps the control's 20 × 10 size.
  EXPECT_EQ(button->Picture().Image().size(), QSize(20, 10));
  Leave(*button);
  // Leaving restores exactly the normal image.
  EXPECT_EQ(button->Picture().Image(), NormalImage());
}

TEST(ZoButton, DownCheckButtonKeepsItsCheckedLookWhenTheMouseLeaves) {
  Host host;
  auto* button = new TZoButton(&host.parent);
  button->setGeometry(0, 0, 20, 10);
  button->SetPictureImage(NormalImage());
  button->SetTransparentColor(kKeyValue);
  button->SetPictureCheckedImage(Filled(0xFFFF0000));
  button->setProperty("CheckButton", true);
  host.parent.show();

  Enter(*button);
  // On a check button one click toggles Down.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->Display(), TZoButton::dsChecked);
  Leave(*button);
  // The checked look survives the Leave here and the Enter below; it is not replaced by the normal
  // or the selected look.
  EXPECT_EQ(button->Display(), TZoButton::dsChecked);
  EXPECT_EQ(host.Seen().pixel(5, 5), 0xFFFF0000u);
  Enter(*button);
  EXPECT_EQ(button->Display(), TZoButton::dsChecked);

  // A second click toggles Down off again.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(button->property("Down").toBool());
  EXPECT_EQ(button->Display(), TZoButton::dsNormal);
  EXPECT_EQ(host.Seen().pixel(0, 0), kMarker);

  // Down set by the program follows the same looks; a plain button never
  // shows the checked look.
  button->SetDown(true);
  // SetDown on a check button shows the red checked picture without any click.
  EXPECT_EQ(host.Seen().pixel(5, 5), 0xFFFF0000u);
  button->SetCheckButton(false);
  // Once CheckButton is false, setting Down still leaves the normal look showing.
  button->SetDown(true);
  EXPECT_EQ(button->Display(), TZoButton::dsNormal);
  EXPECT_EQ(host.Seen().pixel(0, 0), kMarker);
}

TEST(ZoButton, CheckedLookWithoutPictureIsTheSelectedLook) {
  Host host;
  auto* button = new TZoButton(&host.parent);
  button->setGeometry(0, 0, 20, 10);
  button->SetPictureImage(NormalImage());
  button->SetTransparentColor(kKeyValue);
  button->SetPictureSelectedImage(Filled(0xFFFFFFFF));
  button->SetCheckButton(true);
  host.parent.show();
  // No PictureChecked was set, so the checked look falls back to the white selected picture.
  button->SetDown(true);
  EXPECT_EQ(host.Seen().pixel(5, 5), 0xFFFFFFFFu);
}

TEST(ZoButton, DropdownMenuPopsUpUnderTheButtonAndIsForgottenWhenFreed) {
  Host host;
  // Moving the parent makes global and local coordinates differ, which gives the position check
  // below its meaning.
  host.parent.move(100, 100);
  auto* button = new TZoButton(&host.parent);
  // With the button at (5, 4) and 10 pixels high, local (0, 10) is its bottom-left corner.
  button->setGeometry(5, 4, 20, 10);
  button->SetPictureImage(NormalImage());
  // The menu has no parent, so the test deletes it itself.
  auto* menu = new QMenu;
  menu->addAction(QStringLiteral("Un"));
  button->setProperty("DropdownMenu", QVariant::fromValue(menu));
  host.parent.show();

  int clicks = 0;
  QObject::connect(button, &TZoImage::Click, [&] { ++clicks; });
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  // The popup may appear only after events are processed, so the test waits for it.
  ASSERT_TRUE(test::WaitFor([&] { return menu->isVisible(); }));
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, 10)));
  menu->hide();

  // When the menu is destroyed the button drops its reference, and later clicks still emit Click.
  delete menu;
  EXPECT_EQ(button->DropdownMenu(), nullptr);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 2);
}

TEST(ZoButton, PicturesChangedWhileAnotherLookShowsApplyToTheNormalLook) {
  Host host;
  auto* button = new TZoButton(&host.parent);
  button->setGeometry(0, 0, 20, 10);
  button->SetPictureImage(NormalImage());
  button->SetTransparentColor(kKeyValue);
  button->SetPictureSelectedImage(Filled(0xFFFFFFFF));
  host.parent.show();
  Enter(*button);
  // The new normal picture does not replace the selected look on screen: (0, 0) stays white until
  // Leave, and then the blue picture appears.
  button->SetPictureImage(Filled(kBody));  // a skin applied while hovering
  EXPECT_EQ(host.Seen().pixel(0, 0), 0xFFFFFFFFu);
  Leave(*button);
  EXPECT_EQ(host.Seen().pixel(0, 0), kBody);
}

// A play button as a skin draws one: a rounded grey face with a triangle,
// magenta (transparent) corners.
QImage PlayButton(QRgb face) {
  // 48 × 32 matches the play buttons' geometry, so no stretching happens.
  QImage image(48, 32, QImage::Format_ARGB32);
  // The magenta fill stays in the corners outside the rounded rectangle, and those corners become
  // transparent.
  image.fill(kKey);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, 32);
  gradient.setColorAt(0, QColor(face).lighter(130));
  gradient.setColorAt(1, QColor(face).darker(140));
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(gradient);
  // The half-pixel offset puts the one-pixel pen on pixel centres.
  painter.drawRoundedRect(QRectF(0.5, 0.5, 46, 30), 8, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(250, 250, 250));
  const QPointF triangle[] = {{19, 9}, {19, 23}, {31, 16}};
  painter.drawPolygon(triangle, 3);
  painter.end();
  return image;
}

TEST(ZoButton, LooksOfAPlayButton) {
  Host host;
  // Four 48-wide buttons at a pitch of 56 with a 4-pixel margin, at x = 4, 60, 116 and 172.
  host.parent.resize(4 * 56, 40);
  TZoButton* buttons[4];
  for (int i = 0; i < 4; ++i) {
    buttons[i] = new TZoButton(&host.parent);
    buttons[i]->setGeometry(4 + 56 * i, 4, 48, 32);
    buttons[i]->SetTransparentColor(kKeyValue);
    buttons[i]->SetPictureImage(PlayButton(qRgb(150, 150, 160)));
    buttons[i]->SetPictureSelectedImage(PlayButton(qRgb(170, 190, 230)));
    buttons[i]->SetPictureCheckedImage(PlayButton(qRgb(110, 190, 120)));
    // Only the last button is a check button.
    buttons[i]->SetCheckButton(i == 3);
  }
  host.parent.show();
  Enter(*buttons[1]);                                         // selected
  // A press without a release keeps button 2 in its down look.
  QTest::mousePress(buttons[2], Qt::LeftButton, {}, {5, 5});  // down, no PictureDown
  QTest::mouseClick(buttons[3], Qt::LeftButton, {}, {5, 5});  // checked
  // Leaving button 3 checks that its checked look stays once the hover ends.
  Leave(*buttons[3]);
  const QImage seen = host.Seen();
  // The screenshot is scaled four times for viewing.
  test::SaveShot(seen.scaled(seen.size() * 4), "buttons-normal-selected-down-checked");
  // The pressed button shows the selected picture moved 2 pixels.
  const QImage selected = buttons[1]->Picture().Image();
  for (const QPoint p : {QPoint(24, 16), QPoint(10, 10), QPoint(40, 25)})
    EXPECT_EQ(buttons[2]->Picture().Image().pixel(p + QPoint(2, 2)), selected.pixel(p));
  // 4 + 112 is button 2's left edge (4 + 56 × 2), and y = 4 is its top; the shift leaves that
  // corner uncovered.
  EXPECT_EQ(seen.pixel(4 + 112, 4), kParent);  // its uncovered corner is transparent
  EXPECT_EQ(buttons[3]->Display(), TZoButton::dsChecked);
  // x = 182 is ten pixels into button 3 (green face), compared with ten pixels into button 0 (grey
  // face) on row 16.
  EXPECT_NE(seen.pixel(4 + 168 + 10, 16), seen.pixel(4 + 10, 16));
}

TEST(Controls, PublishedPropertiesAndClassChain) {
  // A parentless button on the stack, used only for its meta-object and properties.
  TZoButton button;
  const QMetaObject* meta = button.metaObject();
  for (const char* name :
       {"PictureDown", "PictureSelected", "PictureChecked", "DropdownMenu", "CheckButton", "Down",
        "Width", "Height", "transparent", "TransparentMode", "TransparentColor", "Caption"})
    EXPECT_GE(meta->indexOfProperty(name), 0) << name;
  // The class name includes the namespace.
  EXPECT_STREQ(meta->superClass()->className(), "zova::TZoImage");
  // The Width and Height properties resize the widget itself.
  button.setProperty("Width", 33);
  button.setProperty("Height", 12);
  EXPECT_EQ(button.size(), QSize(33, 12));
  button.setProperty("Caption", QStringLiteral("Jouer"));
  EXPECT_EQ(button.Caption(), QStringLiteral("Jouer"));

  TZoScreenSong screen;
  meta = screen.metaObject();
  for (const char* name : {"TimerDelay", "GLRenderType", "OwnTimer", "Caption", "Visible", "Color"})
    EXPECT_GE(meta->indexOfProperty(name), 0) << name;
  EXPECT_STREQ(meta->superClass()->className(), "zova::TZoImageGL");
  // A new screen has no renderer type, an idle timer and a delay of 1000.
  EXPECT_EQ(screen.GLRenderType(), TZoImageGL::glrNone);
  EXPECT_FALSE(screen.Timer().isActive());
  EXPECT_EQ(screen.TimerDelay(), 1000);
  // The timer's object name follows the control's name with a "_timer" suffix.
  screen.setObjectName(QStringLiteral("imgScreen"));
  EXPECT_EQ(screen.Timer().objectName(), QStringLiteral("imgScreen_timer"));
  // The TimerDelay property is passed on to the timer's interval.
  screen.setProperty("TimerDelay", 40);
  EXPECT_EQ(screen.Timer().interval(), 40);
}

TEST(Controls, ControlKindNames) {
  QWidget window;
  auto* screen = new TZoScreenSong(&window);
  auto* gl = new TZoImageGL(&window);
  auto* button = new TZoButton(&window);
  auto* image = new TZoImage(&window);
  auto* bar = new QProgressBar(&window);
  auto* label = new QLabel(&window);
  EXPECT_EQ(ControlKindName(bar), QString::fromUtf8("Barre de progression"));
  EXPECT_EQ(ControlKindName(screen), QString::fromUtf8("Ecran d'info audio"));
  EXPECT_EQ(ControlKindName(button), QString::fromUtf8("Bouton"));
  EXPECT_EQ(ControlKindName(image), QString::fromUtf8("Image"));
  EXPECT_EQ(ControlKindName(&window), QString::fromUtf8("Fenetre"));
  // Controls without a name of their own get their bare class name, without the namespace.
  EXPECT_EQ(ControlKindName(gl), QString::fromUtf8("TZoImageGL"));
  EXPECT_EQ(ControlKindName(label), QString::fromUtf8("QLabel"));
  // A null widget gives an empty QString.
  EXPECT_EQ(ControlKindName(nullptr), QString());
  // A button that is also a window is a button first.
  TZoButton lone;
  EXPECT_EQ(ControlKindName(&lone), QString::fromUtf8("Bouton"));
}

}  // namespace
}  // namespace zova
