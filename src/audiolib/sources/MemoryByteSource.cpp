/*
 * Reads from a caller-owned block: Read clamps the count to the bytes left after position_, and
 * Seek accepts any offset from 0 to size_ inclusive.
 */
#include "audiolib/sources/MemoryByteSource.h"

#include <algorithm>
#include <cstring>

namespace zova::audiolib {

int64_t TMemoryByteSource::Read(void* buffer, int64_t count) {
  if (Aborted()) return -1;
  count = std::min(count, size_ - position_);
  if (count <= 0) return 0;
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(count));
  position_ += count;
  return count;
}

bool TMemoryByteSource::Seek(int64_t offset) {
  if (offset < 0 || offset > size_) return false;
  position_ = offset;
  return true;
}

}  // namespace zova::audiolib
