#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/SystemColors.h"

namespace zova {

// Font styles (a set).
enum TFontStyle : uint8_t {
  fsBold = 1,
  fsItalic = 2,
  fsUnderline = 4,
  fsStrikeOut = 8,
};

// A font as skin boxes store it (keys ".FontName", ".FontSize",
// ".FontColor", ".FontStyle1" ...). The size is in points.
struct TFontInfo {
  std::string Name = "Arial";
  int32_t Size = 8;
  uint8_t Style = 0;  // TFontStyle bits
  TColor Color = clBlack;

  bool operator==(const TFontInfo&) const = default;
};

}  // namespace zova

namespace zova {

class TSkinBoxReader;
class TSkinBoxWriter;

// Writes prefix + ".FontName", ".FontSize", ".FontColor", then one
// ".FontStyle1", ".FontStyle2", ... per style present (bold, italic,
// underline, strike-out in this order) whose value is the style's number (0
// bold, 1 italic, 2 underline, 3 strike-out).
void SaveFont(TSkinBoxWriter& writer, std::string_view prefix, const TFontInfo& font);
// Reads them, starting from "Arial", 8, black and no style.
void LoadFont(const TSkinBoxReader& reader, std::string_view prefix, TFontInfo& font);

}  // namespace zova
