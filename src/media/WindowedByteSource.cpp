/*
 * Answers each read from a cached head or tail window when the whole read fits inside one, loading
 * that window with a single read of the underlying source the first time; any other read goes
 * straight to the source. ReadAt clamps the read to the size taken at construction, then tries the
 * head, the tail and the source in that order.
 */
#include "media/WindowedByteSource.h"

#include <algorithm>
#include <cstring>

namespace zova {

bool TWindowedByteSource::Serve(TWindow& w, uint64_t start, uint64_t offset, void* buffer,
                                size_t count, size_t& copied) {
  uint64_t end = std::min<uint64_t>(start + window_, size_);
  if (offset < start || offset + count > end) return false;
  // A window whose load failed is never retried, so its reads fall through to the source from then
  // on.
  if (!w.loaded && !w.failed) {
    w.start = start;
    w.bytes.resize(static_cast<size_t>(end - start));
    if (source_.ReadAt(start, w.bytes.data(), w.bytes.size()) == w.bytes.size()) {
      w.loaded = true;
    } else {
      w.failed = true;
      w.bytes.clear();
    }
  }
  if (!w.loaded) return false;
  std::memcpy(buffer, w.bytes.data() + (offset - start), count);
  copied = count;
  return true;
}

size_t TWindowedByteSource::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (offset >= size_ || count == 0) return 0;
  count = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
  size_t copied = 0;
  // With size 100000 and window 16384 the tail covers 83616 to 100000. A 10-byte read at 16380
  // fits neither window and goes to the source. A file no larger than the window has only a head.
  uint64_t tailStart = size_ > window_ ? size_ - window_ : 0;
  if (Serve(head_, 0, offset, buffer, count, copied)) return copied;
  if (tailStart > 0 && Serve(tail_, tailStart, offset, buffer, count, copied)) return copied;
  return source_.ReadAt(offset, buffer, count);
}

}  // namespace zova
