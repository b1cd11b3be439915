/*
 * Extends the border skin box with one main fill. Every reset, copy, save check, write and read
 * runs the border base step first and then handles MainFill under the "MainFill" key prefix.
 */
#include "skins/box/MetaSkinBoxFill.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TMetaSkinBoxFill, TMetaSkinBoxBorder)

void TMetaSkinBoxFill::Reset() {
  TMetaSkinBoxBorder::Reset();
  MainFill = TFillInfo();
}

void TMetaSkinBoxFill::Assign(const TMetaSkinBox& source) {
  TMetaSkinBoxBorder::Assign(source);
  // The fill is copied only when the source is also a fill box and is not this object; the base
  // Assign runs in every case.
  if (auto* other = dynamic_cast<const TMetaSkinBoxFill*>(&source); other && other != this)
    MainFill.Assign(other->MainFill);
}

bool TMetaSkinBoxFill::PrepareSave() {
  const bool ok = TMetaSkinBoxBorder::PrepareSave();
  // The fill's check comes before "&& ok", so it runs even when the base check has already failed.
  return MainFill.PrepareSave() && ok;
}

void TMetaSkinBoxFill::WriteKeys(TSkinBoxWriter& writer) const {
  TMetaSkinBoxBorder::WriteKeys(writer);
  MainFill.Save(writer, "MainFill", Name);
}

void TMetaSkinBoxFill::ReadKeys(const TSkinBoxReader& reader) {
  TMetaSkinBoxBorder::ReadKeys(reader);
  MainFill.Load(reader, "MainFill", Name);
}

}  // namespace zova
