#pragma once

#include <string>
#include <vector>

namespace zova::cli {

// Turns the bytes a terminal sends into key presses: plain characters, and
// the arrow keys' escape sequences ("ESC [ A" and "ESC O A" forms, with or
// without modifiers). A sequence split across reads is completed by the next
// one; other sequences (function keys) and a lone escape are dropped.
class TKeyDecoder {
 public:
  enum TKey : int {
    kUp = 0x100,
    kDown,
    kRight,
    kLeft,
  };

  // The keys the bytes complete, in order: a character's own value (0..255)
  // or one of TKey.
  std::vector<int> Feed(const char* bytes, size_t count);

 private:
  std::string pending_;  // an escape sequence not finished yet
};

}  // namespace zova::cli
