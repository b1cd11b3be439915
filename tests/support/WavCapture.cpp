/*
 * Pulls the left channel of 16-bit WAV captures and turns it into a rough pitch per tenth of a
 * second by counting zero crossings.
 */
#include "WavCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "TestSupport.h"

namespace zova::test {

namespace fs = std::filesystem;

std::vector<int16_t> LeftChannel(const fs::path& file, int* rate) {
  std::vector<int16_t> left;
  std::string bytes;
  try {
    bytes = ReadFile(file);
  } catch (const std::exception&) {
    return left;
  }
  // Chunks start after the 12-byte RIFF header; each is a 4-byte id and a 4-byte size, padded to
  // an even length.
  size_t at = 12;
  int channels = 0;
  while (at + 8 <= bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    const std::string id = bytes.substr(at, 4);
    // In "fmt " the channel count sits at offset 10 and the sample rate at 12; samples are read
    // every 2 * channels bytes, so only the first of each frame is kept.
    if (id == "fmt " && at + 16 <= bytes.size()) {
      channels = static_cast<uint8_t>(bytes[at + 10]);
      if (rate != nullptr) std::memcpy(rate, bytes.data() + at + 12, 4);
    } else if (id == "data") {
      for (size_t p = at + 8; channels > 0 && p + 2 * channels <= bytes.size(); p += 2 * channels) {
        int16_t v;
        std::memcpy(&v, bytes.data() + p, 2);
        left.push_back(v);
      }
      break;
    }
    at += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return left;
}

std::vector<int16_t> LeftChannelIn(const fs::path& folder) {
  std::vector<int16_t> left;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".wav") continue;
    const std::vector<int16_t> more = LeftChannel(entry.path());
    left.insert(left.end(), more.begin(), more.end());
  }
  return left;
}

std::vector<int> TenthFrequencies(const std::vector<int16_t>& samples, int rate) {
  std::vector<int> tenths;
  const size_t step = static_cast<size_t>(rate / 10);
  for (size_t at = 0; step > 0 && at + step <= samples.size(); at += step) {
    int crossings = 0, peak = 0;
    for (size_t i = at + 1; i < at + step; ++i) {
      if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    // Example at 44100 Hz: windows of 4410 samples; a 440 Hz tone crosses zero about 88 times,
    // giving 440; a peak under 1000 counts as silence (0).
    tenths.push_back(peak < 1000 ? 0 : crossings * 5);  // crossings per 0.1 s / 2 * 10
  }
  return tenths;
}

int FirstTenthAt(const std::vector<int>& tenths, int frequency) {
  for (size_t i = 0; i < tenths.size(); ++i)
    if (std::abs(tenths[i] - frequency) < frequency / 10) return static_cast<int>(i);
  return -1;
}

}  // namespace zova::test
