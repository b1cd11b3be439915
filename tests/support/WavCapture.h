#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zova::test {

// What the "WAV file" output device wrote, read while it may still grow:
// the left channel of a 16-bit PCM file (every sample after the "data"
// chunk's start, whatever its header says of the length). `rate` receives
// the sampling rate when given. A file that cannot be read gives nothing.
std::vector<int16_t> LeftChannel(const std::filesystem::path& file, int* rate = nullptr);

// The left channels of every ".wav" file in `folder`, one after the other
// (nothing when the folder is missing).
std::vector<int16_t> LeftChannelIn(const std::filesystem::path& folder);

// The pitch of each tenth of a second of `samples` (44.1 kHz unless said)
// from its zero crossings, 0 where it is quieter than a peak of 1000.
std::vector<int> TenthFrequencies(const std::vector<int16_t>& samples, int rate = 44100);

// The first tenth at which `frequency` sounds (within 10 %), -1 when none.
int FirstTenthAt(const std::vector<int>& tenths, int frequency);

}  // namespace zova::test
