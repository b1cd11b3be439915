// MPEG audio frames, Xing and VBRI headers, the encoder guess, on byte-built
// files and on files made by lame.
#include <gtest/gtest.h>

#include <cmath>

#include "TagBuilders.h"
#include "TestSupport.h"
#include "media/AfiMP3.h"
#include "media/MPEGaudio.h"
#include "media/MemoryByteSource.h"

namespace zova {
namespace {

using namespace fixtures;
using namespace test;

TMPEGaudio Read(const std::string& bytes) {
  TMemoryByteSource src("a.mp3", bytes);
  TMPEGaudio mpeg;
  EXPECT_TRUE(mpeg.ReadFromSource(src));
  return mpeg;
}

TEST(MPEGaudio, ConstantBitRateWithTags) {
  // 128 kbit/s, 44.1 kHz, a 2048-byte ID3v2 tag and an ID3v1 tag.
  TId3v2Spec v2{3, {TextFrame("TIT2", TEnc::Latin1, "x")}};
  v2.padding = 2048 - Id3v2(v2).size();
  std::string tag = Id3v2(v2);
  ASSERT_EQ(tag.size(), 2048u);
  TMpegSpec layout;
  std::string audio;
  for (int i = 0; i < 200; ++i) {
    layout.padding = i % 3 == 1;
    audio += MpegFrames(layout, 1);
  }
  std::string file = tag + audio + Id3v1({"t"});
  TMPEGaudio m = Read(file);
  ASSERT_TRUE(m.IsValid());
  EXPECT_EQ(m.frame.position, 0u);
  EXPECT_TRUE(m.frame.size == 417 || m.frame.size == 418);
  EXPECT_EQ(m.BitRate(), 128);
  EXPECT_EQ(m.SampleRate(), 44100u);
  EXPECT_DOUBLE_EQ(m.Duration(), double(file.size() - 2048 - 128) / 16000);
  EXPECT_EQ(m.Frames(), (file.size() - 2048 - 128) / 417);
  EXPECT_EQ(m.VersionName(), "MPEG 1");
  EXPECT_EQ(m.LayerName(), "Layer III");
  EXPECT_EQ(m.ChannelModeName(), "Joint Stereo");
  EXPECT_EQ(m.EmphasisName(), "None");
}

TEST(MPEGaudio, VariableBitRateHeaders) {
  struct Case {
    const char* name;
    TMpegSpec layout;
    bool vbri;
    double samplesPerFrame;
    uint8_t encoder;
  };
  TMpegSpec mpeg1;
  TMpegSpec mpeg2;
  mpeg2.version = 2;
  mpeg2.bitRateIndex = 8;  // 64 kbit/s
  TMpegSpec mpeg1mono = mpeg1;
  mpeg1mono.channelMode = 3;
  const Case cases[] = {
      {"Xing MPEG 1", mpeg1, false, 1152, 3},
      {"Xing MPEG 2", mpeg2, false, 576, 3},
      {"Xing MPEG 1 mono", mpeg1mono, false, 1152, 3},
      {"VBRI MPEG 1", mpeg1, true, 1152, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t frames = 1000, bytes = 1000 * 300;
    std::string first =
        c.vbri ? VbriFrame(c.layout, frames, bytes) : XingFrame(c.layout, frames, bytes);
    TMPEGaudio m = Read(first + MpegFrames(c.layout, 30));
    ASSERT_TRUE(m.vbr.found);
    EXPECT_EQ(m.vbr.id, c.vbri ? "VBRI" : "Xing");
    EXPECT_EQ(m.Frames(), frames);
    double rate = MpegSampleRate(c.layout);
    EXPECT_DOUBLE_EQ(m.Duration(), c.samplesPerFrame * frames / rate);
    EXPECT_EQ(m.Samples(), uint32_t(c.samplesPerFrame * frames));
    EXPECT_EQ(m.BitRate(), std::nearbyint(300.0 * rate / (c.samplesPerFrame / 8) / 1000));
    EXPECT_EQ(m.EncoderId(), c.encoder);
    if (!c.vbri) {
      EXPECT_EQ(m.vbr.vendorId, "LAME3.99");
      EXPECT_EQ(m.vbr.scale, 78);
      EXPECT_EQ(m.EncoderName(), "LAME 3.99");
    }
  }
  // A VBRI header where real encoders put it (36 bytes in) is not seen in a
  // mono MPEG 1 file, where only offset 21 is looked at.
  std::string mono = VbriFrame(mpeg1, 1000, 300000);
  mono[3] = static_cast<char>(0xC0);  // mono, same frame length
  TMPEGaudio m = Read(mono + MpegFrames(mpeg1mono, 30));
  EXPECT_FALSE(m.vbr.found);
}

TEST(MPEGaudio, FrameSearch) {
  TMpegSpec layout;
  std::string frames = MpegFrames(layout, 60);
  // A false sync (a valid header not followed by another one) before the
  // real frames: the search goes on from the next byte.
  std::string junk = "junk" + MpegHeader(layout) + std::string(100, 'j');
  TMPEGaudio falseSync = Read(junk + frames);
  ASSERT_TRUE(falseSync.frame.found);
  EXPECT_EQ(falseSync.frame.position, junk.size());

  // Free format (bit-rate index 0) is never recognised.
  std::string free;
  for (int i = 0; i < 60; ++i) free += std::string("\xFF\xFB\x00\x00", 4) + std::string(413, '\0');
  TMPEGaudio f = Read(free);
  EXPECT_FALSE(f.frame.found);
  EXPECT_FALSE(f.IsValid());

  // No frame in the first block but frames in the middle: found there, with
  // the position counted within the middle block.
  std::string middle = std::string(8000, '\0') + frames + std::string(9000, '\0');
  TMPEGaudio mid = Read(middle);
  ASSERT_TRUE(mid.frame.found);
  // The middle block starts 13010 bytes into the frames; the next frame
  // starts at 32 × 417 = 13344.
  ASSERT_EQ(middle.size() / 2, 8000u + 13010u);
  EXPECT_EQ(mid.frame.position, 334u);
  EXPECT_TRUE(mid.IsValid());

  // Not MPEG at all: invalid, tags cleared too.
  std::string text(9000, 'x');
  TMPEGaudio none = Read(Id3v2({3, {TextFrame("TIT2", TEnc::Latin1, "T")}}) + text + Id3v1({"t"}));
  EXPECT_FALSE(none.frame.found);
  EXPECT_FALSE(none.id3v1.exists);
  EXPECT_FALSE(none.id3v2.exists);
  EXPECT_EQ(none.frame.channelMode, 4);
  EXPECT_EQ(none.ChannelModeName(), "Unknown");
}

TEST(MPEGaudio, VersionsLayersAndEncoderGuess) {
  struct Case {
    const char* name;
    TMpegSpec layout;
    uint32_t rate, kbps;
    uint8_t encoder;
  };
  auto make = [](int version, int layer, int br, int sr, int mode, bool prot, bool copy,
                 bool orig) {
    TMpegSpec s;
    s.version = version, s.layer = layer, s.bitRateIndex = br, s.sampleRateIndex = sr;
    s.channelMode = mode, s.protection = prot, s.copyright = copy, s.original = orig;
    return s;
  };
  const Case cases[] = {
      {"Blade: 128k stereo, no flags", make(3, 1, 9, 0, 0, false, false, false), 44100, 128, 4},
      {"FhG default: joint stereo", make(3, 1, 9, 0, 1, false, false, false), 44100, 128, 2},
      {"LAME: original and protected", make(3, 1, 11, 1, 1, true, false, true), 48000, 192, 3},
      {"Xing: copyright and original", make(3, 1, 11, 2, 1, false, true, true), 32000, 192, 1},
      {"Layer II: QDesign", make(3, 2, 9, 0, 1, false, false, false), 44100, 160, 7},
      {"Shine: dual channel protected", make(3, 1, 11, 0, 2, true, false, false), 44100, 192, 6},
      {"MPEG 2.5 at 8 kHz", make(0, 1, 8, 2, 3, false, false, false), 8000, 64, 2},
      {"MPEG 2.5 at 12 kHz", make(0, 1, 8, 1, 1, false, false, false), 12000, 64, 2},
      {"MPEG 2 Layer I", make(2, 3, 8, 0, 1, false, false, false), 22050, 128, 2},
      {"MPEG 1 Layer I", make(3, 3, 8, 0, 1, false, false, false), 44100, 256, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data;
    for (int i = 0; i < 400; ++i) {
      TMpegSpec s = c.layout;
      s.padding = i % 2;
      data += MpegFrames(s, 1, 0x55);
    }
    TMPEGaudio m = Read(data);
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(m.SampleRate(), c.rate);
    EXPECT_EQ(m.BitRate(), c.kbps);
    EXPECT_EQ(m.EncoderId(), c.encoder);
    EXPECT_EQ(m.Samples(), m.Frames() * MpegSamplesPerFrame(c.layout));
  }
  // A LAME signature near the end of the file decides.
  TMpegSpec blade;
  blade.channelMode = 0;
  std::string data = MpegFrames(blade, 100, 0x55);
  data.replace(data.size() - 500, 8, "LAME3.97");
  TMPEGaudio m = Read(data);
  EXPECT_EQ(m.vendor, "LAME3.97");
  EXPECT_EQ(m.EncoderId(), 3);
  EXPECT_EQ(m.EncoderName(), "LAME 3.97");
}

TEST(MPEGaudio, LameFiles) {
  if (!HaveProgram("lame") || !HaveProgram("sox")) GTEST_SKIP() << "lame or sox missing";
  TempDir dir;
  auto wav = (dir / "in.wav").string();
  ASSERT_EQ(RunProcess({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "2",
                        "sine", "440"})
                .exitCode,
            0);
  struct Case {
    std::vector<std::string> args;
    uint32_t rate;
    const char* version;
    bool vbr;
  };
  const Case cases[] = {
      {{"-b", "128"}, 44100, "MPEG 1", false},
      {{"-V", "4"}, 44100, "MPEG 1", true},
      {{"--resample", "22.05", "-b", "64"}, 22050, "MPEG 2", false},
      {{"--resample", "11.025", "-b", "32"}, 11025, "MPEG 2.5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    auto out = (dir / "out.mp3").string();
    std::vector<std::string> argv{"lame", "--quiet"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    argv.push_back(wav);
    argv.push_back(out);
    ASSERT_EQ(RunProcess(argv).exitCode, 0);
    TAfiMP3 info;
    ASSERT_TRUE(info.LoadFromFile(out));
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(out));
    EXPECT_EQ(m.SampleRate(), c.rate);
    EXPECT_EQ(m.VersionName(), c.version);
    EXPECT_EQ(m.vbr.found, c.vbr);
    // Lame adds its own frames (tag, encoder delay and padding).
    EXPECT_NEAR(info.GetDuration(), 2.0, 0.25);
    EXPECT_EQ(m.EncoderId(), 3);
  }
}

}  // namespace
}  // namespace zova
