/*
 * Extends the desktop-window box with four margins, a gap between controls and a control type
 * number. Each method calls the desktop-form version first, then handles these six fields.
 */
#include "skins/box/SkbZovaFormAutoAdjust.h"

#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZovaFormAutoAdjust, TSkbZoDesktopForm)

void TSkbZovaFormAutoAdjust::Reset() {
  TSkbZoDesktopForm::Reset();
  MarginLeft = MarginRight = MarginTop = MarginBottom = 0;
  Interspace = 0;
  AutoAdjustControlType = 0;
}

void TSkbZovaFormAutoAdjust::Assign(const TMetaSkinBox& source) {
  TSkbZoDesktopForm::Assign(source);
  auto* other = dynamic_cast<const TSkbZovaFormAutoAdjust*>(&source);
  // Only a source of this class, and not the box itself, copies the margins.
  if (!other || other == this) return;
  MarginLeft = other->MarginLeft;
  MarginRight = other->MarginRight;
  MarginTop = other->MarginTop;
  MarginBottom = other->MarginBottom;
  Interspace = other->Interspace;
  AutoAdjustControlType = other->AutoAdjustControlType;
}

void TSkbZovaFormAutoAdjust::WriteKeys(TSkinBoxWriter& writer) const {
  TSkbZoDesktopForm::WriteKeys(writer);
  writer.Int("MarginLeft", MarginLeft);
  writer.Int("MarginRight", MarginRight);
  writer.Int("MarginTop", MarginTop);
  writer.Int("MarginBottom", MarginBottom);
  writer.Int("Interspace", Interspace);
  // The key spells "Controltype" with a lower-case t, as ReadKeys does; the two must stay
  // identical for saved values to load.
  writer.Int("AutoAdjustControltype", AutoAdjustControlType);
}

void TSkbZovaFormAutoAdjust::ReadKeys(const TSkinBoxReader& reader) {
  TSkbZoDesktopForm::ReadKeys(reader);
  reader.Int("MarginLeft", MarginLeft);
  reader.Int("MarginRight", MarginRight);
  reader.Int("MarginTop", MarginTop);
  reader.Int("MarginBottom", MarginBottom);
  reader.Int("Interspace", Interspace);
  reader.Int("AutoAdjustControltype", AutoAdjustControlType);
}

}  // namespace zova
