#pragma once

#include <QImage>

#include "skins/box/Gradient.h"

namespace zova {

class TBitmapCanvas;
class TFillInfo;
class TMetaSkinBoxBorder;
class TMetaSkinBoxFill;
class TSkinBox;

// Turns skin boxes into pixels: border lines, the shadow half of the border,
// and the fill (colour with a brush pattern, gradient, stretched or tiled
// picture), over the transparent colour T that the receiving control treats
// as see-through. One process-wide instance (it owns the gradient it
// renders with); drawing happens on the user-interface thread only.
class TSkinDrawCanvas {
 public:
  static TSkinDrawCanvas& Instance();

  TGradient& Gradient() { return gradient_; }

  // DrawFill with the box's main fill.
  void DrawBox(const TMetaSkinBoxFill& box, TBitmapCanvas& canvas);
  // Draws the box's border and `fill` over the canvas's clip rectangle R:
  // colour fills without picture, gradients as a picture rendered from
  // their definition, pictures (none: as a colour fill); fill style 3 only
  // paints R with T, without border.
  void DrawFill(const TMetaSkinBoxBorder& box, const TFillInfo& fill, TBitmapCanvas& canvas);
  // The editors' preview: the box drawn at its own size (CtrlWidth ×
  // CtrlHeight) in display state `state`, over `background`, then stretched
  // into the canvas's clip rectangle keeping its proportions (centred), with
  // T transparent.
  void DrawPreviewScaled(const TSkinBox& box, TBitmapCanvas& canvas, TColor background,
                         int state = 0);
  // A gradient definition rendered at its size.
  void RenderGradient(const TGradientInfo& info, QImage& target);

 private:
  TSkinDrawCanvas() = default;
  void DrawWithPicture(const TMetaSkinBoxBorder& box, const TFillInfo& fill, const QImage* picture,
                       bool pictureIsBitmap, TBitmapCanvas& canvas);

  TGradient gradient_;
};

}  // namespace zova
