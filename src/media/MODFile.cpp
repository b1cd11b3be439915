/*
 * Recognises a MOD module from its first bytes and fills the public fields of TMODFile.
 * ReadFromFile opens a file and passes it to ReadFromSource, which resets the object, records the
 * source name and calls Read. Read picks the layout and channel count from the four-byte
 * signature. When no signature decides, it counts non-text bytes in the sample names instead. It
 * then reads the samples and order list, and for WOW and signature-less files derives the channel
 * count from the file size.
 */
#include "media/MODFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "media/ByteSource.h"
#include "media/FileByteSource.h"
#include "media/TagText.h"

namespace zova {

namespace {

using tagtext::Be16;

// The sizes follow the layout Read uses: a 20-byte name, 30 bytes per sample, then song length,
// restart and 128 orders. That gives 20 + 15 * 30 + 130 = 600, or 20 + 31 * 30 + 130 = 1080 plus
// the 4-byte signature, 1084.
constexpr size_t kHeader31 = 1084, kHeader15 = 600;

// Bytes that may stand in a sample name (anything else counts against it).
bool IsNameByte(uint8_t b) {
  return b == 0 || b == 13 || b == 14 || (b >= 32 && b <= 126) || b == 196 || b == 205 || b == 255;
}

// Non-text bytes in the names of samples `first` to `last` (1-based), read
// where a 31-sample header has them.
int NonTextBytes(const uint8_t* header, int first, int last) {
  int count = 0;
  for (int s = first; s <= last; ++s) {
    // Each name is the first 22 bytes of its 30-byte sample record, and the records start at 20;
    // sample 16's name begins at 470.
    const uint8_t* name = header + 20 + 30 * (s - 1);
    for (int i = 0; i < 22; ++i) count += IsNameByte(name[i]) ? 0 : 1;
  }
  return count;
}

// An empty result also covers a last dot that lies in a directory part, as in "dir.x/file".
std::string Extension(const std::string& name) {
  size_t slash = name.find_last_of('/');
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

}  // namespace

void TMODFile::Reset() {
  *this = TMODFile();
}

bool TMODFile::ReadFromSource(TByteSource& source) {
  Reset();
  fileName = source.Name();
  if (Read(source)) return true;
  // Read may have filled fields before failing, so the object is reset again, with the name moved
  // out and back so the caller can still see which source failed.
  std::string name = std::move(fileName);
  Reset();
  fileName = std::move(name);
  return false;
}

bool TMODFile::Read(TByteSource& source) {
  const uint64_t fileSize = source.Size();
  uint8_t h[kHeader31] = {};
  size_t got = source.ReadAt(0, h, kHeader31);
  // Below 600 bytes neither layout has a complete header.
  if (got < kHeader15) return false;

  // The signature decides the layout and, mostly, the channel count.
  bool determined = false, have31 = got >= kHeader31;
  if (have31) {
    signature.assign(reinterpret_cast<const char*>(h + 1080), 4);
    const uint8_t* s = h + 1080;
    auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    auto set = [&](int n) {
      channels = static_cast<uint8_t>(n);
      determined = true;
    };
    if (signature == "M!K!")
      set(4);
    else if (signature == "OCTA" || signature == "CD81")
      set(8);
    else if (signature == "M.K.") {
      // With M.K., only an Extension of "WOW" selects the WOW layout; its channel count stays
      // undetermined here and is worked out from the file size below.
      if (Extension(fileName) == "WOW")
        wow = true;
      else
        set(4);
    } else if (std::memcmp(s, "TDZ", 3) == 0) {
      // Any fourth byte other than 1 to 3 leaves the count undetermined, so the name-byte test
      // below decides.
      if (s[3] >= '1' && s[3] <= '3') set(s[3] - '0');
    } else if (std::memcmp(s, "FLT", 3) == 0) {
      if (s[3] == '4')
        set(4);
      else if (s[3] == '8') {
        set(8);
        halveOrders = true;
      }
    } else if (s[0] >= '2' && s[0] <= '9' && std::memcmp(s + 1, "CHN", 3) == 0) {
      set(s[0] - '0');
    } else if (digit(s[0]) && digit(s[1]) && s[2] == 'C' && s[3] == 'H') {
      // Two digits, so "16CH" gives 16; a value outside 10 to 32 leaves the count undetermined.
      int n = (s[0] - '0') * 10 + (s[1] - '0');
      if (n >= 10 && n <= 32) set(n);
    }
  }
  int sampleSlots = 31;
  if (wow) {
    signature = "WOW";
  } else if (!determined) {
    // Samples 16 to 31 with fewer than 9 non-text name bytes mean a 31-sample file of unknown
    // signature. Otherwise samples 1 to 15 are tested for the 15-sample layout, and failing both
    // the source is not a module.
    if (have31 && NonTextBytes(h, 16, 31) < 9) {
      signature = "----";
      unknownSignature = true;
    } else if (NonTextBytes(h, 1, 15) < 9) {
      sampleSlots = 15;
      channels = 4;
      signature = "N.T.";
    } else {
      signature.clear();
      return false;
    }
  }
  headerSize = sampleSlots == 31 ? kHeader31 : kHeader15;
  if (got < headerSize) return false;

  moduleName =
      tagtext::EightBitToUtf8(std::string_view(reinterpret_cast<const char*>(h), 20), true);
  const uint8_t* tail = h + 20 + 30 * sampleSlots;  // song length, restart, orders
  songLength = tail[0];
  restart = tail[1];
  restartValid = restart != 0 && restart < songLength;
  std::memcpy(orders.data(), tail + 2, 128);

  uint64_t sampleBytes = 0;
  for (int i = 0; i < sampleSlots; ++i) {
    const uint8_t* p = h + 20 + 30 * i;
    TSample& smp = samples[i];
    smp.name =
        tagtext::EightBitToUtf8(std::string_view(reinterpret_cast<const char*>(p), 22), true);
    // Lengths and loop points are stored as 16-bit word counts; doubling gives bytes, so 0x1000
    // becomes 8192.
    smp.length = Be16(p + 22) * 2;
    smp.finetune = p[24] < 16 ? p[24] : 0;
    smp.volume = std::min<uint8_t>(p[25], 64);
    smp.loopStart = Be16(p + 26) * 2;
    smp.loopLength = Be16(p + 28) * 2;
    smp.loop = smp.loopLength > 2;
    // A loop past the sample end is dropped, and one running past it is cut: length 1000, start
    // 800, loop 400 becomes loop 200.
    if (smp.loopStart > smp.length) {
      smp.loopStart = smp.loopLength = 0;
      smp.loop = false;
    } else if (smp.loopStart + smp.loopLength > smp.length) {
      smp.loopLength = smp.length - smp.loopStart;
    }
    sampleBytes += smp.length;
    if (smp.length > 2) ++sampleCount;
  }

  if (songLength > 128) songLength = 128;
  if (restart >= songLength || restart > 126) restart = 0;
  if (halveOrders)
    for (auto& o : orders) o = static_cast<uint8_t>(o / 2);
  uint8_t highest = 0;
  for (uint8_t o : orders) {
    // Rejecting the top bit keeps highest at 127 or less, so patternCount is 1 to 128 and the
    // division below never meets 0.
    if (o & 0x80) return false;
    highest = std::max(highest, o);
  }
  patternCount = static_cast<uint8_t>(highest + 1);

  if (wow || unknownSignature) {
    // The file must hold the header and all sample data; if it does not, a WOW file falls back to
    // 4 channels and an unsigned one is rejected.
    if (fileSize <= 1083 || fileSize < 1084 + sampleBytes) {
      if (unknownSignature) return false;
      channels = 4;
    } else {
      // With 10000 sample bytes, 2 patterns and a 13132-byte file: (13132 - 10000 - 1074) / 2 /
      // 256 = 4 channels. A WOW result other than 4 or 8 becomes 4.
      auto n = static_cast<uint8_t>(((fileSize - sampleBytes - 1074) / patternCount) / 256);
      if (wow)
        channels = (n == 4 || n == 8) ? n : 4;
      else if (n == 0 || n > 32)
        return false;
      else
        channels = n;
    }
  }
  patternSize = static_cast<uint16_t>(channels * 256);
  // The count is header plus patterns only: 4 channels and 2 patterns give 2 * 1024 + 1084 = 3132.
  moduleSize = uint32_t(patternCount) * patternSize + headerSize;
  for (auto& o : orders)
    if (o >= patternCount) o = 0;
  valid = true;
  return true;
}

bool TMODFile::ReadFromFile(const std::string& name) {
  TFileByteSource file;
  if (!file.Open(name)) {
    Reset();
    fileName = name;
    return false;
  }
  return ReadFromSource(file);
}

}  // namespace zova
