#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Recognises a FastTracker 2 Extended Module and keeps its name and the 84
// header bytes from offset 60 (header size, song length, restart, channels,
// patterns, instruments, flags, tempo, BPM, first orders). Reading the same
// name again reads nothing. Reads only.
class TMod_XM {
 public:
  static constexpr size_t kHeaderBytes = 84;

  bool valid = false;
  std::string lastName;  // of the last source read
  std::string moduleName;
  uint8_t header[kHeaderBytes] = {};

  void Reset();
  // Always true; `valid` tells whether the source is an XM module.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  uint16_t SongLength() const { return U16(4); }
  uint16_t Restart() const { return U16(6); }
  uint16_t Channels() const { return U16(8); }
  uint16_t Patterns() const { return U16(10); }
  uint16_t Instruments() const { return U16(12); }

 private:
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(header[at] | header[at + 1] << 8); }
};

}  // namespace zova
