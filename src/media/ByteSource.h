#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zova {

// The bytes a format or playlist reader reads from: a file (TFileByteSource)
// or a buffer in memory (TMemoryByteSource, for tests, fuzzing and downloaded
// playlists). Readers only ever go through this interface, so every reader
// works the same over both.
class TByteSource {
 public:
  virtual ~TByteSource() = default;

  // Total size in bytes.
  virtual uint64_t Size() const = 0;

  // Copies up to `count` bytes starting at `offset` into `buffer` and answers
  // how many were copied: fewer at the end of the data, 0 at or past the end
  // and on a read error.
  virtual size_t ReadAt(uint64_t offset, void* buffer, size_t count) = 0;

  // What the bytes are: the path of a file, the address a playlist was
  // downloaded from, or a label for other memory data. Playlist readers
  // resolve relative entries against it.
  virtual const std::string& Name() const = 0;

  // True when exactly `count` bytes could be read at `offset`.
  bool ReadExact(uint64_t offset, void* buffer, size_t count) {
    return ReadAt(offset, buffer, count) == count;
  }

  // Reads everything into `out`; false (and `out` cleared) when the data is
  // larger than `maxBytes` or cannot be read whole.
  bool ReadAll(std::string& out, uint64_t maxBytes);
};

}  // namespace zova
