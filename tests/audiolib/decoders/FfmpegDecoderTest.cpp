// The FFmpeg decoder on files ffmpeg writes: the length it states is what it
// gives out, and a seek gives out the very samples a whole decode has there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "audiolib/decoders/FormatProbe.h"
#include "audiolib/sources/FileByteSource.h"

namespace zova::audiolib {
namespace {

using test::HaveProgram;
using test::RunProcess;
using test::TempDir;

std::unique_ptr<TDecoder> OpenFile(const std::string& path) {
  TAudioError error = TAudioError::None;
  return TFormatProbe::OpenStream(TFileByteSource::Open(path), TStreamOptions{}, error);
}

std::vector<int16_t> ReadToEnd(TDecoder& decoder) {
  const int channels = decoder.Format().channels;
  std::vector<int16_t> all, buffer(4096 * static_cast<size_t>(channels));
  while (true) {
    const TDecoder::TRead got = decoder.Read(buffer.data(), 4096);
    if (got.frames <= 0) break;
    all.insert(all.end(), buffer.begin(), buffer.begin() + got.frames * channels);
  }
  return all;
}

TEST(FfmpegDecoder, LengthsAreWhatPlaysAndSeeksLandOnTheirSample) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is needed to write the files";
  TempDir dir;
  struct Case {
    const char* name;
    const char* codec;
    int rate, channels;
    // Largest sample difference after a seek: 0 where the decoder's state
    // is all in the frames it decoded again; WMA's noise substitution draws
    // new noise, and Opus and AAC come back close but not to the bit (a
    // seek without the decoding before it is off by thousands).
    int noise;
  };
  const Case cases[] = {
      {"a.wma", "wmav2", 44100, 2, 0},  {"b.wma", "wmav2", 48000, 1, 0},
      {"c.wma", "wmav1", 22050, 2, 0},  {"d.wma", "wmav2", 8000, 1, 0},
      {"e.wma", "wmav1", 32000, 2, 64}, {"f.flac", "flac", 44100, 2, 0},
      {"g.m4a", "alac", 44100, 2, 0},   {"h.opus", "libopus", 48000, 2, 400},
      {"i.m4a", "aac", 44100, 2, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir / c.name).string();
    // Two tones, a different one on each side: a sample off shows.
    const std::string rate = std::to_string(c.rate);
    ASSERT_EQ(
        RunProcess({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                    "sine=frequency=441:duration=3.3:sample_rate=" + rate, "-f", "lavfi", "-i",
                    "sine=frequency=663:duration=3.3:sample_rate=" + rate, "-filter_complex",
                    "amerge", "-ac", std::to_string(c.channels), "-c:a", c.codec, file})
            .exitCode,
        0);
    auto whole = OpenFile(file);
    ASSERT_TRUE(whole);
    const int channels = whole->Format().channels;
    ASSERT_EQ(channels, c.channels);
    ASSERT_EQ(whole->Format().rate, c.rate);
    EXPECT_TRUE(whole->SeeksExactly());
    const std::vector<int16_t> all = ReadToEnd(*whole);
    const int64_t frames = static_cast<int64_t>(all.size()) / channels;
    EXPECT_EQ(whole->LengthFrames(), frames);
    // The source was 3.3 s; an encoder may leave out up to one frame of it.
    EXPECT_NEAR(double(frames) / c.rate, 3.3, 0.065);

    for (const int64_t target :
         {int64_t{0}, int64_t{1}, frames / 3, frames / 2 + 7, frames - 3000, frames - 1}) {
      SCOPED_TRACE("seek to " + std::to_string(target));
      auto sought = OpenFile(file);
      ASSERT_TRUE(sought);
      std::vector<int16_t> some(64 * static_cast<size_t>(channels));
      sought->Read(some.data(), 64);  // started, as a player would have
      ASSERT_EQ(sought->Seek(target), target);
      const std::vector<int16_t> rest = ReadToEnd(*sought);
      ASSERT_EQ(static_cast<int64_t>(rest.size()) / channels, frames - target);
      // Where the sound after the seek matches the whole decode best (a
      // few samples at the very end could match anywhere).
      int64_t best = 0;
      double bestError = -1;
      for (int64_t shift = -64; shift <= 64 && rest.size() > 2000; ++shift) {
        double error = 0;
        for (size_t i = 0; i < rest.size(); i += 7) {
          const int64_t at = target * channels + shift * channels + static_cast<int64_t>(i);
          if (at < 0 || at >= static_cast<int64_t>(all.size())) continue;
          const double d = double(rest[i]) - all[static_cast<size_t>(at)];
          error += d * d;
        }
        if (bestError < 0 || error < bestError || (error == bestError && shift == 0)) {
          bestError = error;
          best = shift;
        }
      }
      EXPECT_EQ(best, 0);
      int largest = 0;
      for (size_t i = 0; i < rest.size(); ++i)
        largest = std::max(largest, std::abs(rest[i] - all[target * channels + i]));
      EXPECT_LE(largest, c.noise);
    }
  }
}

}  // namespace
}  // namespace zova::audiolib
