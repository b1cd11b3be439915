#pragma once

#include <QFont>
#include <QSize>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zova {

// One font of the song screen drawn as OpenGL bitmaps: texts are shaped
// with Qt (so accented letters, any script and fallback fonts come out as
// the characters they are), each glyph a text uses is rasterised once (no
// antialiasing), and a text's glyphs are joined into one bitmap kept with
// its shaping, drawn with a single glBitmap. (A software OpenGL pays for
// each glBitmap call, whatever its size: one call per text instead of one
// per glyph made the screen's frames several times cheaper.) The joined
// bitmap has exactly the pixels the glyphs would set one by one. Measuring
// uses the same shaping, so widths match what is drawn.
//
// No OpenGL objects are kept; Draw needs the context current.
class TGlyphCache {
 public:
  explicit TGlyphCache(QFont font);
  ~TGlyphCache();
  TGlyphCache(const TGlyphCache&) = delete;
  TGlyphCache& operator=(const TGlyphCache&) = delete;

  const QFont& Font() const { return font_; }

  // Width (advance) and height (ascent + descent) of a UTF-8 text.
  QSize Extent(const std::string& text);
  // Draws the text with its baseline origin at window pixel (x, y) (origin
  // at the bottom left, as OpenGL counts), at depth `depth`, in the
  // current colour.
  void Draw(const std::string& text, int x, int y, float depth);

  // For tests and benchmarks: glyphs rasterised so far, texts shaped.
  size_t GlyphCount() const { return glyphs_.size(); }
  size_t ShapedCount() const { return shaped_.size(); }

 private:
  struct TGlyph {
    int width = 0, height = 0;  // bitmap size
    int xorig = 0, yorig = 0;   // origin from the bitmap's lower-left corner
    std::vector<uint8_t> bits;  // rows bottom-up, 1 bit per pixel, MSB first
  };
  struct TPlaced {
    TGlyph* glyph;
    int x, y;  // from the text's origin, y up
  };
  // A text's glyphs joined into one bitmap (rows bottom-up), with the
  // text's origin at (xorig, yorig) from its lower-left corner.
  struct TJoined {
    int width = 0, height = 0;
    int xorig = 0, yorig = 0;
    std::vector<uint8_t> bits;
  };
  struct TShaped {
    std::vector<TPlaced> glyphs;
    QSize extent;
    TJoined joined;
  };

  const TShaped& Shape(const std::string& text);
  static TJoined Join(const std::vector<TPlaced>& glyphs);

  QFont font_;
  int ascent_ = 0, descent_ = 0;
  // Glyphs by (face, glyph index); faces numbered as met (fallback fonts).
  std::unordered_map<uint64_t, std::unique_ptr<TGlyph>> glyphs_;
  std::unordered_map<std::string, uint32_t> faces_;
  std::unordered_map<std::string, TShaped> shaped_;
};

}  // namespace zova
