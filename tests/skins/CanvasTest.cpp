// The drawing canvas: exclusive right and bottom edges, centred pens,
// rounded corners, polygons, both flood fill modes with solid, hatched and
// bitmap brushes, nearest-pixel stretching and transparent copies.
#include <gtest/gtest.h>

#include "SkinTestKit.h"
#include "skins/box/BitmapCanvas.h"

namespace zova {
namespace {

using test::At;

constexpr TColor kBack = 0xFFFFFF, kPen = 0x0000FF, kFill = 0x00FF00, kOther = 0xFF0000;

QImage Blank(int w, int h, TColor color = kBack) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(ColorToPixel(color));
  return image;
}

// The pixels of one row as letters: '.' back, 'P' pen, 'F' fill, 'O' other.
std::string Row(const QImage& image, int y) {
  std::string row;
  for (int x = 0; x < image.width(); ++x) {
    const TColor c = At(image, x, y);
    row += c == kBack ? '.' : c == kPen ? 'P' : c == kFill ? 'F' : c == kOther ? 'O' : '?';
  }
  return row;
}

TEST(BitmapCanvas, RectanglesExcludeRightAndBottomEdges) {
  QImage image = Blank(8, 5);
  TBitmapCanvas canvas(image);
  canvas.Brush.Color = kFill;
  canvas.FillRect({1, 1, 4, 3});
  EXPECT_EQ(Row(image, 0), "........");
  EXPECT_EQ(Row(image, 1), ".FFF....");
  EXPECT_EQ(Row(image, 2), ".FFF....");
  EXPECT_EQ(Row(image, 3), "........");
  canvas.Pen.Color = kPen;
  canvas.Rectangle({4, 0, 8, 5});
  EXPECT_EQ(Row(image, 0), "....PPPP");
  EXPECT_EQ(Row(image, 2), ".FFFPFFP");
  EXPECT_EQ(Row(image, 4), "....PPPP");
}

TEST(BitmapCanvas, WidePensAreCentredOnTheOutline) {
  // Width 3: one pixel outside the outline, one inside.
  QImage image = Blank(16, 16);
  TBitmapCanvas canvas(image);
  canvas.Pen.Color = kPen;
  canvas.Pen.Width = 3;
  canvas.Brush.Color = kFill;
  canvas.Rectangle({3, 3, 13, 13});
  EXPECT_EQ(Row(image, 1), "................");
  EXPECT_EQ(Row(image, 2), "..PPPPPPPPPPPP..");
  EXPECT_EQ(Row(image, 4), "..PPPPPPPPPPPP..");
  EXPECT_EQ(Row(image, 5), "..PPPFFFFFFPPP..");
  EXPECT_EQ(Row(image, 10), "..PPPFFFFFFPPP..");
  EXPECT_EQ(Row(image, 11), "..PPPPPPPPPPPP..");
  EXPECT_EQ(Row(image, 13), "..PPPPPPPPPPPP..");
  EXPECT_EQ(Row(image, 14), "................");
  // Width 2: one pixel outside, none inside.
  QImage two = Blank(8, 8);
  TBitmapCanvas canvas2(two);
  canvas2.Pen.Color = kPen;
  canvas2.Pen.Width = 2;
  canvas2.Brush.Color = kFill;
  canvas2.Rectangle({2, 2, 6, 6});
  EXPECT_EQ(Row(two, 0), "........");
  EXPECT_EQ(Row(two, 1), ".PPPPPP.");
  EXPECT_EQ(Row(two, 3), ".PPFFPP.");
  EXPECT_EQ(Row(two, 6), ".PPPPPP.");
}

TEST(BitmapCanvas, RoundedCornersFollowTheCornerEllipse) {
  QImage image = Blank(12, 12);
  TBitmapCanvas canvas(image);
  canvas.Pen.Color = kPen;
  canvas.Brush.Color = kFill;
  canvas.RoundRect({0, 0, 12, 12}, 9, 9);
  // Corner radius 4: the outline leaves the corners; the brush fills inside.
  EXPECT_EQ(Row(image, 0), "....PPPP....");
  EXPECT_EQ(Row(image, 1), "..PPFFFFPP..");
  EXPECT_EQ(Row(image, 5), "PFFFFFFFFFFP");
  for (int y = 0; y < 12; ++y) {
    const std::string row = Row(image, y);
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << y;
    EXPECT_EQ(row, Row(image, 11 - y)) << y;
  }
  // An ellipse as large as the rectangle makes an ellipse; 0 or 1 makes
  // square corners.
  QImage square = Blank(6, 6);
  TBitmapCanvas canvas2(square);
  canvas2.Pen.Color = kPen;
  canvas2.RoundRect({0, 0, 6, 6}, 1, 1);
  EXPECT_EQ(Row(square, 0), "PPPPPP");
}

TEST(BitmapCanvas, FloodFillFollowsFourNeighboursInBothModes) {
  // A diagonal of pen colour splits the image for a 4-connected fill.
  QImage image = Blank(6, 6);
  TBitmapCanvas canvas(image);
  for (int i = 0; i < 6; ++i) canvas.SetPixel(i, i, kPen);
  canvas.Brush.Color = kFill;
  canvas.FloodFill(0, 5, kPen, TFloodFillStyle::fsBorder);
  EXPECT_EQ(Row(image, 0), "P.....");
  EXPECT_EQ(Row(image, 3), "FFFP..");
  EXPECT_EQ(Row(image, 5), "FFFFFP");
  // Surface: only the colour under the start point.
  canvas.Brush.Color = kOther;
  canvas.FloodFill(5, 0, kBack, TFloodFillStyle::fsSurface);
  EXPECT_EQ(Row(image, 0), "POOOOO");
  EXPECT_EQ(Row(image, 5), "FFFFFP");
  // Starting on the border colour (border mode) or off the surface colour
  // (surface mode) fills nothing.
  const QImage before = image;
  canvas.FloodFill(0, 0, kPen, TFloodFillStyle::fsBorder);
  canvas.FloodFill(0, 0, kBack, TFloodFillStyle::fsSurface);
  EXPECT_EQ(image, before);
}

TEST(BitmapCanvas, HatchedBrushesLeaveTheirGapsAlone) {
  struct Case {
    TBrushStyle style;
    const char* rows[3];  // rows 0, 1 and 7 of a 10-wide fill
  };
  const Case cases[] = {
      {bsHorizontal, {"FFFFFFFFFF", "..........", ".........."}},
      {bsVertical, {"F.......F.", "F.......F.", "F.......F."}},
      {bsFDiagonal, {"F.......F.", ".F.......F", ".......F.."}},
      {bsBDiagonal, {".......F..", "......F...", "F.......F."}},
      {bsCross, {"FFFFFFFFFF", "F.......F.", "F.......F."}},
      {bsDiagCross, {"F......FF.", ".F....F..F", "F......FF."}},
      {bsClear, {"..........", "..........", ".........."}},
  };
  for (const Case& c : cases) {
    QImage image = Blank(10, 8);
    TBitmapCanvas canvas(image);
    canvas.Brush.Color = kFill;
    canvas.Brush.Style = c.style;
    canvas.FillRect({0, 0, 10, 8});
    EXPECT_EQ(Row(image, 0), c.rows[0]) << int(c.style);
    EXPECT_EQ(Row(image, 1), c.rows[1]) << int(c.style);
    EXPECT_EQ(Row(image, 7), c.rows[2]) << int(c.style);
  }
}

TEST(BitmapCanvas, BitmapBrushesRepeatFromTheOrigin) {
  QImage pattern = Blank(3, 2, kOther);
  pattern.setPixel(0, 0, ColorToPixel(kPen));
  QImage image = Blank(9, 5);
  TBitmapCanvas canvas(image);
  canvas.Brush.SetBitmap(pattern);
  canvas.FillRect({1, 1, 9, 5});
  EXPECT_EQ(Row(image, 0), ".........");
  EXPECT_EQ(Row(image, 1), ".OOOOOOOO");
  EXPECT_EQ(Row(image, 2), ".OOPOOPOO");
  EXPECT_EQ(Row(image, 4), ".OOPOOPOO");
}

TEST(BitmapCanvas, StretchingTakesThePixelUnderEachCentre) {
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, ColorToPixel(kPen));
  source.setPixel(1, 0, ColorToPixel(kFill));
  QImage image = Blank(9, 2);
  TBitmapCanvas canvas(image);
  canvas.StretchDraw({0, 0, 4, 1}, source);
  canvas.StretchDraw({4, 0, 7, 1}, source);
  canvas.StretchDraw({7, 1, 9, 2}, source);
  EXPECT_EQ(Row(image, 0), "PPFFPFF..");
  EXPECT_EQ(Row(image, 1), ".......PF");
  // Clipped to the clip rectangle, and transparent copies skip one colour.
  QImage clipped = Blank(6, 1);
  TBitmapCanvas canvas2(clipped);
  canvas2.SetClipRect({1, 0, 5, 1});
  canvas2.StretchDraw({-2, 0, 8, 1}, source);
  EXPECT_EQ(Row(clipped, 0), ".PPFF.");
  QImage keyed = Blank(3, 1);
  TBitmapCanvas canvas3(keyed);
  canvas3.DrawTransparent(1, 0, source, kPen);
  EXPECT_EQ(Row(keyed, 0), "..F");
}

TEST(BitmapCanvas, PolygonsFillTheirInsideAndOutline) {
  QImage image = Blank(7, 7);
  TBitmapCanvas canvas(image);
  canvas.Pen.Color = kPen;
  canvas.Brush.Color = kFill;
  const TPoint triangle[] = {{0, 0}, {6, 0}, {0, 6}};
  canvas.Polygon(triangle);
  EXPECT_EQ(Row(image, 0), "PPPPPPP");
  EXPECT_EQ(Row(image, 1), "PFFFFP.");
  EXPECT_EQ(Row(image, 3), "PFFP...");
  EXPECT_EQ(Row(image, 6), "P......");
}

}  // namespace
}  // namespace zova
