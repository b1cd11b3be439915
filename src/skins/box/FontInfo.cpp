/*
 * Stores a TFontInfo under a prefix. The styles are a numbered list of indexes into kStyles, so a
 * bold, underlined font writes FontStyle1=0 and FontStyle2=2.
 */
#include "skins/box/FontInfo.h"

#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

namespace {

constexpr TFontStyle kStyles[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

std::string Key(std::string_view prefix, std::string_view key) {
  return std::string(prefix).append(key);
}

}  // namespace

void SaveFont(TSkinBoxWriter& writer, std::string_view prefix, const TFontInfo& font) {
  writer.String(Key(prefix, ".FontName"), font.Name);
  writer.Int(Key(prefix, ".FontSize"), font.Size);
  writer.Color(Key(prefix, ".FontColor"), font.Color);
  int n = 0;
  // `n` counts only the styles that are present, so the numbered keys have no gaps.
  for (int style = 0; style < 4; ++style)
    if (font.Style & kStyles[style])
      writer.Int(Key(prefix, ".FontStyle" + std::to_string(++n)), style);
}

void LoadFont(const TSkinBoxReader& reader, std::string_view prefix, TFontInfo& font) {
  // The font is reset first, so missing keys leave the defaults and the style bits build up from
  // zero.
  font = TFontInfo();
  reader.String(Key(prefix, ".FontName"), font.Name);
  reader.Int(Key(prefix, ".FontSize"), font.Size);
  reader.Color(Key(prefix, ".FontColor"), font.Color);
  for (int n = 1; n <= 4; ++n) {
    int style = -1;
    // All four slots are tried even after a missing one. The 0..3 bound keeps kStyles indexing
    // valid, and a repeated index just sets the same bit again.
    if (reader.Int(Key(prefix, ".FontStyle" + std::to_string(n)), style, 0, 3))
      font.Style |= kStyles[style];
  }
}

}  // namespace zova
