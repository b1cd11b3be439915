#include "media/VorbisComment.h"

#include <algorithm>

#include "common/FunLib.h"
#include "media/PacketReader.h"
#include "media/TagText.h"

namespace zova {

void TVorbisComment::Reset() {
  *this = TVorbisComment();
}

bool TVorbisComment::Read(TPacketReader& packet) {
  Reset();
  uint8_t n[4];
  if (!packet.Read(n, 4)) return false;
  const uint32_t vendorLength = tagtext::Le32(n);
  {
    const size_t take = std::min<size_t>(vendorLength, kValueBytes);
    char buf[kValueBytes];
    if (!packet.Read(buf, take) || !packet.Skip(vendorLength - take)) return false;
    vendor = tagtext::EightBitToUtf8(std::string_view(buf, take), take < vendorLength);
  }
  if (!packet.Read(n, 4)) return false;
  const uint32_t count = tagtext::Le32(n);
  std::string performer, description;
  auto add = [](std::string& field, const std::string& value) {
    if (value.empty()) return;
    if (!field.empty()) field += " / ";
    field += value;
  };
  // Reading stops at the block's end, whatever the count says.
  for (uint32_t i = 0; i < count; ++i) {
    if (!packet.Read(n, 4)) break;
    const uint32_t length = tagtext::Le32(n);
    const size_t take = std::min<size_t>(length, kValueBytes);
    char buf[kValueBytes];
    if (!packet.Read(buf, take) || !packet.Skip(length - take)) break;
    std::string_view entry(buf, take);
    const size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string name = AsciiUpper(entry.substr(0, eq));
    const std::string value = tagtext::EightBitToUtf8(entry.substr(eq + 1), take < length);
    if (name == "TITLE")
      add(title, value);
    else if (name == "ARTIST")
      add(artist, value);
    else if (name == "PERFORMER")
      add(performer, value);
    else if (name == "ALBUM")
      add(album, value);
    else if (name == "TRACKNUMBER" && trackText.empty())
      trackText = value;
    else if (name == "DATE" && date.empty())
      date = value;
    else if (name == "GENRE")
      add(genre, value);
    else if (name == "COMMENT")
      add(comment, value);
    else if (name == "DESCRIPTION")
      add(description, value);
  }
  if (artist.empty()) artist = performer;
  if (comment.empty()) comment = description;
  track = static_cast<int>(std::clamp<long long>(tagtext::LeadingNumber(trackText), 0, 65535));
  return true;
}

}  // namespace zova
