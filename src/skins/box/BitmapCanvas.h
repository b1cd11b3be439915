#pragma once

#include <QImage>
#include <cstdint>
#include <span>

#include "common/SystemColors.h"
#include "skins/box/Rect.h"

namespace zova {

// Brush styles, in the order skins store them ("BgStyle").
enum TBrushStyle : uint8_t {
  bsSolid = 0,
  bsClear = 1,
  bsHorizontal = 2,
  bsVertical = 3,
  bsFDiagonal = 4,  // "\" lines
  bsBDiagonal = 5,  // "/" lines
  bsCross = 6,
  bsDiagCross = 7,
};
constexpr int kBrushStyleCount = 8;

// Flood fill modes: fill the area of one colour (surface), or everything up
// to a border colour (border).
enum class TFloodFillStyle { fsSurface, fsBorder };

struct TCanvasPen {
  TColor Color = clBlack;
  int Width = 1;  // 0 draws 1 pixel wide, as 1 does
  bool Visible = true;
};

// The brush fills interiors. Hatch styles paint their lines in the brush
// colour and leave the gaps untouched. A brush bitmap, when set, paints
// instead: pixel (x, y) takes the bitmap's pixel (x mod width, y mod height),
// so the pattern repeats from the canvas origin.
class TCanvasBrush {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;

  const QImage& Bitmap() const { return bitmap_; }
  void SetBitmap(const QImage& bitmap);  // a null image removes it
  bool HasBitmap() const { return !bitmap_.isNull(); }

 private:
  QImage bitmap_;  // RGB32
};

// A small raster canvas over a QImage (32-bit RGB) with the primitives the
// skin drawing needs. No antialiasing. Rectangles exclude their right and
// bottom edges; rounded corners are given by the width and height of the
// corner ellipse; a pen of width w is centred on the outline (w / 2 pixels
// outside, the rest inside). Colours are TColor values (system colours are
// resolved). Everything is clipped to the clip rectangle, the whole image by
// default.
class TBitmapCanvas {
 public:
  // Works on `image`, which is converted to 32-bit RGB when it is not.
  explicit TBitmapCanvas(QImage& image);

  QImage& Image() { return image_; }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  const TRect& ClipRect() const { return clip_; }
  // Limited to the image.
  void SetClipRect(const TRect& rect);

  TCanvasPen Pen;
  TCanvasBrush Brush;

  // The RGB colour of a pixel (0 outside the image).
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // The rectangle with the brush only.
  void FillRect(const TRect& rect);
  // Outline with the pen, interior with the brush.
  void Rectangle(const TRect& rect);
  void RoundRect(const TRect& rect, int ellipseWidth, int ellipseHeight);
  // Polygon with its outline (pen) and interior (brush, even-odd rule);
  // vertices are pixel positions.
  void Polygon(std::span<const TPoint> points);
  // A line from `from` to `to`, both ends included.
  void Line(TPoint from, TPoint to);
  // Fills with the brush, from (x, y), the 4-connected area of the colour
  // `color` (surface) or of every colour but `color` (border).
  void FloodFill(int x, int y, TColor color, TFloodFillStyle style);
  // Copies `source` to (x, y).
  void Draw(int x, int y, const QImage& source);
  // Copies the pixels of `source` that are not of the colour `transparent`.
  void DrawTransparent(int x, int y, const QImage& source, TColor transparent);
  // Stretches `source` over `dest`, nearest pixel.
  void StretchDraw(const TRect& dest, const QImage& source);
  void StretchDrawTransparent(const TRect& dest, const QImage& source, TColor transparent);

 private:
  void PaintBrushSpan(int y, int x0, int x1);
  void PaintPenSpan(int y, int x0, int x1);
  void StretchCopy(const TRect& dest, const QImage& source, bool transparent, QRgb key);
  void StampPen(int x, int y);

  QImage& image_;
  TRect clip_;
};

// The RGB32 pixel value of a colour, and back.
QRgb ColorToPixel(TColor color);
TColor PixelToColor(QRgb pixel);

}  // namespace zova
