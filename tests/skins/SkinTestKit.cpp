/*
 * Gives the skin tests shared fixtures: patterned pictures, the picture formats that can make a
 * round trip, text split into lines, pixel colours and a capture of user messages. Populate is the
 * centrepiece. It walks a skin box through one dynamic_cast block per box class and sets each
 * field it finds to a non-default value. Picture fills are encoded to bytes and decoded back, so a
 * populated box holds pictures that have already been through the byte form. MessageCatcher swaps
 * the process-wide message handler for its lifetime and restores an empty one when it goes.
 */
#include "SkinTestKit.h"

#include "common/UserMessage.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkbLabel.h"
#include "skins/box/SkbListView.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkbZoForm.h"
#include "skins/box/SkbZoImageGL.h"
#include "skins/box/SkbZoQSlidebar.h"
#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/box/SkinPicture.h"

namespace zova::test {

// Each channel is its own product of the coordinates, wrapped by % 256. For example, pixel (3, 2)
// gets red 120, green 120 and blue 3*2*17 = 102, so neighbouring pixels differ and a shifted or
// cropped copy is detectable.
QImage PatternImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(40 * x % 256, 60 * y % 256, (x * y * 17) % 256));
  return image;
}

// Walks every index from 0 to kCount - 1 and keeps only those that can be both written and read,
// so a picture saved in any returned format can be loaded back.
std::vector<int> WritableFormats() {
  std::vector<int> formats;
  for (int f = 0; f < TPictureFormat::kCount; ++f)
    if (TPictureFormat::CanWrite(f) && TPictureFormat::CanRead(f)) formats.push_back(f);
  return formats;
}

// A trailing newline adds no empty last line: "a\n" gives {"a"}, "a\n\nb" gives {"a", "", "b"},
// and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Stepping past the '\n', or past the end when none was found, is what ends the loop after the
    // last line.
    start = end + 1;
  }
  return lines;
}

TColor At(const QImage& image, int x, int y) {
  return PixelToColor(image.pixel(x, y));
}

namespace {

// The seed picks FillMethod 0 or 1 and the picture size (7 + seed by 5), so two fills populated
// with different seeds stay distinguishable.
void SetPictureFill(TFillInfo& fill, int format, int seed) {
  fill.FillStyle = fillPicture;
  fill.FillMethod = static_cast<uint8_t>(seed % 2);
  fill.PictureFormat = TPictureFormat::Name(format);
  fill.FileName = "/pictures/fill" + std::to_string(seed) + "." + fill.PictureFormat;
  std::string error;
  // The picture is encoded to bytes and then rebuilt through FromBytes, so the fill carries a
  // picture produced by the same decoding path a loaded skin uses; the error text is not checked
  // here.
  auto picture = std::make_unique<TSkinPicture>(PatternImage(7 + seed, 5), format);
  std::string_view bytes;
  picture->Bytes(bytes, error);
  fill.SetPicture(TSkinPicture::FromBytes(std::string(bytes), format, error));
}

}  // namespace

// Each block below applies on its own, so a box whose class derives from several of these types
// collects every matching block.
void Populate(TMetaSkinBox& box, const std::vector<int>& formats) {
  size_t next = 0;
  // Hands out the formats in turn: with two formats, MainFill gets formats[0] and a button's
  // SelectFill gets formats[1]. Only boxes with picture fills call it; for them formats must not
  // be empty, because the index is taken modulo its size.
  auto format = [&] { return formats[next++ % formats.size()]; };
  // Including the class name keeps the section names of different box classes apart when several
  // populated boxes are written to one skin.
  box.Name = "frmPlayer.btn" + std::string(box.ClassName());
  box.TransparentColor = 0x00FF00FF;
  if (auto* b = dynamic_cast<TMetaSkinBoxBorder*>(&box)) {
    b->DrawBorder = true;
    b->LineWidth = 3;
    b->RoundBorderWidth = 12;
    b->RoundBorderHeight = 9;
    b->NbLines = 3;
    b->TabColor = {clBtnFace, 0x123456, 0xABCDEF};
    b->UseShadowColor = true;
    b->TabColorShadow = {0x010203, cl3DDkShadow, 0x7F7F7F};
    b->FillInterBorder = false;
  }
  if (auto* f = dynamic_cast<TMetaSkinBoxFill*>(&box)) SetPictureFill(f->MainFill, format(), 0);
  if (auto* s = dynamic_cast<TSkinBox*>(&box)) {
    // A negative left and Visible = false are chosen because both differ from what a fresh box
    // holds, so a reader that drops them shows up in a comparison.
    s->CtrlLeft = -4;
    s->CtrlTop = 17;
    s->CtrlWidth = 120;
    s->CtrlHeight = 33;
    s->AnchorHori = 2;
    s->AnchorVerti = 1;
    s->Visible = false;
  }
  if (auto* b = dynamic_cast<TSkbZoButton*>(&box)) {
    SetPictureFill(b->SelectFill, format(), 1);
    b->DownFill.FillStyle = fillGradient;
    b->DownFill.Gradient = {0x0000FF, clGradientActiveCaption, true, -37, 55, 23, true, 640, 48};
    b->CheckedFill.FillStyle = fillColor;
    b->CheckedFill.BgColor = 0x00C0FF;
    b->CheckedFill.BgStyle = bsDiagCross;
  }
  if (auto* g = dynamic_cast<TSkbZoImageGL*>(&box)) {
    g->PanelFill = 0x204060;
    g->PanelBorder = clBtnFace;
    g->PanelTransp = 0.625;
    g->FntSmall = {"Liberation Mono", 7, fsItalic | fsStrikeOut, 0x00FFFF};
    g->FntBig = {"DejaVu Sans", 14, fsBold | fsUnderline, 0xFFFFFF};
    g->MeterLeft = 0x30C0E0;
    g->MeterRight = clWindowText;
    g->MeterLine = 0x406080;
  }
  if (auto* q = dynamic_cast<TSkbZoQSlidebar*>(&box)) {
    q->Orientation = 1;
    q->BlockSize = 6;
    q->SpaceSize = 2;
    q->DrawInactivePos = true;
    q->ReverseColorIPos = true;
    q->InactivePosColor = 0x303030;
    q->BarStyle = 2;
  }
  if (auto* m = dynamic_cast<TSkbZoMetaForm*>(&box)) {
    // The third rectangle starts at -1, so a negative region coordinate is also carried through.
    m->Region = {{0, 0, 10, 1}, {2, 1, 8, 2}, {-1, 5, 300, 6}};
    m->RegionInUse = true;
  }
  if (auto* f = dynamic_cast<TSkbZoForm*>(&box)) {
    f->AlphaBlend = true;
    f->AlphaBlendValue = 200;
    f->WinColor = 0x406080;
  }
  if (auto* d = dynamic_cast<TSkbZoDesktopForm*>(&box)) {
    d->ImgBackgroundMode = 2;
    d->StayOnTop = true;
    d->Sizable = false;
    d->Movable = false;
    d->FormBorderType = 1;
  }
  if (auto* a = dynamic_cast<TSkbZovaFormAutoAdjust*>(&box)) {
    a->MarginLeft = 1;
    a->MarginRight = 2;
    a->MarginTop = 3;
    a->MarginBottom = 4;
    a->Interspace = 5;
    a->AutoAdjustControlType = 2;
  }
  if (auto* v = dynamic_cast<TSkinboxVCL*>(&box)) {
    v->BgColor = 0x102030;
    v->Font = {"Liberation Serif", 11, fsBold | fsItalic | fsUnderline | fsStrikeOut, 0x0000C0};
  }
  if (auto* l = dynamic_cast<TSkbLabel*>(&box)) l->Transparent = true;
  if (auto* l = dynamic_cast<TSkbListView*>(&box)) {
    l->ShowGrid = true;
    l->ShowHeader = true;
    l->FlatScrollBar = true;
    l->BorderStyle = 0;
    l->BevelKind = 3;
    l->BorderWidth = 4;
  }
}

// TUserMessage's handler is process-wide; while this object lives, every shown text goes into
// messages and the second string argument is ignored.
MessageCatcher::MessageCatcher() {
  TUserMessage::SetHandler(
      [this](const std::string& text, const std::string&) { messages.push_back(text); });
}

// Resetting to an empty handler keeps later messages from reaching this object once it has been
// destroyed.
MessageCatcher::~MessageCatcher() {
  TUserMessage::SetHandler({});
}

}  // namespace zova::test
