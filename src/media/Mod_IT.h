#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Recognises an Impulse Tracker module and keeps its 192-byte header and its
// song message (at most 1024 bytes). Reading the same name again reads
// nothing. Reads only.
class TMod_IT {
 public:
  static constexpr size_t kHeaderBytes = 192;
  static constexpr size_t kMaxMessage = 1024;

  bool valid = false;
  std::string lastName;
  uint8_t header[kHeaderBytes] = {};
  std::string message = "none";

  void Reset();
  // Always true; `valid` tells whether the source is an IT module.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string SongName() const;  // the 26-character song name
  uint16_t Orders() const { return U16(32); }
  uint16_t Instruments() const { return U16(34); }
  uint16_t Samples() const { return U16(36); }
  uint16_t Patterns() const { return U16(38); }

 private:
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(header[at] | header[at + 1] << 8); }
};

}  // namespace zova
