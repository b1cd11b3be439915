#pragma once

#include <cstdint>

#include "common/SystemColors.h"

namespace zova {

// A gradient as a fill stores it (keys ".ColorBegin" ... ".Height" after
// the fill's prefix and ".GradientInfo"). TGradient draws it.
struct TGradientInfo {
  TColor ColorBegin = clBlack;
  TColor ColorEnd = clWhite;
  bool Reverse = false;
  int8_t Rotation = 0;  // -100..100
  int8_t Shift = 0;     // -100..100
  uint8_t Style = 11;   // 0..23
  bool UseSysColors = false;
  int32_t Width = 320;  // size of the rendered bitmap
  int32_t Height = 256;

  bool operator==(const TGradientInfo&) const = default;
};

constexpr int kGradientStyleCount = 24;

}  // namespace zova
