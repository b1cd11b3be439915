#pragma once

#include <cstdint>

namespace zova {

// Reader states; a channel without a reader reports tcNone.
enum TReaderState : uint8_t {
  tcInit = 0,     // closed: no library handle
  tcOpen = 1,     // opened, not playing
  tcPlaying = 2,  // playing
  tcPaused = 3,   // paused
  tcNone = 4,     // never held by a reader
};

// The event codes readers post: end of stream (the letter E), and a new
// title of an internet radio stream (the letter T).
inline constexpr uint8_t kReaderEventEnd = 69;
inline constexpr uint8_t kReaderEventTitle = 84;

// Capability sets of the reader kinds (GetCaps).
inline constexpr uint16_t kCapsFileStream = 15;
inline constexpr uint16_t kCapsNetStream = 11;
inline constexpr uint16_t kCapsLastFM = 907;
inline constexpr uint16_t kCapsModule = 63;

}  // namespace zova
