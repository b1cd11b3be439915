#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zova {

// Skin form files are text, optionally replaced whole by one zlib stream.
// Compression levels as the files store them: 0 none, 1 zlib's fastest
// level, 2 zlib's default level, 3 its best level.
constexpr int kSkinLevelNone = 0;
constexpr int kSkinLevelFast = 1;
constexpr int kSkinLevelDefault = 2;
constexpr int kSkinLevelBest = 3;

// The largest text a compressed skin may inflate to.
constexpr size_t kMaxSkinTextBytes = size_t(64) << 20;

// `text` as one zlib stream at a skin level (1 to 3; other values are
// clamped). Empty on failure.
std::string CompressSkinText(std::string_view text, int level);

enum class TSkinInflate {
  NotCompressed,  // not a zlib stream: the bytes are the text itself
  Inflated,       // `text` holds the whole inflated stream
  Broken,         // a zlib stream that is cut short or corrupt
  TooLarge,       // a zlib stream that inflates beyond `maxBytes`
};

// Inflates `bytes` when they are a zlib stream. A stream counts as one when
// its two header bytes are a valid zlib header and at least one byte
// inflates from it; anything else is plain text (NotCompressed, `text`
// untouched). Inflating stops at `maxBytes` of output, so a small file can
// never claim unbounded memory.
TSkinInflate InflateSkinText(std::string_view bytes, std::string& text,
                             size_t maxBytes = kMaxSkinTextBytes);

}  // namespace zova
