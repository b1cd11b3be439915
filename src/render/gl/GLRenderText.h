#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/gl/GLRenderDraw2D.h"

namespace zova {

class TGlyphCache;

// Bitmap-font text: a table of fonts (each with its glyph lists, made on
// demand for the characters a text uses), texts drawn at a raster position
// and measured with the same glyphs. Sizes are points at 96 DPI.
class TGLRenderText : public TGLRenderDraw2D {
 public:
  // Measures a text in a font of the table (tests inject one).
  using TTextMeasurer = std::function<QSize(int font, const std::string& text)>;

  TGLRenderText();
  ~TGLRenderText() override;

  // Adds a font ("Arial" is served by Liberation Sans) and answers its index.
  int CreateFont(const std::string& name, int size, uint8_t style);
  void ClearFonts();
  int FontCount() const { return static_cast<int>(fonts_.size()); }

  // Draws a UTF-8 text in a font with its baseline starting at the current
  // position (DrawTextAt: at (x, y) in the 2-D layer's pixels), in the
  // current colour. Nothing for an empty text or a font outside the table.
  void DrawText(const std::string& text, int font);
  void DrawTextAt(const std::string& text, int font, double y, double x);
  // Width and height of a text; 0 × 0 for a font outside the table.
  QSize TextExtent(int font, const std::string& text);
  // A message at the centre in `color` over a red box at `alpha` outlined
  // in opaque red.
  void DrawMessage(const std::string& text, uint32_t color, double alpha);

  void SetTextMeasurer(TTextMeasurer measurer) { measurer_ = std::move(measurer); }
  TGlyphCache* FontCache(int font) const;

 private:
  std::vector<std::unique_ptr<TGlyphCache>> fonts_;
  double rasterX_ = 0, rasterY_ = 0;
  TTextMeasurer measurer_;
};

}  // namespace zova
