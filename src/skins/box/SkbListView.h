#pragma once

#include "skins/box/SkinboxVCL.h"

namespace zova {

// The skin box of a list view (any QAbstractItemView; a report-style list
// is a QTreeView or a QTableView): colour, font, grid lines, column
// headers, flat scroll bars, border style, bevel kind and border width.
class TSkbListView : public TSkinboxVCL {
  ZOVA_SKIN_BOX_CLASS()

 public:
  enum TBorderStyle : uint8_t { bsNone = 0, bsSingle = 1 };
  enum TBevelKind : uint8_t { bkNone = 0, bkTile = 1, bkSoft = 2, bkFlat = 3 };

  bool ShowGrid = false;
  bool ShowHeader = false;
  bool FlatScrollBar = false;
  uint8_t BorderStyle = bsSingle;
  uint8_t BevelKind = bkNone;
  int32_t BorderWidth = 0;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  void ApplyTo(QWidget* control) const override;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
