#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "media/ByteSource.h"
#include "media/PacketReader.h"

namespace zova {

// Reads one packet that starts at the beginning of a page's data, across as
// many pages as it spans. The packet is never held whole: callers read and
// skip through it, so a comment header with large pictures costs nothing.
class TOggPacketReader : public TPacketReader {
 public:
  TOggPacketReader(TByteSource& source, uint64_t pageStart) : source_(source) {
    LoadPage(pageStart);
  }

  // Copies `count` bytes; false (and nothing certain) past the packet's end.
  bool Read(void* out, size_t count) override {
    auto* p = static_cast<uint8_t*>(out);
    while (count > 0) {
      if (!Available()) return false;
      size_t n = static_cast<size_t>(std::min<uint64_t>(count, segEnd_ - pos_));
      if (source_.ReadAt(pos_, p, n) != n) return false;
      p += n;
      count -= n;
      pos_ += n;
    }
    return true;
  }

  bool Skip(uint64_t count) override {
    while (count > 0) {
      if (!Available()) return false;
      uint64_t n = std::min<uint64_t>(count, segEnd_ - pos_);
      count -= n;
      pos_ += n;
    }
    return true;
  }

  // Bytes of the packet known to remain on the current page; the packet may
  // go on beyond it.
  bool Ended() const { return ended_ && pos_ >= segEnd_; }

 private:
  // True while bytes of the packet remain; moves to the next page when the
  // current page's part of the packet is used up.
  bool Available() {
    while (pos_ >= segEnd_) {
      if (ended_ || !valid_) return false;
      LoadPage(nextPage_);
    }
    return true;
  }

  void LoadPage(uint64_t at) {
    uint8_t h[27];
    valid_ = false;
    if (++pages_ > 4096 || !source_.ReadExact(at, h, 27) || std::memcmp(h, "OggS", 4) != 0) return;
    uint8_t lacing[255];
    uint8_t count = h[26];
    if (!source_.ReadExact(at + 27, lacing, count)) return;
    // A packet that goes on continues with the first segments of this page;
    // it ends at the first segment shorter than 255 bytes.
    uint64_t length = 0;
    ended_ = false;
    for (uint8_t i = 0; i < count; ++i) {
      length += lacing[i];
      if (lacing[i] < 255) {
        ended_ = true;
        break;
      }
    }
    uint64_t total = 0;
    for (uint8_t i = 0; i < count; ++i) total += lacing[i];
    pos_ = at + 27 + count;
    segEnd_ = pos_ + length;
    nextPage_ = pos_ + total;
    valid_ = true;
  }

  TByteSource& source_;
  uint64_t pos_ = 0, segEnd_ = 0, nextPage_ = 0;
  bool ended_ = true, valid_ = false;
  int pages_ = 0;
};

}  // namespace zova
