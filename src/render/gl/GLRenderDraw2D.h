#pragma once

#include <cstdint>
#include <vector>

#include "render/gl/GLRSkin.h"
#include "render/gl/GLRender.h"

namespace zova {

// The 2-D layer: an orthographic projection in pixels (y down), colours as
// values with red in the lowest byte, filled and outlined rectangles, and
// the skin's border rings.
//
// Every 2-D shape and text is drawn at the same depth with the depth test
// "less" on, so a pixel already drawn in the frame is never drawn again by
// a later shape: the drawing order is the order of precedence (a box drawn
// after its text appears behind it).
class TGLRenderDraw2D : public TGLRender {
 public:
  // Takes the skin's border rings and background colour (later classes take
  // more of it).
  virtual void ApplySkin(const TGLRSkin& skin);

  // The current colour at `alpha` (0..1).
  static void SetColor(uint32_t color, double alpha);
  static void SetClearColor(uint32_t color, double alpha);
  // The rectangle from (left, top) to (right, bottom).
  static void FillRect(double left, double top, double right, double bottom);
  // Its outline, `lineWidth` pixels wide, centred on the rectangle's edges.
  static void FrameRect(double left, double top, double right, double bottom, double lineWidth);
  // Viewport over the whole surface, x from 0 to width, y from 0 (top) to
  // height (bottom).
  void SetOrtho();
  // The border rings, outermost first: ring i covers the pixels i·w to
  // (i+1)·w − 1 from each edge, in border colour i.
  void DrawBorders();

  int BorderWidth() const { return borderWidth_; }
  int BorderCount() const { return borderCount_; }
  const std::vector<uint32_t>& BorderColors() const { return borderColors_; }
  uint32_t BackgroundColor() const { return backgroundColor_; }

 private:
  int borderWidth_ = 1;
  int borderCount_ = 0;
  std::vector<uint32_t> borderColors_;
  uint32_t backgroundColor_ = 0;
};

}  // namespace zova
