#pragma once

#include <filesystem>
#include <string>

namespace zova::test {

// Writes a WAV file of `seconds` of a sine at `frequency` (16-bit stereo,
// 44.1 kHz, half of full scale) and answers its name, for playlists.
std::string MakeToneWav(const std::filesystem::path& file, double seconds,
                        double frequency = 440.0);

}  // namespace zova::test
