/*
 * Parses the WAV files the recording device writes and measures them: level per channel, silent
 * stretches and decibel ratios. Load accepts only the canonical 44-byte header layout, with the
 * data chunk at offset 36, and copies the sample bytes after the header as they are.
 */
#include "WavAnalysis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "TestSupport.h"

namespace zova::test {
namespace {

uint32_t Le32(const unsigned char* p) {
  // The top byte is widened to uint32_t before the shift so that bit 31 does not land in a signed
  // int.
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

TWavCapture TWavCapture::Load(const std::filesystem::path& file) {
  const std::string text = ReadFile(file);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() < 44 || std::memcmp(bytes, "RIFF", 4) || std::memcmp(bytes + 36, "data", 4))
    throw std::runtime_error("not the WAV file the device writes: " + file.string());
  TWavCapture capture;
  capture.rate = static_cast<int>(Le32(bytes + 24));
  // The declared data size is clamped to the bytes actually present, so a file whose header claims
  // more than it holds yields only what was written.
  size_t data = std::min<size_t>(Le32(bytes + 40), text.size() - 44);
  // Two bytes per sample; an odd trailing byte is dropped.
  capture.samples.resize(data / 2);
  std::memcpy(capture.samples.data(), bytes + 44, capture.samples.size() * 2);
  return capture;
}

double TWavCapture::Rms(int channel, int64_t from, int64_t to) const {
  from = std::max<int64_t>(0, from);
  to = std::min(to, Frames());
  // Out-of-range bounds are clipped first, and an empty span gives 0.
  if (to <= from) return 0;
  double sum = 0;
  for (int64_t i = from; i < to; ++i) {
    double v = samples[static_cast<size_t>(2 * i + channel)] / 32768.0;
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

int64_t TWavCapture::LongestSilence(int threshold, int64_t* start) const {
  int64_t best = 0, run = 0;
  for (int64_t i = 0; i < Frames(); ++i) {
    bool quiet = std::abs(samples[static_cast<size_t>(2 * i)]) <= threshold &&
                 std::abs(samples[static_cast<size_t>(2 * i + 1)]) <= threshold;
    // E.g. quiet, quiet, loud, quiet gives runs 1, 2, 0, 1: the best is 2 and starts at 0. Only a
    // longer run replaces best, so a tie keeps the earlier run.
    run = quiet ? run + 1 : 0;
    if (run > best) {
      best = run;
      if (start) *start = i - run + 1;
    }
  }
  return best;
}

double Db(double ratio) {
  // E.g. 0.5 gives about -6.02 dB and 0.25 about -12.04 dB; a ratio of 0 gives minus infinity.
  return 20.0 * std::log10(ratio);
}

}  // namespace zova::test
