#pragma once

#include <string>

#include "media/ByteSource.h"

namespace zova {

// Serves the many small reads of the tag and format readers from two cached
// windows of the underlying source: its first and its last `window` bytes,
// each read in one call the first time a read falls inside it. Reads that do
// not fit in a window go to the underlying source. A typical MP3 or Ogg file
// is then described with two reads instead of dozens.
class TWindowedByteSource : public TByteSource {
 public:
  static constexpr size_t kDefaultWindow = 16384;

  explicit TWindowedByteSource(TByteSource& source, size_t window = kDefaultWindow)
      : source_(source), size_(source.Size()), window_(window) {}

  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  const std::string& Name() const override { return source_.Name(); }

 private:
  struct TWindow {
    bool loaded = false;
    bool failed = false;
    uint64_t start = 0;
    std::string bytes;
  };
  bool Serve(TWindow& w, uint64_t start, uint64_t offset, void* buffer, size_t count,
             size_t& copied);

  TByteSource& source_;
  uint64_t size_;
  size_t window_;
  TWindow head_, tail_;
};

}  // namespace zova
