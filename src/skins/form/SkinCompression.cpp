/*
 * Converts skin text to and from one zlib stream. CompressSkinText deflates the whole text in a
 * single call into a buffer sized by deflateBound. InflateSkinText first checks the two header
 * bytes, then inflates in 64 KiB output chunks under a byte limit. Its result tells plain text, a
 * complete stream, a broken stream and an oversized one apart.
 */
#include "skins/form/SkinCompression.h"

#include <zlib.h>

#include <algorithm>

namespace zova {

namespace {

int ZlibLevel(int level) {
  // Levels are clamped to 1..3 before the switch, so 0 or a negative level gives Z_BEST_SPEED, 2
  // gives Z_DEFAULT_COMPRESSION, and 3 or 9 gives Z_BEST_COMPRESSION.
  switch (std::clamp(level, kSkinLevelFast, kSkinLevelBest)) {
    case kSkinLevelFast:
      return Z_BEST_SPEED;
    case kSkinLevelDefault:
      return Z_DEFAULT_COMPRESSION;
    default:
      return Z_BEST_COMPRESSION;
  }
}

bool ZlibHeader(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const unsigned cmf = static_cast<unsigned char>(bytes[0]);
  const unsigned flg = static_cast<unsigned char>(bytes[1]);
  // The method nibble must be deflate and the window nibble at most 7, and CMF*256+FLG must be a
  // multiple of 31. Example: 0x78 0x9C gives 120*256+156 = 30876 = 31*996, so it passes.
  return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

}  // namespace

std::string CompressSkinText(std::string_view text, int level) {
  z_stream stream{};
  if (deflateInit(&stream, ZlibLevel(level)) != Z_OK) return {};
  // deflateBound is the most output one Z_FINISH call can produce for this input, so a single
  // deflate call writes the whole stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // total_out is the stream's real length.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Anything short of a finished stream answers empty.
  return result == Z_STREAM_END ? out : std::string();
}

TSkinInflate InflateSkinText(std::string_view bytes, std::string& text, size_t maxBytes) {
  if (!ZlibHeader(bytes)) return TSkinInflate::NotCompressed;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return TSkinInflate::NotCompressed;
  std::string out;
  // Each inflate call writes at most this 64 KiB buffer, and the output is copied out before the
  // next call.
  char chunk[64 * 1024];
  size_t offset = 0;
  int result = Z_OK;
  bool tooLarge = false;
  while (result == Z_OK) {
    // zlib counts in 32-bit units: feed the input in pieces.
    if (stream.avail_in == 0 && offset < bytes.size()) {
      // Input is handed over at most 1 GiB (1 << 30) at a time, which fits in avail_in's uInt.
      const size_t piece = std::min<size_t>(bytes.size() - offset, 1u << 30);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
      stream.avail_in = static_cast<uInt>(piece);
      offset += piece;
    }
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof(chunk);
    result = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = sizeof(chunk) - stream.avail_out;
    // The limit is checked before appending, so `out` never exceeds maxBytes; the chunk that would
    // cross it is dropped.
    if (out.size() + produced > maxBytes) {
      tooLarge = true;
      break;
    }
    out.append(chunk, produced);
    // No progress and no input left means the stream is cut short: the loop stops with
    // Z_BUF_ERROR, which ends as Broken unless nothing was produced.
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && offset >= bytes.size()) break;
    if (result == Z_BUF_ERROR) result = Z_OK;  // no progress possible yet: feed more
  }
  inflateEnd(&stream);
  if (tooLarge) return TSkinInflate::TooLarge;
  if (out.empty()) return TSkinInflate::NotCompressed;  // not one byte inflates: plain text
  // Any other ending, such as Z_DATA_ERROR after some output, is Broken; `text` is assigned only
  // on a finished stream.
  if (result != Z_STREAM_END) return TSkinInflate::Broken;
  text = std::move(out);
  return TSkinInflate::Inflated;
}

}  // namespace zova
