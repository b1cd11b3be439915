#pragma once

#include <vector>

#include "skins/box/Rect.h"
#include "skins/box/SkinBox.h"

class QRegion;

namespace zova {

// The skin box of a window, with an optional window region (prefix
// "TranspRegion": ".BufSize", ".count", ".Rects").
class TSkbZoMetaForm : public TSkinBox {
  ZOVA_SKIN_BOX_CLASS()

 public:
  std::vector<TRect> Region;  // the region's rectangles
  bool RegionInUse = false;   // not stored: set when a region was read

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  // The window's title.
  QString GetControlCaption(const QWidget* control) const override;

  // The region as a QRegion (empty when none is in use).
  QRegion ToQRegion() const;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
};

}  // namespace zova
