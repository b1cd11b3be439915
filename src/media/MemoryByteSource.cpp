/*
 * Serves reads from bytes in memory, either its own string or a caller's view.
 */
#include "media/MemoryByteSource.h"

#include <cstring>

namespace zova {

TMemoryByteSource::TMemoryByteSource(TMemoryByteSource&& other) noexcept
    : name_(std::move(other.name_)) {
  // A view into the moved string must follow it to owned_, since the buffer's address need not
  // survive the move.
  bool ownsData = other.data_.data() == other.owned_.data();
  owned_ = std::move(other.owned_);
  data_ = ownsData ? std::string_view(owned_) : other.data_;
}

size_t TMemoryByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (offset >= data_.size()) return 0;
  size_t n = std::min<uint64_t>(count, data_.size() - offset);
  std::memcpy(buffer, data_.data() + offset, n);
  return n;
}

}  // namespace zova
