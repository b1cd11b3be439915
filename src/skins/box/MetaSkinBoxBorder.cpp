/*
 * Adds the border settings to the root box. Every key after DrawBorder is written and read only
 * while DrawBorder is true. The colour tables take one "tabColor<i>" key per line, counted by
 * NbLines.
 */
#include "skins/box/MetaSkinBoxBorder.h"

#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TMetaSkinBoxBorder, TMetaSkinBox)

namespace {

// Exactly `count` keys are written; entries beyond the table are written as 0.
void WriteColors(TSkinBoxWriter& writer, const char* key, const TDynTabColor& colors, int count) {
  for (int i = 0; i < count; ++i)
    writer.Color(key + std::to_string(i), i < static_cast<int>(colors.size()) ? colors[i] : 0);
}

// Exactly `count` entries (new ones black), each read when its key is there.
void ReadColors(const TSkinBoxReader& reader, const char* key, TDynTabColor& colors, int count) {
  // resize keeps the existing entries and drops any beyond `count`.
  colors.resize(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) reader.Color(key + std::to_string(i), colors[i]);
}

}  // namespace

TDynTabColor TMetaSkinBoxBorder::DefaultLineColors() {
  // Four entries, one per line of the default NbLines of 4.
  return {cl3DDkShadow, 8421504, 12632256, 16777215};
}

void TMetaSkinBoxBorder::Reset() {
  TMetaSkinBox::Reset();
  DrawBorder = false;
  LineWidth = 1;
  RoundBorderWidth = 0;
  RoundBorderHeight = 0;
  NbLines = 4;
  TabColor = DefaultLineColors();
  UseShadowColor = false;
  TabColorShadow.clear();
  FillInterBorder = true;
}

void TMetaSkinBoxBorder::Assign(const TMetaSkinBox& source) {
  TMetaSkinBox::Assign(source);
  // The base fields are always copied; a source that is not a border box copies nothing more.
  auto* other = dynamic_cast<const TMetaSkinBoxBorder*>(&source);
  if (!other || other == this) return;
  DrawBorder = other->DrawBorder;
  LineWidth = other->LineWidth;
  RoundBorderWidth = other->RoundBorderWidth;
  RoundBorderHeight = other->RoundBorderHeight;
  NbLines = other->NbLines;
  TabColor = other->TabColor;
  UseShadowColor = other->UseShadowColor;
  TabColorShadow = other->TabColorShadow;
  FillInterBorder = other->FillInterBorder;
}

void TMetaSkinBoxBorder::WriteKeys(TSkinBoxWriter& writer) const {
  TMetaSkinBox::WriteKeys(writer);
  writer.Bool("DrawBorder", DrawBorder);
  // When DrawBorder is false, none of the other fields are written, and on reading they keep their
  // current values.
  if (!DrawBorder) return;
  writer.Int("LineWidth", LineWidth);
  writer.Int("RoundBorderWidth", RoundBorderWidth);
  writer.Int("RoundBorderHeight", RoundBorderHeight);
  writer.Int("NbLines", NbLines);
  WriteColors(writer, "tabColor", TabColor, NbLines);
  writer.Bool("UseShadowColor", UseShadowColor);
  if (UseShadowColor) WriteColors(writer, "tabColorShadow", TabColorShadow, NbLines);
  writer.Bool("FillInterBorder", FillInterBorder);
}

void TMetaSkinBoxBorder::ReadKeys(const TSkinBoxReader& reader) {
  TMetaSkinBox::ReadKeys(reader);
  reader.Bool("DrawBorder", DrawBorder);
  if (!DrawBorder) return;
  reader.Int("LineWidth", LineWidth, 0, kMaxLineWidth);
  reader.Int("RoundBorderWidth", RoundBorderWidth, 0);
  reader.Int("RoundBorderHeight", RoundBorderHeight, 0);
  // NbLines is read before the tables because ReadColors sizes them to it.
  reader.Int("NbLines", NbLines, 0, kMaxLines);
  ReadColors(reader, "tabColor", TabColor, NbLines);
  reader.Bool("UseShadowColor", UseShadowColor);
  // The shadow table is resized only when UseShadowColor is set; otherwise it keeps its previous
  // size and contents.
  if (UseShadowColor) ReadColors(reader, "tabColorShadow", TabColorShadow, NbLines);
  reader.Bool("FillInterBorder", FillInterBorder);
}

}  // namespace zova
