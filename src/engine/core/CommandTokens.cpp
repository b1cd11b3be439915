/*
 * Maps command words to their tokens and back through one table sorted by name. LookupCommandToken
 * binary-searches that table, so the sort order must hold; CommandTokenName scans it linearly.
 */
#include "engine/core/CommandTokens.h"

namespace zova {

const TCstInstToToken kCommandTokens[kCommandTokenCount] = {
    {"ADD", ctAdd},         {"CLEAR", ctClear},       {"CREATEAUDIOGROUP", ctCreateAudioGroup},
    {"CREATECHANNEL", ctCreateChannel}, {"CREATECHNPLS", ctCreateChnPls}, {"EXT", ctExt},
    {"FREE", ctFree},       {"MONITOR", ctMonitor},   {"NEXT", ctNext},
    {"NOP", ctNop},         {"PAUSE", ctPause},       {"PLAY", ctPlay},
    {"PREV", ctPrev},       {"REMOVE", ctRemove},     {"SETBPM", ctSetBpm},
    {"SETFILEID", ctSetFileId}, {"SETMUTE", ctSetMute}, {"SETPAN", ctSetPan},
    {"SETPOS", ctSetPos},   {"SETVOL", ctSetVol},     {"STOP", ctStop},
};

// For "PLAY": middle 10 is "PAUSE", so low becomes 11. Middle 15 is "SETFILEID", so high becomes
// 14. Middle 12 is "PREV", so high becomes 11. Middle 11 matches.
uint8_t LookupCommandToken(std::string_view word) {
  int low = 0, high = kCommandTokenCount - 1;
  while (true) {
    int middle = low + (high - low) / 2;  // truncates toward zero
    std::string_view name = kCommandTokens[middle].name;
    int order = name.compare(word);
    if (order == 0) return kCommandTokens[middle].token;
    // Checked after the comparison, so a one-entry range is still compared before giving up.
    if (low >= high) return ctUnknown;
    if (order > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
}

std::string_view CommandTokenName(uint8_t token) {
  for (const auto& entry : kCommandTokens)
    if (entry.token == token) return entry.name;
  // Token 0 is not in the table, so it always ends here.
  return {};
}

}  // namespace zova
