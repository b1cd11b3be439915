#pragma once

#include <QImage>

#include "skins/box/SkinBoxBase.h"

namespace zova {

class TBitmapCanvas;

// Display states a box can be drawn in (a button's looks).
enum TSkinBoxState : int {
  sbsNormal = 0,
  sbsDown = 2,
  sbsSelected = 3,
  sbsChecked = 4,
};

// The skin box of any control: place, size, anchors and visibility.
class TSkinBox : public TSkinBoxBase {
  ZOVA_SKIN_BOX_CLASS()

 public:
  // Controls are never made larger than this (an X11 window's limit).
  static constexpr int kMaxControlSide = 32767;

  int32_t CtrlLeft = 0;
  int32_t CtrlTop = 0;
  int32_t CtrlWidth = 10;
  int32_t CtrlHeight = 8;
  uint8_t AnchorHori = 3;  // anchoring code (see Anchors.h)
  uint8_t AnchorVerti = 3;
  bool Visible = true;

  void Reset() override;
  void Assign(const TMetaSkinBox& source) override;
  void ApplyTo(QWidget* control) const override;
  void ReadFrom(const QWidget* control) override;

  // Draws the box for the editors, scaled into the canvas's clip rectangle
  // over what it holds (the transparent colour lets it show).
  virtual void DrawPreview(int state, TBitmapCanvas& canvas) const;

  // The box's look in a display state at a size: the fill of that state
  // drawn on a bitmap first filled with `background`. A plain box has one
  // look (its main fill).
  virtual QImage RenderState(int state, int width, int height, TColor background = clWhite) const;

 protected:
  void WriteKeys(TSkinBoxWriter& writer) const override;
  void ReadKeys(const TSkinBoxReader& reader) override;
  // A bitmap of that size filled with `background` (a null image when the
  // size is empty or too large to draw).
  static QImage NewBitmap(int width, int height, TColor background);
  // Makes the box's normal look the glyph of a button `control` (2 pixels
  // smaller than the button each way, the transparent colour see-through);
  // other controls are left as they are.
  void ApplyGlyphTo(QWidget* control) const;
};

// A copy of `image` (ARGB32) in which the pixels of colour `transparent` have
// alpha 0 and all others are opaque.
QImage TransparentColorToAlpha(const QImage& image, TColor transparent);

}  // namespace zova
