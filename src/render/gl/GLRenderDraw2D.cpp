/*
 * Gives renderers a pixel-space 2-D layer. It covers the skin's border settings, colour conversion
 * with red in the lowest byte, filled and outlined rectangles, and the border rings drawn on an
 * orthographic view.
 */
#include "render/gl/GLRenderDraw2D.h"

#include <GL/gl.h>

#include <algorithm>

namespace zova {

void TGLRenderDraw2D::ApplySkin(const TGLRSkin& skin) {
  Invalidate();
  borderWidth_ = std::max(0, skin.borderWidth);
  borderCount_ = std::max(0, skin.borderCount);
  borderColors_ = skin.borderColors;
  // Missing colours are padded with 0 and extra ones dropped: 3 rings with one colour give {c, 0,
  // 0}.
  borderColors_.resize(static_cast<size_t>(borderCount_), 0);
  backgroundColor_ = skin.backgroundColor & 0xFFFFFF;
}

void TGLRenderDraw2D::SetColor(uint32_t color, double alpha) {
  // Example: 0x0000FF gives red 1, green 0, blue 0.
  glColor4d((color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0,
            std::clamp(alpha, 0.0, 1.0));
}

void TGLRenderDraw2D::SetClearColor(uint32_t color, double alpha) {
  glClearColor(static_cast<float>((color & 0xFF) / 255.0),
               static_cast<float>(((color >> 8) & 0xFF) / 255.0),
               static_cast<float>(((color >> 16) & 0xFF) / 255.0),
               static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

void TGLRenderDraw2D::FillRect(double left, double top, double right, double bottom) {
  glBegin(GL_QUADS);
  glVertex2d(left, top);
  glVertex2d(right, top);
  glVertex2d(right, bottom);
  glVertex2d(left, bottom);
  glEnd();
}

void TGLRenderDraw2D::FrameRect(double left, double top, double right, double bottom,
                                double lineWidth) {
  // Four strips that do not overlap (an overlap would stay undrawn under the
  // depth rule only by chance of order; strips give exact corners).
  const double h = lineWidth / 2;
  // Top and bottom strips span the corners; the side strips fill only between them.
  FillRect(left - h, top - h, right + h, top + h);        // top
  FillRect(left - h, bottom - h, right + h, bottom + h);  // bottom
  FillRect(left - h, top + h, left + h, bottom - h);      // left
  FillRect(right - h, top + h, right + h, bottom - h);    // right
}

void TGLRenderDraw2D::SetOrtho() {
  glViewport(0, 0, Width(), Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are swapped so y grows downwards.
  glOrtho(0, Width(), Height(), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void TGLRenderDraw2D::DrawBorders() {
  SetOrtho();
  glDisable(GL_TEXTURE_2D);
  const double w = borderWidth_;
  for (int i = 0; i < borderCount_; ++i) {
    SetColor(borderColors_[static_cast<size_t>(i)], 1.0);
    // This is the centre line of ring i. With w = 2 and i = 1, in = 3, so the strip covers 2 to 4:
    // pixels 2 and 3 from each edge.
    const double in = i * w + w / 2;
    FrameRect(in, in, Width() - in, Height() - in, w);
  }
}

}  // namespace zova
