#pragma once

#include <cstdint>
#include <string>

#include "engine/core/AEVal.h"

namespace zova {

// What clients read of a channel. The channel writes it on the engine's
// thread (instructions and ticks); clients read it through GetVarValue.
class TAEVChannel : public TAEVal {
 public:
  int Volume = 128;        // 0..255
  int Pan = 128;           // 0..255, 128 is the centre
  int64_t PositionMs = 0;  // position in milliseconds
  int64_t Position = 0;    // position in the reader's units (bytes, or orders for modules)
  int64_t LengthMs = 0;    // length in milliseconds
  int64_t Length = 0;      // length in the reader's units
  std::string Path;        // the channel's path, computed once
  uint16_t Caps = 0;       // the reader's capability set, 0 without a reader
  uint8_t ReaderKind = 1;  // TagKind of the file the current reader was made for
  uint32_t Level = 0;      // left side in the low 16 bits, right side in the high 16 bits
  // Why the reader could not open its last source, for people ("connection
  // refused", "HTTP status 404"); empty after an open that succeeded.
  std::string OpenError;
};

}  // namespace zova
