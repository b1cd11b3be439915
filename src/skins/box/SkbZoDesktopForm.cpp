/*
 * Desktop-window skin box that adds five window settings to the meta form box, chained through
 * reset, copy and file keys. ApplyTo hands the box to a widget that implements TSkinBoxTarget. It
 * falls back to the meta form's apply when the widget has no such target or the target returns
 * false.
 */
#include "skins/box/SkbZoDesktopForm.h"

#include <QWidget>

#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxTarget.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoDesktopForm, TSkbZoMetaForm)

void TSkbZoDesktopForm::Reset() {
  TSkbZoMetaForm::Reset();
  ImgBackgroundMode = 0;
  StayOnTop = false;
  Sizable = true;
  Movable = true;
  FormBorderType = 0;
}

void TSkbZoDesktopForm::Assign(const TMetaSkinBox& source) {
  TSkbZoMetaForm::Assign(source);
  auto* other = dynamic_cast<const TSkbZoDesktopForm*>(&source);
  if (!other || other == this) return;
  ImgBackgroundMode = other->ImgBackgroundMode;
  StayOnTop = other->StayOnTop;
  Sizable = other->Sizable;
  Movable = other->Movable;
  FormBorderType = other->FormBorderType;
}

void TSkbZoDesktopForm::ApplyTo(QWidget* control) const {
  if (!control) return;
  // A true result from ApplySkinBox means the window handled the box itself, so the base apply is
  // skipped.
  if (auto* target = dynamic_cast<TSkinBoxTarget*>(control); target && target->ApplySkinBox(*this))
    return;
  TSkbZoMetaForm::ApplyTo(control);
}

void TSkbZoDesktopForm::WriteKeys(TSkinBoxWriter& writer) const {
  TSkbZoMetaForm::WriteKeys(writer);
  writer.Bool("StayOnTop", StayOnTop);
  writer.Bool("Sizable", Sizable);
  writer.Bool("Movable", Movable);
  writer.Int("ImgBackgroundMode", ImgBackgroundMode);
  writer.Int("FormBorderType", FormBorderType);
}

void TSkbZoDesktopForm::ReadKeys(const TSkinBoxReader& reader) {
  TSkbZoMetaForm::ReadKeys(reader);
  reader.Bool("StayOnTop", StayOnTop);
  reader.Bool("Sizable", Sizable);
  reader.Bool("Movable", Movable);
  reader.Int("ImgBackgroundMode", ImgBackgroundMode);
  reader.Int("FormBorderType", FormBorderType);
}

}  // namespace zova
