/*
 * Turns UTF-8 texts into 1-bit OpenGL bitmaps through Shape. Qt lays the text out on one line, and
 * each glyph not yet met is rasterised into a bottom-up bitmap stored by face and glyph index. Its
 * placement from the text's origin is recorded, and Join merges the placements into one bitmap.
 * Extent and Draw both go through Shape, so a measured text is shaped once for both. glyphs_ and
 * faces_ are never emptied, so the glyph pointers kept in placements stay valid when shaped_ is
 * cleared.
 */
#include "render/gl/GlyphCache.h"

#include <GL/gl.h>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace zova {
namespace {

// Shaped texts kept per font; the time display changes every frame, so the
// table is emptied when it grows past this.
constexpr size_t kMaxShaped = 512;

// Two runs in the same face give the same key: family, style name, pixel size, weight and an
// italic or oblique mark, joined by newlines.
std::string FaceKey(const QRawFont& raw) {
  return raw.familyName().toStdString() + '\n' + raw.styleName().toStdString() + '\n' +
         std::to_string(raw.pixelSize()) + '\n' + std::to_string(static_cast<int>(raw.weight())) +
         (raw.style() != QFont::StyleNormal ? "i" : "");
}

}  // namespace

// Ascent and descent are fixed here and give every extent's height, empty texts included.
TGlyphCache::TGlyphCache(QFont font) : font_(std::move(font)) {
  const QFontMetrics metrics(font_);
  ascent_ = metrics.ascent();
  descent_ = metrics.descent();
}

TGlyphCache::~TGlyphCache() = default;

const TGlyphCache::TShaped& TGlyphCache::Shape(const std::string& text) {
  // The answer refers into shaped_ and stays valid until a later call clears the table.
  if (auto it = shaped_.find(text); it != shaped_.end()) return it->second;
  // The whole table is dropped at 512 entries, not one entry; the new text is then its only entry.
  if (shaped_.size() >= kMaxShaped) shaped_.clear();

  TShaped shaped;
  QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Tabs, newlines and other controls below 0x20, and line or paragraph separators, become spaces:
  // "a\nb" shapes as "a b".
  for (QChar& c : string)  // one line, whatever the text holds
    if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph ||
        c.unicode() < 0x20)
      c = QLatin1Char(' ');
  QTextLayout layout(string, font_);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e7);
  layout.endLayout();
  int width = 0;
  if (line.isValid()) {
    width = static_cast<int>(std::ceil(line.naturalTextWidth()));
    const double baseline = line.ascent();
    for (const QGlyphRun& run : line.glyphRuns()) {
      const QRawFont raw = run.rawFont();
      // Faces are numbered from 0 in the order first met; the number goes in the key's top 32 bits
      // and the glyph index in the low 32.
      const auto [faceIt, added] =
          faces_.emplace(FaceKey(raw), static_cast<uint32_t>(faces_.size()));
      const uint64_t face = static_cast<uint64_t>(faceIt->second) << 32;
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < indexes.size(); ++i) {
        std::unique_ptr<TGlyph>& glyph = glyphs_[face | indexes[i]];
        if (!glyph) {
          // Rasterised once, without antialiasing, then kept.
          glyph = std::make_unique<TGlyph>();
          const QRectF box = raw.boundingRect(indexes[i]);
          // The box is rounded outward and widened by 1 pixel on each side. A box from (−0.3,
          // −9.6) to (6.2, 0.4) gives left −2, top −11, right 8 and bottom 2, which makes a 10 ×
          // 13 bitmap with origin (2, 2).
          const int left = static_cast<int>(std::floor(box.left())) - 1;
          const int top = static_cast<int>(std::floor(box.top())) - 1;
          const int right = static_cast<int>(std::ceil(box.right())) + 1;
          const int bottom = static_cast<int>(std::ceil(box.bottom())) + 1;
          glyph->width = std::max(0, right - left);
          glyph->height = std::max(0, bottom - top);
          glyph->xorig = -left;
          glyph->yorig = glyph->height + top;
          if (glyph->width > 0 && glyph->height > 0) {
            QImage image(glyph->width, glyph->height, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::white);
            QGlyphRun one;
            one.setRawFont(raw);
            one.setGlyphIndexes({indexes[i]});
            // Shifting the glyph by (−left, −top) puts its box's top-left corner at the image's
            // corner.
            one.setPositions({QPointF(-left, -top)});
            painter.drawGlyphRun(QPointF(0, 0), one);
            painter.end();
            const int stride = (glyph->width + 7) / 8;
            glyph->bits.assign(static_cast<size_t>(stride) * glyph->height, 0);
            for (int y = 0; y < glyph->height; ++y) {
              const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
              uint8_t* dst =
                  glyph->bits.data() + static_cast<size_t>(glyph->height - 1 - y) * stride;
              for (int x = 0; x < glyph->width; ++x)
                if (qAlpha(src[x]) >= 128) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
          }
        }
        // x rounds the pen position; y becomes an upward offset from the baseline, 0 for a glyph
        // sitting on it.
        shaped.glyphs.push_back({glyph.get(), static_cast<int>(std::lround(positions[i].x())),
                                 static_cast<int>(std::lround(baseline - positions[i].y()))});
      }
    }
  }
  shaped.extent = QSize(width, ascent_ + descent_);
  shaped.joined = Join(shaped.glyphs);
  return shaped_.emplace(text, std::move(shaped)).first->second;
}

// The joined box is the union of the glyph boxes in text coordinates. Glyphs 10 wide with xorig 2
// placed at x 0 and 8 span −2 to 16, giving a bitmap 18 wide with xorig 2.
TGlyphCache::TJoined TGlyphCache::Join(const std::vector<TPlaced>& glyphs) {
  TJoined joined;
  bool any = false;
  int left = 0, bottom = 0, right = 0, top = 0;
  for (const TPlaced& placed : glyphs) {
    const TGlyph& glyph = *placed.glyph;
    if (glyph.bits.empty()) continue;
    const int l = placed.x - glyph.xorig, b = placed.y - glyph.yorig;
    left = any ? std::min(left, l) : l;
    bottom = any ? std::min(bottom, b) : b;
    right = any ? std::max(right, l + glyph.width) : l + glyph.width;
    top = any ? std::max(top, b + glyph.height) : b + glyph.height;
    any = true;
  }
  if (!any) return joined;
  joined.width = right - left;
  joined.height = top - bottom;
  joined.xorig = -left;
  joined.yorig = -bottom;
  const int stride = (joined.width + 7) / 8;
  joined.bits.assign(static_cast<size_t>(stride) * joined.height, 0);
  // Bits are or-ed: where glyphs overlap, both sets of pixels are drawn, as
  // when each is drawn on its own.
  for (const TPlaced& placed : glyphs) {
    const TGlyph& glyph = *placed.glyph;
    if (glyph.bits.empty()) continue;
    const int glyphStride = (glyph.width + 7) / 8;
    // Both bitmaps are bottom-up, so each glyph row ors straight onto joined row y0 + row.
    const int x0 = placed.x - glyph.xorig - left, y0 = placed.y - glyph.yorig - bottom;
    for (int row = 0; row < glyph.height; ++row) {
      const uint8_t* src = glyph.bits.data() + static_cast<size_t>(row) * glyphStride;
      uint8_t* dst = joined.bits.data() + static_cast<size_t>(y0 + row) * stride;
      for (int col = 0; col < glyph.width; ++col)
        if (src[col / 8] & (0x80 >> (col % 8))) {
          const int x = x0 + col;
          dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
  }
  return joined;
}

QSize TGlyphCache::Extent(const std::string& text) {
  if (text.empty()) return QSize(0, ascent_ + descent_);
  return Shape(text).extent;
}

void TGlyphCache::Draw(const std::string& text, int x, int y, float depth) {
  if (text.empty()) return;
  const TJoined& joined = Shape(text).joined;
  if (joined.bits.empty()) return;
  // Rows are packed to whole bytes, not to 4, so the unpack alignment must be 1.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // glWindowPos sets the raster position in window pixels without the matrices; glBitmap's zero
  // advance leaves it there.
  glWindowPos3f(static_cast<float>(x), static_cast<float>(y), depth);
  glBitmap(joined.width, joined.height, static_cast<float>(joined.xorig),
           static_cast<float>(joined.yorig), 0, 0, joined.bits.data());
}

}  // namespace zova
