#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/gl/GLRenderText.h"

namespace zova {

// A text placed on the screen: font index, baseline position in the 2-D
// layer's pixels, colour (red in the lowest byte) and alpha.
struct TLabelInfo {
  std::string text;
  int font = 0;
  double x = 0, y = 0;
  uint32_t color = 0xFFFFFF;
  double alpha = 1.0;
};

// A table of labels drawn together (renderers that show fixed texts; the
// song renderers draw their own).
class TGLRenderLabel : public TGLRenderText {
 public:
  int AddLabel(TLabelInfo label);
  void ClearLabels() { labels_.clear(); }
  int LabelCount() const { return static_cast<int>(labels_.size()); }
  TLabelInfo& Label(int index) { return labels_.at(static_cast<size_t>(index)); }
  // Draws every label in table order (2-D layer set up by the caller).
  void DrawLabels();

 private:
  std::vector<TLabelInfo> labels_;
};

}  // namespace zova
