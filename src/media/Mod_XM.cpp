/*
 * Recognises an XM module by its signature in a source of at least 512 bytes, keeping its 20-byte
 * name and the header bytes from offset 60.
 */
#include "media/Mod_XM.h"

#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"

namespace zova {

void TMod_XM::Reset() {
  *this = TMod_XM();
}

bool TMod_XM::ReadFromSource(TByteSource& source) {
  if (valid && source.Name() == lastName) return true;
  Reset();
  lastName = source.Name();
  uint8_t h[60 + kHeaderBytes];
  // A source shorter than 512 bytes, or one that cannot be read, leaves valid false but still
  // answers true.
  if (source.Size() < 512 || !source.ReadExact(0, h, sizeof h)) return true;
  if (std::memcmp(h, "Extended Module", 15) != 0) return true;
  moduleName =
      tagtext::EightBitToUtf8(std::string_view(reinterpret_cast<const char*>(h + 17), 20), true);
  std::memcpy(header, h + 60, kHeaderBytes);
  valid = true;
  return true;
}

bool TMod_XM::ReadFromFile(const std::string& fileName) {
  if (valid && fileName == lastName) return true;
  TFileByteSource file;
  if (!file.Open(fileName)) {
    Reset();
    lastName = fileName;
    return true;
  }
  return ReadFromSource(file);
}

}  // namespace zova
