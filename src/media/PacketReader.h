#pragma once

#include <cstddef>
#include <cstdint>

namespace zova {

// Bytes of one packet or block read in order: an Ogg packet across its pages,
// a FLAC metadata block. Reads never go past the packet's end.
class TPacketReader {
 public:
  virtual ~TPacketReader() = default;
  // Copies `count` bytes; false past the packet's end (nothing certain then).
  virtual bool Read(void* out, size_t count) = 0;
  virtual bool Skip(uint64_t count) = 0;
};

}  // namespace zova
