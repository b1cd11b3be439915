/*
 * Keeps labels in insertion order: AddLabel returns the new label's index, and DrawLabels draws
 * each one in its own colour and alpha.
 */
#include "render/gl/GLRenderLabel.h"

namespace zova {

int TGLRenderLabel::AddLabel(TLabelInfo label) {
  labels_.push_back(std::move(label));
  return LabelCount() - 1;
}

void TGLRenderLabel::DrawLabels() {
  for (const TLabelInfo& label : labels_) {
    SetColor(label.color, label.alpha);
    // DrawTextAt takes y before x.
    DrawTextAt(label.text, label.font, label.y, label.x);
  }
}

}  // namespace zova
