#pragma once

#include <cstdint>
#include <string_view>

namespace zova {

// Command words and their tokens. The token numbers are part of the reader
// contract: a channel hands commands it does not handle to its reader as a
// token plus arguments.
enum TCommandToken : uint8_t {
  ctUnknown = 0,
  ctExt = 1,
  ctCreateAudioGroup = 2,
  ctCreateChannel = 3,
  ctCreateChnPls = 4,
  ctFree = 5,
  ctPlay = 6,
  ctStop = 7,
  ctPause = 8,
  ctSetBpm = 9,
  ctSetVol = 10,
  ctSetPan = 11,
  ctSetPos = 12,
  ctSetFileId = 13,
  ctSetMute = 14,
  ctMonitor = 15,
  ctAdd = 16,
  ctClear = 17,
  ctNext = 18,
  ctPrev = 19,
  ctRemove = 20,
  ctNop = 21,
};

struct TCstInstToToken {
  const char* name;
  uint8_t token;
};

// The 21 command words, sorted by name in byte order.
inline constexpr int kCommandTokenCount = 21;
extern const TCstInstToToken kCommandTokens[kCommandTokenCount];

// Token of a command word (byte-wise, case-sensitive); 0 for an unknown word.
uint8_t LookupCommandToken(std::string_view word);

// The word of a token, or an empty text for 0 and unknown tokens.
std::string_view CommandTokenName(uint8_t token);

}  // namespace zova
