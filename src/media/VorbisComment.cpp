#include "media/VorbisComment.h"

#include <algorithm>
#include <string_view>

#include "common/FunLib.h"
#include "media/PacketReader.h"
#include "media/TagText.h"

namespace zova {

void TVorbisComment::Reset() {
  *this = TVorbisComment();
}

namespace {

// The first kValueBytes bytes of a length-prefixed string of the block, the
// rest skipped; false at the block's end.
bool ReadCapped(TPacketReader& packet, char (&buf)[TVorbisComment::kValueBytes],
                std::string_view& text, bool& cut) {
  uint8_t n[4];
  if (!packet.Read(n, 4)) return false;
  const uint32_t length = tagtext::Le32(n);
  const size_t take = std::min<size_t>(length, TVorbisComment::kValueBytes);
  if (!packet.Read(buf, take) || !packet.Skip(length - take)) return false;
  text = std::string_view(buf, take);
  cut = take < length;
  return true;
}

}  // namespace

bool TVorbisComment::Read(TPacketReader& packet) {
  Reset();
  char buf[kValueBytes];
  std::string_view text;
  bool cut = false;
  if (!ReadCapped(packet, buf, text, cut)) return false;
  vendor = tagtext::EightBitToUtf8(TrimBlanks(text), cut);
  uint8_t n[4];
  if (!packet.Read(n, 4)) return false;
  const uint32_t count = tagtext::Le32(n);
  std::string performer, description;
  // Reading stops at the block's end, whatever the count says.
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadCapped(packet, buf, text, cut)) break;
    const std::string_view entry = TrimBlanks(text);
    const size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      if (vendor.empty()) vendor = tagtext::EightBitToUtf8(entry, cut);
      continue;
    }
    const std::string name = AsciiUpper(entry.substr(0, eq));
    std::string value = tagtext::EightBitToUtf8(TrimBlanks(entry.substr(eq + 1)), cut);
    std::string* field = name == "TITLE"         ? &title
                         : name == "ARTIST"      ? &artist
                         : name == "PERFORMER"   ? &performer
                         : name == "ALBUM"       ? &album
                         : name == "TRACKNUMBER" ? &trackText
                         : name == "DATE"        ? &date
                         : name == "GENRE"       ? &genre
                         : name == "COMMENT"     ? &comment
                         : name == "DESCRIPTION" ? &description
                                                 : nullptr;
    if (field != nullptr) *field = std::move(value);  // the later entry wins
  }
  if (artist.empty()) artist = performer;
  if (comment.empty()) comment = description;
  track = static_cast<int>(std::clamp<long long>(tagtext::LeadingNumber(trackText), 0, 65535));
  return true;
}

}  // namespace zova
