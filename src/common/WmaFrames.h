#pragma once

#include <cmath>
#include <cstdint>

namespace zova {

// Windows Media Audio 1 and 2 (ASF format tags 0x160 and 0x161) code their
// sound in frames of a fixed number of samples that depends on the rate
// alone: 512 up to 16 kHz, 1,024 up to 22.05 kHz (and up to 32 kHz for
// version 1), 2,048 above. 0 for any other format tag.
constexpr int WmaFrameSamples(uint16_t formatTag, uint32_t sampleRate) {
  if (formatTag != 0x160 && formatTag != 0x161) return 0;
  if (sampleRate <= 16000) return 512;
  if (sampleRate <= 22050 || (sampleRate <= 32000 && formatTag == 0x160)) return 1024;
  return 2048;
}

// The samples a WMA 1 or 2 file plays, from the play time its header states
// (less the preroll): the decoder gives out every frame of the stream but
// the first, which only primes it, so the stated time is one frame longer
// than the sound. The stated time is kept in milliseconds by many writers;
// it is taken to the nearest whole frame first. -1 when it cannot tell.
inline int64_t WmaPlayedSamples(double statedSeconds, uint32_t sampleRate, int frameSamples) {
  if (frameSamples <= 0 || sampleRate == 0 || !(statedSeconds > 0)) return -1;
  const double frames = std::nearbyint(statedSeconds * sampleRate / frameSamples);
  if (frames < 2 || frames > 1e12) return -1;
  return (static_cast<int64_t>(frames) - 1) * frameSamples;
}

}  // namespace zova
