// zova-make-default-skin: draws the shipped default skin and writes it as a
// plain-text skin file (data/Skins/SkinForm/Default.skn). Everything the
// skin looks like is described here: the palette, the player window's
// layout, and how the window, its buttons, bars and song screen are drawn.
// `cmake --build build --target default-skin` runs it; a test checks that
// the shipped file is what this program writes.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/AtomicFile.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/box/SkinPicture.h"
#include "skins/form/PlayerGlyphs.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SystemButtons.h"

namespace zova {
namespace {

// ---------------------------------------------------------------- palette
// A night-blue graphite body, recessed wells for the screen and the bars,
// light symbols, and one accent (a clear cyan) for what is lit or checked.
const QColor kTransparent(255, 0, 0);  // the skin's transparent colour
const QColor kOutline(7, 9, 13);
const QColor kBodyTop(47, 54, 68), kBodyBottom(29, 33, 43);
const QColor kTitleTop(58, 66, 83), kTitleBottom(44, 51, 64);
const QColor kBodyHighlight(92, 104, 128);
const QColor kGroove(18, 21, 28), kGrooveLight(70, 80, 100);
const QColor kWell(10, 13, 19), kWellRim(74, 84, 104);
const QColor kTray(24, 28, 36);
const QColor kLabel(132, 145, 170);
const QColor kAccent(70, 210, 230), kAccentDeep(28, 140, 176);
const QColor kInk(222, 228, 239), kInkHover(255, 255, 255), kInkDown(190, 199, 214);

TColor ToColor(const QColor& c) {
  return RGBColor(c.red(), c.green(), c.blue());
}

// ----------------------------------------------------------------- layout
constexpr int kWidth = 456, kHeight = 244;
constexpr int kTitleHeight = 25;

struct TPlace {
  const char* name;
  int x, y, w, h;
};

const TPlace kScreen{"imgScreen", 14, 32, 404, 146};
const TPlace kVolume{"slbVolume", 432, 32, 12, 132};
const TPlace kPosition{"pgbSongPos", 14, 190, 430, 9};
const TPlace kPanning{"pgbPanning", 406, 223, 40, 8};
constexpr int kButtonY = 210, kButtonW = 32, kButtonH = 26;
const TPlace kButtons[] = {
    {"btnPreviousSong", 14, kButtonY, kButtonW, kButtonH},
    {"btnStopSong", 50, kButtonY, kButtonW, kButtonH},
    {"btnPlaySong", 86, kButtonY, kButtonW, kButtonH},
    {"btnPauseSong", 122, kButtonY, kButtonW, kButtonH},
    {"btnNextSong", 158, kButtonY, kButtonW, kButtonH},
    {"btnLoop", 206, kButtonY, kButtonW, kButtonH},
    {"btnPlayPreview", 242, kButtonY, kButtonW, kButtonH},
    {"btnLoadSong", 290, kButtonY, kButtonW, kButtonH},
    {"btnShowPlayList", 326, kButtonY, kButtonW, kButtonH},
    {"btnShowDesktop", 362, kButtonY, kButtonW, kButtonH},
};
// The trays behind the groups of buttons (and the panning bar).
const QRect kTrays[] = {
    {10, kButtonY - 4, 184, kButtonH + 8},
    {202, kButtonY - 4, 76, kButtonH + 8},
    {286, kButtonY - 4, 112, kButtonH + 8},
    {402, kButtonY - 4, 48, kButtonH + 8},
};

QRect RectOf(const TPlace& p) {
  return {p.x, p.y, p.w, p.h};
}

// ---------------------------------------------------------------- drawing
// Shapes are antialiased inside; their outer edge against the transparent
// colour is not, so that no pixel is a blend of a colour and the
// transparent red.
void CutOutside(QImage& image, const QPainterPath& shape) {
  QPainterPath outside;
  outside.addRect(QRectF(image.rect()));
  outside = outside.subtracted(shape);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(outside, kTransparent);
}

QPainterPath RoundedRect(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

QFont Font(int pixelSize, bool bold, double spacing) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// A recessed well: dark inside, a shadow along its top and a light rim
// along its bottom.
void DrawWell(QPainter& p, const QRectF& r, double radius, const QColor& fill) {
  p.setPen(Qt::NoPen);
  p.setBrush(kWellRim);
  p.drawRoundedRect(r.adjusted(0, 0, 0, 1), radius, radius);
  p.setBrush(kOutline);
  p.drawRoundedRect(r, radius, radius);
  p.setBrush(fill);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

QImage WindowPicture() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(kOutline);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF body(1, 1, kWidth - 2, kHeight - 2);
  // Body and title band.
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(body, kBodyTop, kBodyBottom));
  p.drawRoundedRect(body, 9, 9);
  QPainterPath title =
      RoundedRect(body, 9).intersected(RoundedRect(QRectF(1, 1, kWidth - 2, kTitleHeight - 1), 0));
  p.setBrush(Vertical(QRectF(1, 1, kWidth - 2, kTitleHeight), kTitleTop, kTitleBottom));
  p.drawPath(title);
  // A light edge along the top, the groove under the title band.
  p.setPen(QPen(kBodyHighlight, 1));
  p.drawLine(QPointF(10, 1.5), QPointF(kWidth - 10, 1.5));
  p.setPen(QPen(kGroove, 1));
  p.drawLine(QPointF(1, kTitleHeight - 0.5), QPointF(kWidth - 1, kTitleHeight - 0.5));
  p.setPen(QPen(kGrooveLight, 1));
  p.drawLine(QPointF(1, kTitleHeight + 0.5), QPointF(kWidth - 1, kTitleHeight + 0.5));
  // The name.
  p.setPen(kAccent);
  p.setFont(Font(13, true, 2.5));
  p.drawText(QRectF(28, 0, 120, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("ZOVA"));
  p.setPen(kLabel);
  p.setFont(Font(9, false, 2));
  p.drawText(QRectF(86, 1, 120, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("PLAYER"));
  // Wells: screen, volume, position.
  DrawWell(p, QRectF(RectOf(kScreen)).adjusted(-3, -3, 3, 3), 4, kWell);
  DrawWell(p, QRectF(RectOf(kVolume)).adjusted(-3, -3, 3, 3), 4, kWell);
  DrawWell(p, QRectF(RectOf(kPosition)).adjusted(-3, -3, 3, 3), 4, kWell);
  // Labels.
  p.setPen(kLabel);
  p.setFont(Font(8, true, 1));
  p.drawText(QRectF(kVolume.x - 10, kVolume.y + kVolume.h + 3, kVolume.w + 20, 11),
             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("VOL"));
  // Trays behind the button groups.
  for (const QRect& tray : kTrays) DrawWell(p, QRectF(tray), 5, kTray);
  p.setPen(kLabel);
  p.drawText(QRectF(kPanning.x - 4, kButtonY - 1, kPanning.w + 8, 11),
             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("PAN"));
  DrawWell(p, QRectF(RectOf(kPanning)).adjusted(-2, -2, 2, 2), 3, kWell);
  p.end();
  CutOutside(image, RoundedRect(QRectF(0, 0, kWidth, kHeight), 10));
  return image;
}

// The faces of a player button in its four looks.
enum TLook { lkNormal, lkHover, lkDown, lkChecked };

QImage ButtonFace(const TPlace& place, TLook look) {
  QImage image(place.w, place.h, QImage::Format_RGB32);
  image.fill(kOutline);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF face(1, 1, place.w - 2, place.h - 2);
  const bool pressed = look == lkDown || look == lkChecked;
  QColor top = QColor(62, 71, 89), bottom = QColor(39, 45, 57);
  if (look == lkHover) top = QColor(78, 89, 110), bottom = QColor(48, 55, 70);
  if (pressed) top = QColor(22, 26, 33), bottom = QColor(36, 42, 53);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(face, top, bottom));
  p.drawRoundedRect(face, 3.5, 3.5);
  if (!pressed) {  // light top edge
    p.setPen(QPen(look == lkHover ? QColor(118, 132, 160) : QColor(96, 108, 132), 1));
    p.drawLine(QPointF(3, 1.5), QPointF(place.w - 3, 1.5));
  } else {  // inner shadow
    p.setPen(QPen(QColor(10, 12, 16), 1));
    p.drawLine(QPointF(3, 1.5), QPointF(place.w - 3, 1.5));
  }
  if (look == lkChecked) {  // a lit line along the bottom
    p.setPen(QPen(kAccent, 1.5));
    p.drawLine(QPointF(8, place.h - 3.5), QPointF(place.w - 8, place.h - 3.5));
  }
  const QColor ink = look == lkChecked ? kAccent
                     : look == lkHover ? kInkHover
                     : look == lkDown  ? kInkDown
                                       : kInk;
  const double side = place.h * 0.46;
  QRectF glyph((place.w - side) / 2, (place.h - side) / 2 - (look == lkChecked ? 1 : 0), side,
               side);
  if (look == lkDown) glyph.translate(0.5, 1);
  DrawPlayerGlyph(p, glyph, place.name, ink);
  p.end();
  CutOutside(image, RoundedRect(QRectF(0, 0, place.w, place.h), 4));
  return image;
}

// The system buttons: a quiet face in the title band; the close button
// turns red under the mouse.
QImage SystemFace(TSystemButton which, int size, TLook look) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(kOutline);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF face(1, 1, size - 2, size - 2);
  QColor top(66, 75, 94), bottom(48, 55, 70), ink(190, 199, 214);
  if (look == lkHover) {
    top = which == sbClose ? QColor(214, 78, 88) : QColor(86, 98, 122);
    bottom = which == sbClose ? QColor(176, 48, 60) : QColor(60, 69, 88);
    ink = kInkHover;
  } else if (look == lkDown) {
    top = which == sbClose ? QColor(140, 36, 46) : QColor(26, 30, 38);
    bottom = which == sbClose ? QColor(170, 52, 62) : QColor(40, 46, 58);
    ink = kInkDown;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(face, top, bottom));
  p.drawRoundedRect(face, 2.5, 2.5);
  QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const double s = size, m = s * 0.32;
  const double shift = look == lkDown ? 0.5 : 0.0;
  p.translate(shift, shift);
  switch (which) {
    case sbClose:
      p.setPen(pen);
      p.drawLine(QPointF(m, m), QPointF(s - m, s - m));
      p.drawLine(QPointF(s - m, m), QPointF(m, s - m));
      break;
    case sbMinimize:
      p.setPen(pen);
      p.drawLine(QPointF(m, s * 0.64), QPointF(s - m, s * 0.64));
      break;
    case sbMaximize:
      p.setPen(pen);
      p.drawRect(QRectF(m, m, s - 2 * m, s - 2 * m));
      break;
    case sbMenu:
    case sbAutosize: {
      QPainterPath path;
      path.moveTo(s * 0.27, s * 0.38);
      path.lineTo(s * 0.73, s * 0.38);
      path.lineTo(s * 0.5, s * 0.66);
      path.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawPath(path);
      break;
    }
  }
  p.end();
  CutOutside(image, RoundedRect(QRectF(0, 0, size, size), 3));
  return image;
}

// ------------------------------------------------------------------ boxes
TFillInfo PictureFill(const QImage& image) {
  TFillInfo fill;
  fill.FillStyle = fillPicture;
  fill.PictureFormat = "png";
  fill.FillMethod = fmStretched;
  fill.SetPicture(std::make_unique<TSkinPicture>(image, TPictureFormat::Find("png")));
  return fill;
}

void Place(TSkinBox& box, const std::string& window, const TPlace& place) {
  box.Name = window + "." + place.name;
  box.CtrlLeft = place.x;
  box.CtrlTop = place.y;
  box.CtrlWidth = place.w;
  box.CtrlHeight = place.h;
}

std::unique_ptr<TSkbZoButton> ButtonBox(const std::string& window, const TPlace& place,
                                        const QImage (&looks)[4]) {
  auto box = std::make_unique<TSkbZoButton>();
  Place(*box, window, place);
  box->MainFill = PictureFill(looks[lkNormal]);
  box->SelectFill = PictureFill(looks[lkHover]);
  box->DownFill = PictureFill(looks[lkDown]);
  box->CheckedFill = PictureFill(looks[lkChecked]);
  return box;
}

std::unique_ptr<TSkbZoQSlidebar> BarBox(const std::string& window, const TPlace& place,
                                        bool vertical, int block, int space, uint8_t style) {
  auto box = std::make_unique<TSkbZoQSlidebar>();
  Place(*box, window, place);
  box->TransparentColor = ToColor(kWell);  // the bar's background
  box->DrawBorder = true;                  // its outline
  box->NbLines = 1;
  box->TabColor = {ToColor(kOutline)};
  box->MainFill.FillStyle = fillGradient;
  box->MainFill.Gradient.ColorBegin = ToColor(kAccentDeep);
  box->MainFill.Gradient.ColorEnd = ToColor(kAccent);
  box->Orientation = vertical ? 1 : 0;
  box->BlockSize = block;
  box->SpaceSize = space;
  box->DrawInactivePos = true;
  box->InactivePosColor = RGBColor(30, 36, 47);
  box->BarStyle = style;
  return box;
}

void BuildPlayer(TSkinForm& skin) {
  const std::string window = "frmPlayer";
  auto form = std::make_unique<TSkbZoDesktopForm>();
  Place(*form, window, {"frmPlayer", 200, 160, kWidth, kHeight});
  form->MainFill = PictureFill(WindowPicture());
  form->ImgBackgroundMode = 0;  // region, picture shown
  form->Sizable = false;        // the picture is drawn for this size
  form->Movable = true;
  skin.AddBox(std::move(form));

  auto screen = std::make_unique<TSkbZoImageGL>();
  Place(*screen, window, kScreen);
  screen->MainFill.FillStyle = fillColor;
  screen->MainFill.BgColor = RGBColor(9, 13, 20);
  screen->PanelFill = RGBColor(30, 42, 58);
  screen->PanelBorder = RGBColor(46, 110, 134);
  screen->PanelTransp = 0.9;
  screen->FntSmall = {"Arial", 8, 0, clWhite};
  screen->FntBig = {"Arial", 10, fsBold, clWhite};
  // A calm level meter in the window's cyan: the left channel light, the
  // right one deeper, the centre line the panels' border.
  screen->MeterLeft = RGBColor(86, 196, 224);
  screen->MeterRight = RGBColor(36, 112, 168);
  screen->MeterLine = RGBColor(46, 110, 134);
  skin.AddBox(std::move(screen));

  for (const TPlace& place : kButtons) {
    const QImage looks[4] = {ButtonFace(place, lkNormal), ButtonFace(place, lkHover),
                             ButtonFace(place, lkDown), ButtonFace(place, lkChecked)};
    skin.AddBox(ButtonBox(window, place, looks));
  }
  skin.AddBox(BarBox(window, kVolume, true, 3, 1, TSkbZoQSlidebar::bsMetallic));
  skin.AddBox(BarBox(window, kPosition, false, 0, 0, TSkbZoQSlidebar::bsGlass));
  skin.AddBox(BarBox(window, kPanning, false, 0, 0, TSkbZoQSlidebar::bsGlass));

  // System buttons: menu on the left, minimise and close on the right.
  const std::vector<QRect> places = SystemButtonPlaces(
      SystemButtonBit(sbMenu) | SystemButtonBit(sbClose) | SystemButtonBit(sbMinimize), kWidth);
  const TSystemButton order[] = {sbMenu, sbClose, sbMinimize};
  for (size_t i = 0; i < places.size(); ++i) {
    const TSystemButton which = order[i];
    const TSystemButtonInfo& info = SystemButtonInfo(which);
    const QRect r = places[i].translated(0, 0);
    const TPlace place{info.name, r.x(), r.y(), r.width(), r.height()};
    const QImage looks[4] = {
        SystemFace(which, info.size, lkNormal), SystemFace(which, info.size, lkHover),
        SystemFace(which, info.size, lkDown), SystemFace(which, info.size, lkDown)};
    skin.AddBox(ButtonBox(window, place, looks));
  }
}

// The playlist window: the player's graphite as one colour (the window is
// sizable, its controls bring their own faces).
void BuildPlayList(TSkinForm& skin) {
  const std::string window = "frmPlayList";
  auto form = std::make_unique<TSkbZoDesktopForm>();
  Place(*form, window, {"frmPlayList", 200, 410, 356, 313});
  form->MainFill.FillStyle = fillColor;
  form->MainFill.BgColor = ToColor(kTray);
  form->Sizable = true;
  form->Movable = true;
  skin.AddBox(std::move(form));
}

// The song information window: the same graphite; it stacks its three
// lists itself below the title band, each as wide as the window, as tall as
// its rows (the layouts give it the height of the player and playlist).
void BuildInfo(TSkinForm& skin) {
  const std::string window = "frmAudioFileInfoTag";
  auto form = std::make_unique<TSkbZovaFormAutoAdjust>();
  Place(*form, window, {"frmAudioFileInfoTag", 660, 160, 380, 569});
  form->MainFill.FillStyle = fillColor;
  form->MainFill.BgColor = ToColor(kTray);
  form->Sizable = true;
  form->Movable = true;
  form->MarginLeft = 8;
  form->MarginRight = 8;
  form->MarginTop = 30;
  form->MarginBottom = 10;
  form->Interspace = 8;
  form->AutoAdjustControlType = 2;
  skin.AddBox(std::move(form));
}

// The debugging windows (debug console, log viewer): the same graphite as
// one colour; their panes and controls bring their own dark faces.
void BuildDebugWindow(TSkinForm& skin, const char* window, int left, int top, int width,
                      int height) {
  auto form = std::make_unique<TSkbZoDesktopForm>();
  Place(*form, window, {window, left, top, width, height});
  form->MainFill.FillStyle = fillColor;
  form->MainFill.BgColor = ToColor(kTray);
  form->Sizable = true;
  form->Movable = true;
  skin.AddBox(std::move(form));
}

}  // namespace
}  // namespace zova

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: zova-make-default-skin OUT.skn\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  zova::TSkinForm skin;
  skin.Info.Author = "ZOVA";
  skin.Info.FileVersion = "1.0";
  skin.Info.Date = "13/12/2026";
  skin.Info.Time = "12:00:00";
  skin.Info.Description = "Skin par défaut de ZOVA : graphite nuit, accents cyan";
  skin.Info.CompressionLevel = 0;
  zova::BuildPlayer(skin);
  zova::BuildPlayList(skin);
  zova::BuildInfo(skin);
  zova::BuildDebugWindow(skin, "frmDebugConsole", 40, 40, 900, 640);
  zova::BuildDebugWindow(skin, "frmLogViewer", 560, 360, 640, 480);
  for (const auto& box : skin.Boxes()) box->PrepareSave();
  std::string error;
  if (!zova::WriteFileAtomically(argv[1], skin.ToText(), 0644, &error)) {
    std::fprintf(stderr, "zova-make-default-skin: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
