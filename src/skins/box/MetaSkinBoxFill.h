/*
 * Declares the fill skin box: a border box plus one TFillInfo main fill, with overrides that add
 * that fill to each base step.
 */
#pragma once

#include "skins/box/FillInfo.h"
#include "skins/box/MetaSkinBoxBorder.h"

namespace zova {

// Adds the main fill (prefix "MainFill").
class TMetaSkinBoxFill : public TMetaSkinBoxBorder {
  ZOVA_SKIN_BOX_CLASS()

 public:
  TFillInfo MainFill;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  bool PrepareSave() override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
