#pragma once

namespace zova {

// A rectangle as drawing code gives it: the right and bottom edges are
// exclusive, so (0, 0, 10, 8) covers 10 × 8 pixels.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr TRect Inflated(int d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
  constexpr bool operator==(const TRect&) const = default;
};

struct TPoint {
  int X = 0;
  int Y = 0;
  constexpr bool operator==(const TPoint&) const = default;
};

}  // namespace zova
