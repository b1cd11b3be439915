#pragma once

#include <cstdint>

namespace zova::audiolib {

// Folds `inChannels` interleaved channels down to `outChannels` (1 or 2), in
// place (the output never needs more room than the input): mono from the
// average of the first two channels, stereo from the first two.
inline void FoldChannels(int16_t* data, int frames, int inChannels, int outChannels) {
  if (inChannels == outChannels) return;
  for (int i = 0; i < frames; ++i) {
    const int16_t* in = data + static_cast<int64_t>(i) * inChannels;
    if (outChannels == 1) {
      int value = inChannels >= 2 ? (in[0] + in[1]) / 2 : in[0];
      data[i] = static_cast<int16_t>(value);
    } else {
      int16_t left = in[0], right = in[1];
      data[2 * i] = left;
      data[2 * i + 1] = right;
    }
  }
}

}  // namespace zova::audiolib
