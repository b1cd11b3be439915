/*
 * Turns the gradient settings into a 256-colour ramp and a per-style pattern image whose pixels
 * index that ramp; Render stretches the pattern over a target. The setters only raise `dirty_`.
 * Build runs lazily on the next Ramp() or Pattern() call and rebuilds both together.
 */
#include "skins/box/Gradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "skins/box/BitmapCanvas.h"

namespace zova {

namespace {

struct TRgb {
  int r, g, b;
};

// ColorToRGB runs before the split, so system colours become actual RGB values.
TRgb Components(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

TColor Compose(int r, int g, int b) {
  return RGBColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// Rounded Euclidean distance: from (0, 0) to (180, 180) it is 254.56, which rounds to 255.
int Distance(int x, int y, int cx, int cy) {
  const double dx = x - cx, dy = y - cy;
  return static_cast<int>(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
}

// The ramp index of pixel (x, y) of a style's pattern.
int PatternIndex(int style, int x, int y) {
  // Each circle centre matches PatternSize. Styles 3, 5 and 9 share (180, 180), which lies on the
  // bottom edge (362 × 181), the right edge (181 × 362) and the bottom-right corner (181 × 181).
  switch (style) {
    case 1:
      return Distance(x, y, 180, 180);
    case 2:
      return Distance(x, y, 180, 0);
    case 3:
      return Distance(x, y, 180, 180);
    case 4:
      return Distance(x, y, 0, 180);
    case 5:
      return Distance(x, y, 180, 180);
    case 6:
      return Distance(x, y, 0, 0);
    case 7:
      return Distance(x, y, 180, 0);
    case 8:
      return Distance(x, y, 0, 180);
    case 9:
      return Distance(x, y, 180, 180);
    case 10:
      return x;
    case 11:
      return y;
    case 12:
      // On the 1 × 512 pattern: y = 0 gives 255, y = 255 and y = 256 give 0, and y = 511 gives
      // 255, a mirrored ramp.
      return y < 256 ? 255 - y : y - 256;
    case 13:
      return x < 256 ? 255 - x : x - 256;
    case 14:
      return x + y;
    case 15:
      return 127 + y - x;
    case 16:
      return x + y <= 254 ? 255 - (x + y) : x + y - 255;
    case 17:
      return x > y ? x - y : y - x;
    case 18:
      return y < 128 ? 255 - x - y : y - x;
    case 19:
      return y < 128 ? 127 + x - y : x + y - 128;
    case 20:
      return x < 128 ? 255 - x - y : x - y;
    case 21:
      return x < 128 ? 127 + y - x : x + y - 128;
    case 22:
      if (y < 128) return x < 128 ? 255 - x - y : x - y;
      return x < 128 ? y - x : x + y - 255;
    case 23:
      if (y < 128) return x < 128 ? x - y + 128 : 383 - x - y;
      return x < 128 ? x + y - 128 : y - x + 128;
    default:
      return 0;
  }
}

constexpr const char* kStyleLabels[kGradientStyleCount] = {
    "Personnalisé",
    "Cercle centré",
    "Cercle en haut",
    "Cercle en bas",
    "Cercle à gauche",
    "Cercle à droite",
    "Cercle en haut à gauche",
    "Cercle enhaut à droite",
    "Cercle en bas à gauche",
    "Cercle en bas à droite",
    "Linéaire horizontal",
    "Linéaire vertical",
    "Miroir horizontal",
    "Miroir vertical",
    "Diagonale avant gauche",
    "Diagonale arrière gauche",
    "Diagonale avant droite",
    "Diagonale arrière droite",
    "Fléche à gauche",
    "Fléche à droite",
    "Fléche en haut",
    "Fléche en bas",
    "Diamand",
    "Papillon",
};

}  // namespace

// Each change rebuilds the ramp and the pattern (when they are next used);
// setting a value it already has keeps them.
template <typename T>
static void Change(T& field, T value, bool& dirty) {
  // Setting an equal value leaves `dirty_` as it was.
  if (field == value) return;
  field = value;
  dirty = true;
}

void TGradient::SetColorBegin(TColor color) {
  Change(begin_, color, dirty_);
  // The flag is cleared even when the colour was unchanged.
  useSysColors_ = false;
}

void TGradient::SetColorEnd(TColor color) {
  Change(end_, color, dirty_);
  useSysColors_ = false;
}

void TGradient::SetUseSysColors(bool on) {
  // Switching off only clears the flag; the caption colours stay as the begin and end colours.
  useSysColors_ = on;
  if (on) {
    // The fixed colour table always has both caption colours.
    Change(begin_, clActiveCaption, dirty_);
    Change(end_, clGradientActiveCaption, dirty_);
  }
}

void TGradient::SetStyle(int style) {
  // An out-of-range style is ignored and the previous one kept.
  if (style < 0 || style >= kGradientStyleCount) return;
  Change(style_, style, dirty_);
}

void TGradient::SetShift(int shift) {
  Change(shift_, std::clamp(shift, -100, 100), dirty_);
}

void TGradient::SetRotation(int rotation) {
  Change(rotation_, std::clamp(rotation, -100, 100), dirty_);
}

void TGradient::SetReverse(bool reverse) {
  Change(reverse_, reverse, dirty_);
}

void TGradient::Assign(const TGradientInfo& info) {
  SetColorBegin(info.ColorBegin);
  SetColorEnd(info.ColorEnd);
  SetReverse(info.Reverse);
  SetRotation(info.Rotation);
  SetShift(info.Shift);
  SetStyle(info.Style);
  // UseSysColors comes last because SetColorBegin and SetColorEnd clear the flag.
  SetUseSysColors(info.UseSysColors);
}

const std::array<TColor, 256>& TGradient::Ramp() const {
  Build();
  return ramp_;
}

const QImage& TGradient::Pattern() const {
  Build();
  return pattern_;
}

QSize TGradient::PatternSize(int style) {
  switch (style) {
    case 0:
      return {2, 2};
    case 1:
      return {362, 362};
    case 2:
    case 3:
      return {362, 181};
    case 4:
    case 5:
      return {181, 362};
    case 6:
    case 7:
    case 8:
    case 9:
      return {181, 181};
    case 10:
      return {256, 1};
    case 11:
      return {1, 256};
    case 12:
      return {1, 512};
    case 13:
      return {512, 1};
    case 14:
    case 15:
      return {128, 129};
    case 18:
    case 19:
      return {129, 256};
    case 20:
    case 21:
      return {256, 129};
    default:
      return {256, 256};  // 16, 17, 22, 23
  }
}

const char* TGradient::StyleLabel(int style) {
  if (style < 0 || style >= kGradientStyleCount) return "";
  return kStyleLabels[style];
}

void TGradient::Build() const {
  if (!dirty_) return;
  // The flag is cleared before building, so a later change marks the result stale again.
  dirty_ = false;
  TColor first = begin_, second = end_;
  // Reversing swaps the colours before the shift, so the shift works on the swapped pair.
  if (reverse_) std::swap(first, second);
  const TRgb c1 = Components(first), c2 = Components(second);

  // Shift: the begin colour moves towards the end colour (positive), or the
  // end colour towards the begin colour (negative).
  int a[3] = {c1.r, c1.g, c1.b};
  int z[3] = {c2.r, c2.g, c2.b};
  const int s = std::clamp(shift_, -100, 100);
  for (int k = 0; k < 3; ++k) {
    // With a = 0, z = 200 and s = 50, a becomes 100. With s = -50, z becomes 200 + 200 × (-50) /
    // 100 = 100.
    if (s > 0)
      a[k] += (z[k] - a[k]) * s / 100;
    else if (s < 0)
      z[k] += (z[k] - a[k]) * s / 100;
  }
  int d[3];
  for (int k = 0; k < 3; ++k) d[k] = z[k] - a[k];
  // Rotation 50 gives b = 127.
  const int b = 255 * std::clamp(rotation_, -100, 100) / 100;
  auto set = [&](int i, auto component) {
    ramp_[i] = Compose(component(0), component(1), component(2));
  };
  if (b == 0) {
    // At i = 255 the value is a + d = z, so the ramp ends exactly on the end colour.
    for (int i = 0; i < 256; ++i) set(i, [&](int k) { return a[k] + i * d[k] / 255; });
  } else if (b > 0) {
    // Up to the end colour at 255 - b, then back down.
    const int m = 255 - b;
    for (int i = 0; i < m; ++i) set(i, [&](int k) { return a[k] + i * d[k] / m; });
    for (int i = m; i < 256; ++i) set(i, [&](int k) { return a[k] + d[k] * (255 - i) / b; });
  } else {
    // Down from the end colour to the begin colour at -b, then back up.
    const int m = -b;
    // Here index 0 and index 255 are z, and index m is a.
    for (int i = 0; i <= m; ++i) set(i, [&](int k) { return z[k] - i * d[k] / m; });
    for (int i = m + 1; i < 256; ++i)
      set(i, [&](int k) { return z[k] - d[k] * (255 - i) / (255 - m); });
  }

  const QSize size = PatternSize(style_);
  pattern_ = QImage(size, QImage::Format_RGB32);
  // Style 0 uses the two colours after the swap but without the shift; the ramp is still built.
  if (style_ == 0) {
    const QRgb p1 = qRgb(c1.r, c1.g, c1.b), p2 = qRgb(c2.r, c2.g, c2.b);
    pattern_.setPixel(0, 0, p1);
    pattern_.setPixel(1, 1, p1);
    pattern_.setPixel(1, 0, p2);
    pattern_.setPixel(0, 1, p2);
    return;
  }
  QRgb pixels[256];
  // The ramp is converted to pixel values once, not once per pixel.
  for (int i = 0; i < 256; ++i) pixels[i] = ColorToPixel(ramp_[i]);
  for (int y = 0; y < size.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(pattern_.scanLine(y));
    // The far corner of the centred circle lies at 256: the ramp ends at 255.
    for (int x = 0; x < size.width(); ++x)
      row[x] = pixels[std::clamp(PatternIndex(style_, x, y), 0, 255)];
  }
}

void TGradient::Render(const TGradientInfo& info, QImage& target) {
  const int width = std::clamp<int>(info.Width, 1, kMaxSide);
  const int height = std::clamp<int>(info.Height, 1, kMaxSide);
  target = QImage(width, height, QImage::Format_RGB32);
  // Pattern() inside StretchDraw triggers Build with the settings Assign just took.
  Assign(info);
  TBitmapCanvas canvas(target);
  canvas.StretchDraw({0, 0, width, height}, Pattern());
}

}  // namespace zova
