#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zova {

// What `zova --snapshot OUT.png ...` draws: the song screen of a render type
// in display state `state`, `atMs` milliseconds after entering it, alone or
// in a skinned window.
struct TSnapshotOptions {
  std::string output;
  std::string render = "basic";  // basic, triangle, imgdeform
  int state = 4;                 // 0..8
  int64_t atMs = 0;
  std::string song;  // an audio file whose information shows (none: no texts)
  int index = 0, count = 0;
  int64_t positionMs = 0;
  uint32_t levelLeft = 0, levelRight = 0;  // 0..65535
  int meter = 1;                           // -1 none, 0 linear, 1 symmetric
  std::string picture;
  int width = 400, height = 150;
  bool sizeGiven = false;
  // A skinned window instead of the screen alone: its name ("frmPlayer")
  // and the skin file that dresses it (none: the default look).
  std::string window;
  std::string skin;
};

// Reads the options after "--snapshot" (args[0] is the output file). False
// with a message in `error` for a missing or bad value or an unknown option.
bool ParseSnapshotOptions(const std::vector<std::string>& args, TSnapshotOptions& options,
                          std::string& error);

}  // namespace zova
