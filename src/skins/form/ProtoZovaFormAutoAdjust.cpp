/*
 * Extends the prototype window with an auto-adjust skin box class, margins, spacing and a control
 * type. AutoAdjust runs after each skin redraw and after an auto-adjust box is applied. The
 * auto-size button resizes the window to ContentSize, limited by the host's work area and
 * MinimumAutoSize. Here AutoAdjust does nothing and ContentSize is the current size.
 */
#include "skins/form/ProtoZovaFormAutoAdjust.h"

#include "skins/box/SkbZovaFormAutoAdjust.h"
#include "skins/form/DeskFormGeometry.h"
#include "skins/form/DeskFormHost.h"

namespace zova {

TfrmProtoZovaFormAutoAdjust::TfrmProtoZovaFormAutoAdjust(QWidget* parent)
    : TfrmProtoZovaForm(parent) {}

TfrmProtoZovaFormAutoAdjust::~TfrmProtoZovaFormAutoAdjust() = default;

void TfrmProtoZovaFormAutoAdjust::SetMargins(int left, int right, int top, int bottom) {
  marginLeft_ = left;
  marginRight_ = right;
  marginTop_ = top;
  marginBottom_ = bottom;
}

const TSkinBoxClass& TfrmProtoZovaFormAutoAdjust::SkinBoxClass() const {
  return TSkbZovaFormAutoAdjust::StaticClass();
}

void TfrmProtoZovaFormAutoAdjust::RedrawSkin() {
  // RedrawSkin runs on resizes outside ApplySkinBox, and AutoAdjust follows it even when there is
  // no skin copy.
  TfrmProtoZovaForm::RedrawSkin();
  AutoAdjust();
}

void TfrmProtoZovaFormAutoAdjust::AutosizeButtonClick() {
  AutoSize();
}

bool TfrmProtoZovaFormAutoAdjust::ApplySkinBox(const TSkinBoxBase& box) {
  if (!TfrmProtoZovaForm::ApplySkinBox(box)) return false;
  // Only an auto-adjust box sets these fields; other desktop-form boxes leave them unchanged.
  if (const auto* own = dynamic_cast<const TSkbZovaFormAutoAdjust*>(&box)) {
    SetAutoAdjustControlType(own->AutoAdjustControlType);
    SetMargins(own->MarginLeft, own->MarginRight, own->MarginTop, own->MarginBottom);
    interspace_ = own->Interspace;
    AutoAdjust();
  }
  return true;
}

void TfrmProtoZovaFormAutoAdjust::SetAutoAdjustControlType(uint8_t controlType) {
  controlType_ = controlType;
}

void TfrmProtoZovaFormAutoAdjust::AutoAdjust() {}

QSize TfrmProtoZovaFormAutoAdjust::ContentSize() const {
  return size();
}

QSize TfrmProtoZovaFormAutoAdjust::MinimumAutoSize() const {
  return {160, 230};
}

void TfrmProtoZovaFormAutoAdjust::AutoSize() {
  const QRect area = TDeskFormHost::Current().WorkArea(*this);
  // With the defaults here, the current size is limited by the position, the work area and the
  // 160×230 minimum.
  resize(AutoSizeLimit(ContentSize(), pos(), area, MinimumAutoSize()));
}

}  // namespace zova
