/*
 * Adds to the window box a list of rectangles, kept as text and turned into a QRegion. ReadKeys
 * switches the region on only when all three "TranspRegion" keys read and at least one rectangle
 * parses. WriteKeys writes them only for a region in use that has rectangles, so a box without a
 * region stores nothing extra.
 */
#include "skins/box/SkbZoMetaForm.h"

#include <QRegion>
#include <QWidget>

#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoMetaForm, TSkinBox)

namespace {

constexpr const char* kBufSize = "TranspRegion.BufSize";
constexpr const char* kCount = "TranspRegion.count";
constexpr const char* kRects = "TranspRegion.Rects";

// "left top right bottom;..." up to `count` rectangles; malformed entries
// are skipped. Only what the text lists is built.
std::vector<TRect> ParseRects(std::string_view text, long long count) {
  std::vector<TRect> rects;
  size_t start = 0;
  // Stops after `count` good rectangles or past the last item; a trailing ';' gives one empty
  // item, which is skipped. Example: "0 0 10 20;5 5;1 1 4 4" with count 5 gives two rectangles,
  // and with count 1 only the first.
  while (start <= text.size() && static_cast<long long>(rects.size()) < count) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(start, end - start);
    long long v[4];
    int got = 0;
    size_t at = 0;
    while (got < 4) {
      while (at < item.size() && (item[at] == ' ' || item[at] == '\t')) ++at;
      size_t stop = item.find_first_of(" \t", at);
      if (stop == std::string_view::npos) stop = item.size();
      // Each item needs four blank-separated integers; "1 2 x 4" stops at the third and the item
      // is dropped.
      if (stop == at || !ParseSkinInteger(item.substr(at, stop - at), v[got])) break;
      // A value outside the int range rejects the item rather than wrapping.
      if (v[got] < -2147483648LL || v[got] > 2147483647LL) break;
      ++got;
      at = stop;
    }
    while (at < item.size() && (item[at] == ' ' || item[at] == '\t')) ++at;
    // Extra text after the fourth number also rejects the item, e.g. "0 0 10 10 5".
    if (got == 4 && at == item.size())
      rects.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                       static_cast<int>(v[3])});
    start = end + 1;
  }
  return rects;
}

}  // namespace

void TSkbZoMetaForm::Reset() {
  TSkinBox::Reset();
  Region.clear();
  RegionInUse = false;
}

void TSkbZoMetaForm::Assign(const TMetaSkinBox& source) {
  TSkinBox::Assign(source);
  auto* other = dynamic_cast<const TSkbZoMetaForm*>(&source);
  if (!other || other == this) return;
  Region = other->Region;
  RegionInUse = other->RegionInUse;
}

QString TSkbZoMetaForm::GetControlCaption(const QWidget* control) const {
  return control ? control->windowTitle() : QString();
}

QRegion TSkbZoMetaForm::ToQRegion() const {
  QRegion region;
  if (!RegionInUse) return region;
  for (const TRect& r : Region)
    if (!r.IsEmpty()) region += QRect(r.Left, r.Top, r.Width(), r.Height());
  return region;
}

void TSkbZoMetaForm::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinBox::WriteKeys(writer);
  if (!RegionInUse || Region.empty()) return;
  // A size hint of 32 bytes plus 16 per rectangle: three rectangles give 80.
  writer.Int(kBufSize, 32 + 16 * static_cast<long long>(Region.size()));
  writer.Int(kCount, static_cast<long long>(Region.size()));
  std::string text;
  for (const TRect& r : Region) {
    if (!text.empty()) text += ';';
    text += std::to_string(r.Left) + ' ' + std::to_string(r.Top) + ' ' + std::to_string(r.Right) +
            ' ' + std::to_string(r.Bottom);
  }
  writer.String(kRects, text);
}

void TSkbZoMetaForm::ReadKeys(const TSkinBoxReader& reader) {
  TSkinBox::ReadKeys(reader);
  long long bufSize = 0, count = 0;
  std::string rects;
  if (!reader.Int(kBufSize, bufSize, 1, 4294967295LL) ||
      !reader.Int(kCount, count, 1, 4294967295LL) || !reader.String(kRects, rects) || rects.empty())
    return;
  std::vector<TRect> parsed = ParseRects(rects, count);
  // Fewer rectangles than `count` are accepted; none at all keeps the previous state.
  if (parsed.empty()) return;
  Region = std::move(parsed);
  RegionInUse = true;
}

}  // namespace zova
