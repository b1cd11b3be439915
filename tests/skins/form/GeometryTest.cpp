// The geometry rules of the skinned windows as tables: sizing zones,
// sizing, sticking, auto-size, system button places, regions.
#include <QImage>

#include <gtest/gtest.h>

#include "skins/form/DeskFormGeometry.h"
#include "skins/form/SystemButtons.h"
#include "skins/form/WindowRegion.h"

namespace zova {
namespace {

TEST(DeskFormGeometry, SizingZones) {
  // A 200 × 100 window, bands of 6 pixels, corner ellipse 10 × 4.
  const QSize size(200, 100);
  const struct {
    QPoint point;
    TSizingZone zone;
    Qt::CursorShape cursor;
  } cases[] = {
      {{100, 50}, szNone, Qt::ArrowCursor},
      {{0, 50}, szLeft, Qt::SizeHorCursor},
      {{5, 50}, szLeft, Qt::SizeHorCursor},
      {{6, 50}, szNone, Qt::ArrowCursor},
      {{199, 50}, szRight, Qt::SizeHorCursor},
      {{194, 50}, szRight, Qt::SizeHorCursor},
      {{193, 50}, szNone, Qt::ArrowCursor},
      {{100, 0}, szTop, Qt::SizeVerCursor},
      {{100, 99}, szBottom, Qt::SizeVerCursor},
      {{0, 0}, szTopLeft, Qt::SizeFDiagCursor},
      // The corner zones reach band + ellipse: 16 across, 10 down.
      {{15, 2}, szTopLeft, Qt::SizeFDiagCursor},
      {{16, 2}, szTop, Qt::SizeVerCursor},
      {{2, 9}, szTopLeft, Qt::SizeFDiagCursor},
      {{2, 10}, szLeft, Qt::SizeHorCursor},
      {{184, 2}, szTopRight, Qt::SizeBDiagCursor},
      {{183, 2}, szTop, Qt::SizeVerCursor},
      {{2, 90}, szBottomLeft, Qt::SizeBDiagCursor},
      {{199, 99}, szBottomRight, Qt::SizeFDiagCursor},
      {{-1, 50}, szNone, Qt::ArrowCursor},
      {{200, 50}, szNone, Qt::ArrowCursor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
    const TSizingZone zone = SizingZoneAt(size, c.point, 6, 10, 4);
    EXPECT_EQ(zone, c.zone);
    EXPECT_EQ(CursorOfZone(zone), c.cursor);
  }
  EXPECT_EQ(SizingZoneAt(size, {0, 50}, 0, 10, 4), szNone);  // no bands
}

TEST(DeskFormGeometry, SizingMovesTheZonesEdgesDownToTheMinimum) {
  const QRect start(100, 100, 200, 100);
  const QSize minimum(50, 40);
  const struct {
    TSizingZone zone;
    QPoint delta;
    QRect bounds;
  } cases[] = {
      {szRight, {30, 99}, {100, 100, 230, 100}},
      {szLeft, {-30, 5}, {70, 100, 230, 100}},
      {szLeft, {180, 0}, {250, 100, 50, 100}},  // stops at the minimum width
      {szTop, {0, 20}, {100, 120, 200, 80}},
      {szBottom, {0, -90}, {100, 100, 200, 40}},
      {szTopLeft, {-10, -20}, {90, 80, 210, 120}},
      {szBottomRight, {15, 25}, {100, 100, 215, 125}},
      {szTopRight, {-300, 300}, {100, 160, 50, 40}},
      {szNone, {40, 40}, {100, 100, 200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.zone));
    EXPECT_EQ(SizedBounds(start, c.zone, c.delta, minimum), c.bounds);
  }
}

TEST(DeskFormGeometry, StickingToTheDesktopArea) {
  const QRect area(0, 30, 1280, 994);  // a panel above
  const QSize size(300, 200);
  const struct {
    QPoint position;
    int distance;
    QPoint stuck;
  } cases[] = {
      {{5, 500}, 6, {0, 500}},                                // within 6 of the left edge
      {{6, 500}, 6, {0, 500}},      {{7, 500}, 6, {7, 500}},  // beyond: stays
      {{-40, 500}, 6, {0, 500}},                              // past the edge: back on it
      {{975, 500}, 6, {980, 500}},   // right edge at 1275: within 6 of 1280
      {{973, 500}, 6, {973, 500}},   // right edge at 1273: stays
      {{1100, 500}, 6, {980, 500}},  // past the right edge
      {{500, 35}, 6, {500, 30}},     // top of the area, not of the screen
      {{500, 37}, 6, {500, 37}},    {{500, 820}, 6, {500, 824}},  // bottom: 1024 - 200
      {{5, 35}, 6, {0, 30}},                                      // both axes
      {{5, 500}, -1, {5, 500}},                                   // sticking off
      {{0, 0}, 6, {0, 0}},                                        // (0, 0) is left alone
      {{-3, 500}, 0, {0, 500}},  // distance 0: only at or past the edge
      {{1, 500}, 0, {1, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.position.x() << "," << c.position.y() << " d" << c.distance);
    EXPECT_EQ(StickToArea(area, c.position, size, c.distance), c.stuck);
  }
}

TEST(DeskFormGeometry, SizingSticksTheMovingEdgesOnly) {
  const QRect area(0, 0, 1000, 800);
  TSizingEdges right;
  right.right = true;
  TSizingEdges topLeft;
  topLeft.top = topLeft.left = true;
  // The right edge reaches 996: put on 1000, the window grows (not pushed).
  EXPECT_EQ(StickSizedToArea(area, QRect(500, 300, 496, 100), right, 6), QRect(500, 300, 500, 100));
  EXPECT_EQ(StickSizedToArea(area, QRect(500, 300, 480, 100), right, 6), QRect(500, 300, 480, 100));
  EXPECT_EQ(StickSizedToArea(area, QRect(4, 3, 100, 100), topLeft, 6), QRect(0, 0, 104, 103));
  // A left edge near the area's left edge does not stick when the right
  // edge moves.
  EXPECT_EQ(StickSizedToArea(area, QRect(4, 3, 100, 100), right, 6), QRect(4, 3, 100, 100));
  EXPECT_EQ(StickSizedToArea(area, QRect(4, 3, 100, 100), topLeft, -1), QRect(4, 3, 100, 100));
}

TEST(DeskFormGeometry, AutoSizeStaysInTheRoomLeftAndAboveTheMinimum) {
  const QRect area(0, 0, 1000, 800);
  const QSize minimum(160, 230);
  EXPECT_EQ(AutoSizeLimit({400, 500}, {100, 100}, area, minimum), QSize(400, 500));
  EXPECT_EQ(AutoSizeLimit({400, 900}, {700, 100}, area, minimum), QSize(300, 700));
  EXPECT_EQ(AutoSizeLimit({100, 100}, {100, 100}, area, minimum), QSize(160, 230));
  EXPECT_EQ(AutoSizeLimit({400, 500}, {950, 700}, area, minimum), QSize(160, 230));
}

TEST(DeskFormGeometry, SystemButtonPlaces) {
  EXPECT_EQ(SystemButtonPlaces(SystemButtonBit(sbClose), 200),
            (std::vector<QRect>{{178, 6, 16, 16}}));
  // Menu on the left; close, maximise, minimise, auto-size from the right,
  // 3 pixels apart.
  const TSystemButtons all = 0x1F;
  EXPECT_EQ(
      SystemButtonPlaces(all, 300),
      (std::vector<QRect>{
          {6, 6, 14, 14}, {278, 6, 16, 16}, {259, 6, 16, 16}, {240, 6, 16, 16}, {221, 6, 16, 16}}));
  EXPECT_STREQ(SystemButtonInfo(sbMinimize).name, "btnMinimize");
  EXPECT_STREQ(SystemButtonInfo(sbAutosize).hint, "Taille auto");
  const QImage close = DrawSystemButtonPicture(sbClose, 16);
  EXPECT_EQ(close.size(), QSize(16, 16));
  EXPECT_EQ(close.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // red at the rounded corner
  EXPECT_NE(close.pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
}

TEST(WindowRegion, TransparentPixelsAndRuns) {
  // Transparent colour RGB(10, 20, 255): components up to +1 count (capped
  // at 255).
  const TColor t = RGBColor(10, 20, 255);
  EXPECT_TRUE(IsRegionTransparent(qRgb(10, 20, 255), t));
  EXPECT_TRUE(IsRegionTransparent(qRgb(11, 21, 255), t));
  EXPECT_FALSE(IsRegionTransparent(qRgb(12, 20, 255), t));
  EXPECT_FALSE(IsRegionTransparent(qRgb(9, 20, 255), t));
  EXPECT_FALSE(IsRegionTransparent(qRgb(10, 20, 254), t));
  EXPECT_TRUE(IsRegionTransparent(qRgb(0, 0, 0), clBlack));
  EXPECT_TRUE(IsRegionTransparent(qRgb(1, 1, 1), clBlack));

  QImage picture(6, 3, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 255));
  picture.setPixel(1, 0, qRgb(0, 0, 0));
  picture.setPixel(2, 0, qRgb(0, 0, 0));
  picture.setPixel(4, 0, qRgb(0, 0, 0));
  for (int x = 0; x < 6; ++x) picture.setPixel(x, 2, qRgb(200, 200, 200));
  const QRegion region = RegionFromPicture(picture, t);
  EXPECT_EQ(region, QRegion(1, 0, 2, 1) + QRegion(4, 0, 1, 1) + QRegion(0, 2, 6, 1));
  EXPECT_TRUE(RegionFromPicture(QImage(), t).isEmpty());

  // A checkerboard makes more than one block of 2000 rectangles.
  QImage board(120, 60, QImage::Format_RGB32);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) board.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 255) : 0);
  const QRegion checker = RegionFromPicture(board, RGBColor(0, 0, 255));
  int pixels = 0;
  for (const QRect& r : checker) pixels += r.width() * r.height();
  EXPECT_EQ(pixels, 3600);
  EXPECT_TRUE(checker.contains(QPoint(0, 0)));
  EXPECT_FALSE(checker.contains(QPoint(1, 0)));
  EXPECT_TRUE(checker.contains(QPoint(119, 59)));
}

}  // namespace
}  // namespace zova
