/*
 * Label skin box. Reset, Assign, file keys and ApplyTo each extend the VCL base with transparency,
 * alignment and layout. Of these three, only Transparent is written to and read from files.
 */
#include "skins/box/SkbLabel.h"

#include <QLabel>
#include <QPalette>

#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbLabel, TSkinboxVCL)

void TSkbLabel::Reset() {
  TSkinboxVCL::Reset();
  Transparent = false;
  Layout = tlCenter;
  Alignment = taLeftJustify;
}

void TSkbLabel::Assign(const TMetaSkinBox& source) {
  TSkinboxVCL::Assign(source);
  auto* other = dynamic_cast<const TSkbLabel*>(&source);
  // A source that is not a label, or a copy from itself, leaves the label's own fields unchanged
  // after the base copy.
  if (!other || other == this) return;
  Transparent = other->Transparent;
  Layout = other->Layout;
  Alignment = other->Alignment;
}

void TSkbLabel::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  // Alignment is set only on a real QLabel, though other widgets still get their colours.
  // Out-of-range values fall back to left and vertical centre; for example, Alignment 7 gives
  // AlignLeft.
  if (auto* label = qobject_cast<QLabel*>(control)) {
    Qt::Alignment align = Alignment == taRightJustify ? Qt::AlignRight
                          : Alignment == taCenter     ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    align |= Layout == tlTop      ? Qt::AlignTop
             : Layout == tlBottom ? Qt::AlignBottom
                                  : Qt::AlignVCenter;
    label->setAlignment(align);
  }
  ApplyColorAndFont(control, QPalette::Window, QPalette::WindowText);
  // A transparent label leaves its background unpainted, so the parent shows through.
  control->setAutoFillBackground(!Transparent);
}

void TSkbLabel::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinboxVCL::WriteKeys(writer);
  writer.Bool("Transparent", Transparent);
}

void TSkbLabel::ReadKeys(const TSkinBoxReader& reader) {
  TSkinboxVCL::ReadKeys(reader);
  reader.Bool("Transparent", Transparent);
}

}  // namespace zova
