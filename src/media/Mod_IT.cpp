/*
 * Checks a source's first 192 bytes for an Impulse Tracker header, keeps them, and reads the song
 * message when the header flags one; reading the same name again after a valid result reads
 * nothing.
 */
#include "media/Mod_IT.h"

#include <algorithm>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"

namespace zova {

using tagtext::Le16;
using tagtext::Le32;

void TMod_IT::Reset() {
  *this = TMod_IT();
}

std::string TMod_IT::SongName() const {
  return tagtext::EightBitToUtf8(std::string_view(reinterpret_cast<const char*>(header + 4), 26),
                                 true);
}

bool TMod_IT::ReadFromSource(TByteSource& source) {
  // Only a valid result is cached, so a name that failed is read again.
  if (valid && source.Name() == lastName) return true;
  Reset();
  lastName = source.Name();
  uint8_t h[kHeaderBytes];
  if (!source.ReadExact(0, h, kHeaderBytes)) return true;
  // Needs the signature, fewer than 256 instruments, and nonzero sample and order counts.
  if (std::memcmp(h, "IMPM", 4) != 0 || Le16(h + 34) >= 256 || Le16(h + 36) == 0 ||
      Le16(h + 32) == 0)
    return true;
  std::memcpy(header, h, kHeaderBytes);
  valid = true;
  uint16_t special = Le16(h + 46);
  uint32_t length = Le16(h + 54), offset = Le32(h + 56);
  // A message may end exactly at the end of the file.
  if ((special & 1) && length != 0 && uint64_t(offset) + length <= source.Size()) {
    // At most kMaxMessage bytes are asked for, and the text shrinks to what was actually read.
    std::string text(std::min<size_t>(length, kMaxMessage), '\0');
    text.resize(source.ReadAt(offset, text.data(), text.size()));
    // Impulse Tracker ends message lines with CR.
    std::string msg = tagtext::EightBitToUtf8(text);
    std::replace(msg.begin(), msg.end(), '\r', '\n');
    message = msg;
  }
  return true;
}

bool TMod_IT::ReadFromFile(const std::string& fileName) {
  if (valid && fileName == lastName) return true;
  TFileByteSource file;
  // An unopenable file is recorded with valid false, still answering true.
  if (!file.Open(fileName)) {
    Reset();
    lastName = fileName;
    return true;
  }
  return ReadFromSource(file);
}

}  // namespace zova
