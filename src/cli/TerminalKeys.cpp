#include "cli/TerminalKeys.h"

namespace zova::cli {

namespace {

constexpr char kEscape = '\033';

int ArrowKey(char final) {
  switch (final) {
    case 'A':
      return TKeyDecoder::kUp;
    case 'B':
      return TKeyDecoder::kDown;
    case 'C':
      return TKeyDecoder::kRight;
    case 'D':
      return TKeyDecoder::kLeft;
    default:
      return -1;
  }
}

}  // namespace

std::vector<int> TKeyDecoder::Feed(const char* bytes, size_t count) {
  std::vector<int> keys;
  for (size_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (pending_.empty()) {
      if (c == kEscape)
        pending_ = c;
      else
        keys.push_back(static_cast<unsigned char>(c));
      continue;
    }
    if (pending_.size() == 1) {
      // After ESC: "[" (CSI) or "O" (SS3) start a sequence; anything else
      // ends the lone escape and counts as itself.
      if (c == '[' || c == 'O') {
        pending_ += c;
      } else {
        pending_.clear();
        if (c == kEscape)
          pending_ = c;
        else
          keys.push_back(static_cast<unsigned char>(c));
      }
      continue;
    }
    // Parameters ("1;5") until the final byte.
    if ((c >= '0' && c <= '9') || c == ';') {
      if (pending_.size() < 16) pending_ += c;
      continue;
    }
    const int key = ArrowKey(c);
    if (key >= 0) keys.push_back(key);
    pending_.clear();
  }
  return keys;
}

}  // namespace zova::cli
