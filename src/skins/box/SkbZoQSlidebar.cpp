/*
 * Maps the slide-bar box onto a TQProgressBar: orientation, outline, colours, blocks, inactive
 * positions and the bar style, and stores these extra settings as keys. ApplyTo calls the base
 * first for geometry and visibility. For a control that is not a progress bar, it stops there.
 */
#include "skins/box/SkbZoQSlidebar.h"

#include "render/controls/QProgressBar.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoQSlidebar, TSkinBox)

void TSkbZoQSlidebar::Reset() {
  TSkinBox::Reset();
  Orientation = 0;
  BlockSize = 0;
  SpaceSize = 0;
  DrawInactivePos = false;
  ReverseColorIPos = false;
  InactivePosColor = 8421504;
  BarStyle = bsUniform;
}

void TSkbZoQSlidebar::Assign(const TMetaSkinBox& source) {
  TSkinBox::Assign(source);
  auto* other = dynamic_cast<const TSkbZoQSlidebar*>(&source);
  if (!other || other == this) return;
  Orientation = other->Orientation;
  BlockSize = other->BlockSize;
  SpaceSize = other->SpaceSize;
  DrawInactivePos = other->DrawInactivePos;
  ReverseColorIPos = other->ReverseColorIPos;
  InactivePosColor = other->InactivePosColor;
  BarStyle = other->BarStyle;
}

void TSkbZoQSlidebar::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  auto* bar = qobject_cast<TQProgressBar*>(control);
  if (!bar) return;
  // Orientation values above 1 leave the bar's orientation unchanged.
  if (Orientation <= 1)
    bar->SetOrientation(Orientation == 0 ? TQProgressBar::poHorizontal : TQProgressBar::poVertical);
  bar->SetShaped(DrawBorder);
  // The outline colour is the first tab colour; with no tab colours, the bar keeps its current
  // one.
  if (!TabColor.empty()) bar->SetShapeColor(TabColor.front());
  // As skins have always had it: square corner sizes give the rounded
  // outline.
  bar->SetRoundCorner(RoundBorderWidth == 0 && RoundBorderHeight == 0);
  bar->SetBackgroundColor(TransparentColor);
  // Only colour and gradient fills set bar colours; any other fill style leaves them as they are.
  if (MainFill.FillStyle == fillColor) {
    bar->SetBarColor(MainFill.BgColor);
  } else if (MainFill.FillStyle == fillGradient) {
    bar->SetStartColor(MainFill.Gradient.ColorBegin);
    bar->SetFinalColor(MainFill.Gradient.ColorEnd);
  }
  bar->SetBlockSize(BlockSize);
  bar->SetSpaceSize(SpaceSize);
  bar->SetShowInactivePos(DrawInactivePos);
  bar->SetInvertInactPos(ReverseColorIPos);
  bar->SetInactivePosColor(InactivePosColor);
  // Unknown style numbers leave the bar kind and look unchanged; metallic and glass differ only in
  // look 0 or 1.
  switch (BarStyle) {
    case bsUniform:
      bar->SetBarKind(TQProgressBar::bkFlat);
      break;
    case bsMetallic:
      bar->SetBarKind(TQProgressBar::bkCylinder);
      bar->SetBarLook(0);
      break;
    case bsGlass:
      bar->SetBarKind(TQProgressBar::bkCylinder);
      bar->SetBarLook(1);
      break;
    default:
      break;
  }
}

void TSkbZoQSlidebar::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinBox::WriteKeys(writer);
  // Key names, including the lower-case "orientation" and "blockSize", must match ReadKeys
  // exactly.
  writer.Int("orientation", Orientation);
  writer.Int("blockSize", BlockSize);
  writer.Int("SpaceSize", SpaceSize);
  writer.Bool("DrawInactivePos", DrawInactivePos);
  writer.Bool("ReverseColorIPos", ReverseColorIPos);
  writer.Color("InactivePosColor", InactivePosColor);
  writer.Int("BarStyle", BarStyle);
}

void TSkbZoQSlidebar::ReadKeys(const TSkinBoxReader& reader) {
  TSkinBox::ReadKeys(reader);
  reader.Int("orientation", Orientation);
  reader.Int("blockSize", BlockSize);
  reader.Int("SpaceSize", SpaceSize);
  reader.Bool("DrawInactivePos", DrawInactivePos);
  reader.Bool("ReverseColorIPos", ReverseColorIPos);
  reader.Color("InactivePosColor", InactivePosColor);
  reader.Int("BarStyle", BarStyle);
}

}  // namespace zova
