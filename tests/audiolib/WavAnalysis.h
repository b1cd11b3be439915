#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zova::test {

// What the "WAV file" device wrote: 16-bit stereo PCM.
struct TWavCapture {
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved L R

  static TWavCapture Load(const std::filesystem::path& file);
  int64_t Frames() const { return static_cast<int64_t>(samples.size() / 2); }
  double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0; }
  // RMS of one channel (0 left, 1 right) over [from, to) frames, full scale = 1.
  double Rms(int channel, int64_t from, int64_t to) const;
  double Rms(int channel) const { return Rms(channel, 0, Frames()); }
  // The longest run of frames whose both samples are at most `threshold`.
  int64_t LongestSilence(int threshold = 8, int64_t* start = nullptr) const;
};

double Db(double ratio);

}  // namespace zova::test
