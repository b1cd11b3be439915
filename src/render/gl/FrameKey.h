#pragma once

#include <cstdint>
#include <cstring>

namespace zova {

// Folds values into a 64-bit summary (FNV-1a over their bytes): what a frame
// shows, so identical frames are not drawn twice. Never 0.
class TFrameKey {
 public:
  template <class T>
  TFrameKey& Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001B3ull;
    return *this;
  }
  uint64_t Value() const { return hash_ ? hash_ : 1; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace zova
