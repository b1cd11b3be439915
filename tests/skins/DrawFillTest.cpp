// Drawing skin boxes: the transparent colour, brush styles, border rings at
// their insets, rounded corners, the shadow half, stretched and tiled
// pictures, gradients (ramps, patterns, rotation, shift, reverse) and the
// editors' preview. Pictures of every gradient style and brush pattern go to
// $ZOVA_SHOTS_DIR for review.
#include <gtest/gtest.h>

#include <QBuffer>

#include "GuiTestSupport.h"
#include "SkinTestKit.h"
#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkbZoButton.h"
#include "skins/box/SkinDrawCanvas.h"

namespace zova {
namespace {

using test::At;

constexpr TColor kT = 0x0000FF;  // transparent colour: pure red
constexpr TColor kBg = 0x00C000;
constexpr TColor kC0 = 0x800000, kC1 = 0x008080, kC2 = 0x808000;

QImage Draw(const TSkinBox& box, int w, int h, const TFillInfo* fill = nullptr) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  TBitmapCanvas canvas(image);
  TSkinDrawCanvas::Instance().DrawFill(box, fill ? *fill : box.MainFill, canvas);
  return image;
}

bool All(const QImage& image, TColor color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) != color) return false;
  return true;
}

void MakeColour(TSkinBox& box) {
  box.TransparentColor = kT;
  box.MainFill.BgColor = kBg;
}

void MakeBorder(TSkinBox& box, int width) {
  MakeColour(box);
  box.DrawBorder = true;
  box.LineWidth = width;
  box.NbLines = 3;
  box.TabColor = {kC0, kC1, kC2};
}

TEST(DrawFill, TransparentStylesLeaveOnlyTheTransparentColour) {
  TSkinBox none;
  MakeBorder(none, 2);  // the border does not count for style 3
  none.MainFill.FillStyle = fillNone;
  EXPECT_TRUE(All(Draw(none, 30, 20), kT));
  TSkinBox clear;
  MakeColour(clear);
  clear.MainFill.BgStyle = bsClear;
  EXPECT_TRUE(All(Draw(clear, 30, 20), kT));
  TSkinBox solid;
  MakeColour(solid);
  EXPECT_TRUE(All(Draw(solid, 30, 20), kBg));
}

TEST(DrawFill, BorderRingsLieAtTheirInsets) {
  // Width 1: ring i at inset 1 + i, the fill from 1 + N, T outside.
  {
    TSkinBox box;
    MakeBorder(box, 1);
    const QImage image = Draw(box, 40, 30);
    const TColor expected[] = {kT, kC0, kC1, kC2, kBg, kBg};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(At(image, i, 15), expected[i]) << i;
      EXPECT_EQ(At(image, 39 - i, 15), expected[i]) << i;
      EXPECT_EQ(At(image, 20, i), expected[i]) << i;
      EXPECT_EQ(At(image, 20, 29 - i), expected[i]) << i;
    }
  }
  // Width 3: each ring's pen is centred on its inset 3 + 3i (one pixel out,
  // one in); the fill outline sits at inset 3 + 3N = 12.
  {
    TSkinBox box;
    MakeBorder(box, 3);
    const QImage image = Draw(box, 40, 30);
    const TColor expected[] = {kT, kT, kC0, kC0, kC0, kC1, kC1, kC1, kC2, kC2, kC2, kT, kBg, kBg};
    for (int i = 0; i < 14; ++i) {
      EXPECT_EQ(At(image, i, 15), expected[i]) << i;
      EXPECT_EQ(At(image, 39 - i, 15), expected[i]) << i;
    }
  }
  // Without filling between the lines only the pens show (width 1 leaves no
  // gap; the last ring always encloses T before the fill).
  TSkinBox open;
  MakeBorder(open, 1);
  open.FillInterBorder = false;
  EXPECT_EQ(At(Draw(open, 40, 30), 2, 15), kC1);
}

TEST(DrawFill, RoundedBordersHaveTransparentCorners) {
  TSkinBox box;
  MakeBorder(box, 1);
  box.RoundBorderWidth = 20;
  box.RoundBorderHeight = 14;
  const QImage image = Draw(box, 60, 40);
  for (auto [x, y] : {std::pair{0, 0}, {2, 2}, {59, 0}, {57, 2}, {0, 39}, {2, 37}, {59, 39}})
    EXPECT_EQ(At(image, x, y), kT) << x << "," << y;
  EXPECT_EQ(At(image, 30, 1), kC0);  // the straight part of the outer ring
  EXPECT_EQ(At(image, 1, 20), kC0);
  EXPECT_EQ(At(image, 30, 20), kBg);
  // A stretched picture is cut to the same outline.
  TSkinBox picture;
  picture.Assign(box);
  picture.MainFill.FillStyle = fillPicture;
  QImage blue(4, 4, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 255));
  picture.MainFill.SetPicture(std::make_unique<TSkinPicture>(blue, TPictureFormat::kBmp));
  const QImage drawn = Draw(picture, 60, 40);
  EXPECT_EQ(At(drawn, 0, 0), kT);
  EXPECT_EQ(At(drawn, 30, 20), 0xFF0000u);
  EXPECT_EQ(At(drawn, 30, 1), kC0);
}

TEST(DrawFill, ShadowColoursTakeTheLowerRightHalf) {
  constexpr TColor kS0 = 0x404040, kS1 = 0x505050, kS2 = 0x606060;
  TSkinBox box;
  MakeBorder(box, 1);
  box.UseShadowColor = true;
  box.TabColorShadow = {kS0, kS1, kS2};
  const QImage image = Draw(box, 40, 30);
  EXPECT_EQ(At(image, 20, 1), kC0);   // top
  EXPECT_EQ(At(image, 1, 15), kC0);   // left
  EXPECT_EQ(At(image, 20, 28), kS0);  // bottom
  EXPECT_EQ(At(image, 38, 15), kS0);  // right
  EXPECT_EQ(At(image, 20, 26), kS2);
  EXPECT_EQ(At(image, 36, 15), kS2);
  EXPECT_EQ(At(image, 20, 15), kBg);
  // The split runs along the diagonal from the lower-left to the upper-right
  // corner.
  EXPECT_EQ(At(image, 2, 26), kC1);
}

TEST(DrawFill, TiledPicturesRepeatWithThePictureSize) {
  TSkinBox box;
  MakeColour(box);
  box.MainFill.FillStyle = fillPicture;
  box.MainFill.FillMethod = fmTiled;
  const QImage tile = test::PatternImage(5, 3);
  box.MainFill.SetPicture(std::make_unique<TSkinPicture>(tile, TPictureFormat::kBmp));
  const QImage image = Draw(box, 41, 29);
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 41; ++x)
      ASSERT_EQ(image.pixel(x, y), tile.pixel(x % 5, y % 3)) << x << "," << y;
  // A JPEG is no bitmap: the interior takes the background colour.
  std::string error;
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(tile.save(&buffer, "JPEG"));
  box.MainFill.SetPicture(TSkinPicture::FromBytes(jpeg.toStdString(), TPictureFormat::kJpg, error));
  ASSERT_TRUE(box.MainFill.Picture) << error;
  EXPECT_TRUE(All(Draw(box, 41, 29), kBg));
  // With a border the tiles stay inside it.
  TSkinBox bordered;
  MakeBorder(bordered, 1);
  bordered.MainFill = box.MainFill;
  bordered.MainFill.SetPicture(std::make_unique<TSkinPicture>(tile, TPictureFormat::kBmp));
  const QImage inside = Draw(bordered, 41, 29);
  EXPECT_EQ(At(inside, 1, 10), kC0);
  EXPECT_EQ(inside.pixel(10, 10), tile.pixel(0, 1));
}

TEST(DrawFill, StretchedPicturesCoverTheBox) {
  TSkinBox box;
  MakeColour(box);
  box.MainFill.FillStyle = fillPicture;
  QImage two(2, 1, QImage::Format_RGB32);
  two.setPixel(0, 0, qRgb(0, 0, 255));
  two.setPixel(1, 0, qRgb(0, 255, 0));
  box.MainFill.SetPicture(std::make_unique<TSkinPicture>(two, TPictureFormat::kBmp));
  const QImage image = Draw(box, 20, 10);
  // The outline at inset 0 is drawn in T, then everything else is picture.
  EXPECT_EQ(At(image, 0, 5), kT);
  EXPECT_EQ(At(image, 5, 0), kT);
  EXPECT_EQ(At(image, 5, 5), 0xFF0000u);
  EXPECT_EQ(At(image, 14, 5), 0x00FF00u);
  // Pixels of the picture in T are transparent too; no picture at all draws
  // the colour fill.
  box.MainFill.Picture.reset();
  EXPECT_TRUE(All(Draw(box, 20, 10), kBg));
}

TEST(Gradient, RampsFollowRotationShiftAndReverse) {
  TGradient g;
  g.SetColorBegin(0x000000);
  g.SetColorEnd(0xFFFFFF);
  g.SetStyle(10);
  auto grey = [](int v) { return RGBColor(v, v, v); };
  for (int i : {0, 1, 127, 254, 255}) EXPECT_EQ(g.Ramp()[i], grey(i));
  g.SetReverse(true);
  EXPECT_EQ(g.Ramp()[0], grey(255));
  EXPECT_EQ(g.Ramp()[255], grey(0));
  g.SetReverse(false);
  // Rotation 100: the end colour at index 0, falling to the begin colour.
  g.SetRotation(100);
  EXPECT_EQ(g.Ramp()[0], grey(255));
  EXPECT_EQ(g.Ramp()[255], grey(0));
  // Rotation -100: from the end colour down to the begin colour.
  g.SetRotation(-100);
  EXPECT_EQ(g.Ramp()[0], grey(255));
  EXPECT_EQ(g.Ramp()[128], grey(255 - 128));
  EXPECT_EQ(g.Ramp()[255], grey(0));
  // Rotation 50: up to the end colour at 255 - 127 = 128, back down.
  g.SetRotation(50);
  EXPECT_EQ(g.Ramp()[0], grey(0));
  EXPECT_EQ(g.Ramp()[64], grey(64 * 255 / 128));
  EXPECT_EQ(g.Ramp()[128], grey(255));
  EXPECT_EQ(g.Ramp()[255], grey(0));
  // Shift 100: all the end colour; -100: all the begin colour; 50 halfway.
  g.SetRotation(0);
  g.SetShift(100);
  for (int i : {0, 100, 255}) EXPECT_EQ(g.Ramp()[i], grey(255));
  g.SetShift(-100);
  for (int i : {0, 100, 255}) EXPECT_EQ(g.Ramp()[i], grey(0));
  g.SetShift(50);
  EXPECT_EQ(g.Ramp()[0], grey(127));
  EXPECT_EQ(g.Ramp()[255], grey(255));
  g.SetShift(-50);
  EXPECT_EQ(g.Ramp()[0], grey(0));
  EXPECT_EQ(g.Ramp()[255], grey(128));
  g.SetShift(500);  // clamped
  EXPECT_EQ(g.Shift(), 100);
  // System colours: the active caption and its gradient colour.
  g.SetShift(0);
  g.SetUseSysColors(true);
  EXPECT_EQ(g.Ramp()[0], RGBColor(10, 36, 106));
  EXPECT_EQ(g.Ramp()[255], RGBColor(166, 202, 240));
  g.SetColorEnd(0xFFFFFF);  // a colour switches system colours off
  EXPECT_FALSE(g.UseSysColors());
}

TEST(Gradient, PatternsHaveTheirSizesAndTheCentredCircleEndsAt255) {
  TGradient g;
  g.SetColorBegin(0x000000);
  g.SetColorEnd(0xFFFFFF);
  for (int style = 0; style < kGradientStyleCount; ++style) {
    g.SetStyle(style);
    EXPECT_EQ(g.Pattern().size(), TGradient::PatternSize(style)) << style;
  }
  g.SetStyle(1);
  // The far corner lies 256 away from the centre: the ramp's last colour.
  EXPECT_EQ(PixelToColor(g.Pattern().pixel(361, 361)), RGBColor(255, 255, 255));
  EXPECT_EQ(PixelToColor(g.Pattern().pixel(180, 180)), RGBColor(0, 0, 0));
  EXPECT_EQ(PixelToColor(g.Pattern().pixel(180, 0)), RGBColor(180, 180, 180));
  g.SetStyle(0);  // a checker of the two colours
  EXPECT_EQ(PixelToColor(g.Pattern().pixel(0, 0)), RGBColor(0, 0, 0));
  EXPECT_EQ(PixelToColor(g.Pattern().pixel(1, 0)), RGBColor(255, 255, 255));
  g.SetStyle(22);  // the diamond is dark in its middle, bright in its corners
  EXPECT_LT(qRed(g.Pattern().pixel(128, 128)), 5);
  EXPECT_GT(qRed(g.Pattern().pixel(0, 0)), 250);
  EXPECT_GT(qRed(g.Pattern().pixel(255, 255)), 250);
  EXPECT_STREQ(TGradient::StyleLabel(7), "Cercle enhaut à droite");
}

TEST(Gradient, GradientFillsAreStretchedOverTheBox) {
  TSkinBox box;
  MakeColour(box);
  box.MainFill.FillStyle = fillGradient;
  box.MainFill.Gradient.Style = 10;  // dark left, bright right
  const QImage image = Draw(box, 100, 20);
  EXPECT_EQ(At(image, 0, 10), kT);  // the outline at inset 0 is transparent
  EXPECT_LT(qRed(image.pixel(2, 10)), 10);
  EXPECT_GT(qRed(image.pixel(97, 10)), 245);
  for (int x = 2; x < 98; ++x) EXPECT_LE(qRed(image.pixel(x, 10)), qRed(image.pixel(x + 1, 10)));
}

TEST(Gradient, EveryStyleAndPatternForReview) {
  // A sheet of the 24 styles (blue to yellow) and one of the 8 brushes.
  QImage sheet(6 * 130, 4 * 100, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  TSkinBox box;
  box.TransparentColor = 0xFF00FF;
  box.MainFill.FillStyle = fillGradient;
  box.MainFill.Gradient = {0x800000, 0x00E0FF, false, 0, 0, 0, false, 320, 256};
  for (int style = 0; style < kGradientStyleCount; ++style) {
    box.MainFill.Gradient.Style = static_cast<uint8_t>(style);
    const QImage one = Draw(box, 120, 90);
    TBitmapCanvas canvas(sheet);
    canvas.Draw((style % 6) * 130 + 5, (style / 6) * 100 + 5, one);
  }
  test::SaveShot(sheet, "gradient-styles");
  QImage brushes(8 * 70, 70, QImage::Format_RGB32);
  brushes.fill(Qt::white);
  TSkinBox hatch;
  MakeBorder(hatch, 1);
  hatch.TransparentColor = 0xFFFFFF;
  for (int style = 0; style < kBrushStyleCount; ++style) {
    hatch.MainFill.BgStyle = static_cast<uint8_t>(style);
    hatch.MainFill.BgColor = 0x804000;
    const QImage one = Draw(hatch, 60, 60);
    TBitmapCanvas canvas(brushes);
    canvas.Draw(style * 70 + 5, 5, one);
    // The gaps of hatched brushes keep T.
    if (style >= bsHorizontal) {
      EXPECT_EQ(At(one, 30, 29), 0xFFFFFFu) << style;
    }
  }
  test::SaveShot(brushes, "brush-patterns");
}

TEST(DrawPreview, KeepsProportionsAndShowsTheBackgroundThroughT) {
  TSkinBox box;
  MakeBorder(box, 1);
  box.CtrlWidth = 20;
  box.CtrlHeight = 40;  // narrower than high: full height, centred
  QImage target(100, 100, QImage::Format_RGB32);
  target.fill(Qt::black);
  TBitmapCanvas canvas(target);
  box.DrawPreview(0, canvas);
  EXPECT_EQ(At(target, 10, 50), 0u);   // left of the preview
  EXPECT_EQ(At(target, 50, 50), kBg);  // its middle
  EXPECT_EQ(At(target, 25, 50), 0u);   // its outer ring is T: the target shows
  EXPECT_EQ(At(target, 27, 50), kC0);
  EXPECT_EQ(At(target, 76, 50), 0u);
  // Wider than high: full width, centred vertically.
  box.CtrlWidth = 40;
  box.CtrlHeight = 20;
  target.fill(Qt::black);
  box.DrawPreview(0, canvas);
  EXPECT_EQ(At(target, 50, 10), 0u);
  EXPECT_EQ(At(target, 50, 50), kBg);
}

TEST(DrawPreview, ButtonStatesWithoutTheirOwnFillDeriveTheirLooks) {
  TSkbZoButton button;
  button.TransparentColor = kT;
  button.MainFill.BgColor = kBg;
  const QImage normal = button.RenderState(sbsNormal, 20, 10);
  EXPECT_EQ(At(normal, 0, 0), kBg);
  // Pressed: T with the normal look moved 2 pixels right and down.
  const QImage down = button.RenderState(sbsDown, 20, 10);
  EXPECT_EQ(At(down, 1, 5), kT);
  EXPECT_EQ(At(down, 5, 1), kT);
  EXPECT_EQ(At(down, 2, 2), kBg);
  // A state with its own fill draws it.
  button.SelectFill.FillStyle = fillColor;
  button.SelectFill.BgColor = kC0;
  EXPECT_EQ(At(button.RenderState(sbsSelected, 20, 10), 10, 5), kC0);
  EXPECT_EQ(At(button.RenderState(sbsChecked, 20, 10), 10, 5), kC0);
  EXPECT_EQ(At(button.RenderState(sbsDown, 20, 10), 10, 5), kC0);
}

}  // namespace
}  // namespace zova
