#pragma once

#include <QImage>
#include <QSize>
#include <array>
#include <cstdint>

#include "common/SystemColors.h"
#include "skins/box/GradientInfo.h"

namespace zova {

// A colour gradient: a ramp of 256 colours from the begin colour to the end
// colour (reversed, rotated, shifted), laid out by one of 24 styles into a
// small pattern bitmap (circles, lines, mirrors, diagonals, arrows, diamond,
// butterfly) that is stretched over its target. Style 0 is a 2 × 2 checker
// of the two colours.
class TGradient {
 public:
  TGradient() = default;

  TColor ColorBegin() const { return begin_; }
  TColor ColorEnd() const { return end_; }
  bool UseSysColors() const { return useSysColors_; }
  int Style() const { return style_; }
  int Shift() const { return shift_; }
  int Rotation() const { return rotation_; }
  bool Reverse() const { return reverse_; }

  // Setting a colour switches system colours off.
  void SetColorBegin(TColor color);
  void SetColorEnd(TColor color);
  // On: the begin colour becomes the active caption colour and the end colour
  // its gradient colour.
  void SetUseSysColors(bool on);
  void SetStyle(int style);        // 0..23 (others are kept as 0)
  void SetShift(int shift);        // clamped to -100..100
  void SetRotation(int rotation);  // clamped to -100..100
  void SetReverse(bool reverse);

  // Takes a stored gradient: begin, end, reverse, rotation, shift, style,
  // then system colours.
  void Assign(const TGradientInfo& info);
  // Takes a stored gradient and renders it into `target`, sized to the
  // gradient's width × height (each limited to 1..kMaxSide).
  void Render(const TGradientInfo& info, QImage& target);
  static constexpr int kMaxSide = 2048;

  // The 256 colours (RGB, red in the lowest byte).
  const std::array<TColor, 256>& Ramp() const;
  // The style's pattern bitmap (32-bit RGB).
  const QImage& Pattern() const;

  // Width and height of a style's pattern.
  static QSize PatternSize(int style);
  // A style's label in the gradient dialog ("Cercle centré", ...; style 0
  // is the custom entry).
  static const char* StyleLabel(int style);

 private:
  void Build() const;

  TColor begin_ = clWhite;
  TColor end_ = clBtnFace;
  bool useSysColors_ = false;
  int style_ = 1;
  int shift_ = 0;
  int rotation_ = 0;
  bool reverse_ = false;

  mutable bool dirty_ = true;
  mutable std::array<TColor, 256> ramp_{};
  mutable QImage pattern_;
};

}  // namespace zova
