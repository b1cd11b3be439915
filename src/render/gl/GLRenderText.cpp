/*
 * Keeps a table of fonts, each a TGlyphCache owned at its index, and draws or measures texts
 * through them from a raster position kept in the 2-D layer's top-down pixels. That position is
 * turned into OpenGL's bottom-up window pixels when drawn. Underline and strike-out are not in the
 * glyph bitmaps; they are filled as rectangles after the text.
 */
#include "render/gl/GLRenderText.h"

#include <GL/gl.h>

#include <QFont>
#include <QFontMetrics>
#include <cmath>

#include "render/gl/GLRSkin.h"
#include "render/gl/GlyphCache.h"

namespace zova {
namespace {

// The 2-D layer's depth (z 0 of its orthographic projection).
constexpr float kDepth2D = 0.5f;

}  // namespace

TGLRenderText::TGLRenderText() = default;

TGLRenderText::~TGLRenderText() = default;

int TGLRenderText::CreateFont(const std::string& name, int size, uint8_t style) {
  QFont font(QString::fromStdString(name));
  // Points at 96 DPI, whatever the screen says.
  font.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(size * 96.0 / 72.0))));
  font.setBold(style & TGLRFont::kBold);
  font.setItalic(style & TGLRFont::kItalic);
  font.setUnderline(style & TGLRFont::kUnderline);
  font.setStrikeOut(style & TGLRFont::kStrikeOut);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  // Indexes count up from 0 in creation order; ClearFonts destroys every cache, so pointers from
  // FontCache die with it.
  fonts_.push_back(std::make_unique<TGlyphCache>(font));
  return static_cast<int>(fonts_.size()) - 1;
}

void TGLRenderText::ClearFonts() {
  fonts_.clear();
}

TGlyphCache* TGLRenderText::FontCache(int font) const {
  return font >= 0 && font < FontCount() ? fonts_[static_cast<size_t>(font)].get() : nullptr;
}

void TGLRenderText::DrawText(const std::string& text, int font) {
  TGlyphCache* cache = FontCache(font);
  if (text.empty() || !cache) return;
  const int x = static_cast<int>(std::floor(rasterX_));
  const int y = static_cast<int>(std::floor(rasterY_));
  // The cache counts y from the bottom, so the top-down y is flipped against the layer's height.
  cache->Draw(text, x, Height() - y, kDepth2D);
  const QFont& qfont = cache->Font();
  if (qfont.underline() || qfont.strikeOut()) {
    const QFontMetrics metrics(qfont);
    const int width = cache->Extent(text).width();
    // At least 1 pixel thick; e.g. baseline y 100 and underline position 2 give a rectangle from
    // 102 to 103.
    const int line = std::max(1, metrics.lineWidth());
    if (qfont.underline())
      FillRect(x, y + metrics.underlinePos(), x + width, y + metrics.underlinePos() + line);
    if (qfont.strikeOut())
      FillRect(x, y - metrics.strikeOutPos(), x + width, y - metrics.strikeOutPos() + line);
  }
}

// y comes before x here; the position stays set for later DrawText calls.
void TGLRenderText::DrawTextAt(const std::string& text, int font, double y, double x) {
  rasterX_ = x;
  rasterY_ = y;
  DrawText(text, font);
}

QSize TGLRenderText::TextExtent(int font, const std::string& text) {
  // An injected measurer answers for every font, even one outside the table.
  if (measurer_) return measurer_(font, text);
  TGlyphCache* cache = FontCache(font);
  return cache ? cache->Extent(text) : QSize(0, 0);
}

void TGLRenderText::DrawMessage(const std::string& text, uint32_t color, double alpha) {
  const QSize extent = TextExtent(0, text);
  const double tw = extent.width(), th = extent.height();
  const double x = Width() / 2.0 - tw / 2;
  const double y = Height() / 2.0 - th / 2;
  SetColor(color, 1.0);
  DrawTextAt(text, 0, y, x);
  // Margins scale with the text's place: for Width 800 and a text 200 wide, x is 300 and the box
  // spans 180 to 620.
  const double left = x - 0.4 * x, top = y - th / 2 - 0.1 * y;
  const double right = x + tw + 0.4 * x, bottom = y + 0.1 * y;
  SetColor(0x0000FF, alpha);
  FillRect(left, top, right, bottom);
  SetColor(0x0000FF, 1.0);
  FrameRect(left, top, right, bottom, 2);
}

}  // namespace zova
