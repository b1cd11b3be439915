// Ogg Vorbis, WAV and ASF: files made by oggenc, sox and ffmpeg, and byte-built
// cases for what the tools do not write.
#include <gtest/gtest.h>

#include "TagBuilders.h"
#include "TestSupport.h"
#include "media/AfiFLAC.h"
#include "media/AfiOGG.h"
#include "media/AfiOggFLAC.h"
#include "media/AfiOpus.h"
#include "media/AfiWAV.h"
#include "media/AfiWMA.h"
#include "media/MemoryByteSource.h"
#include "media/OggVorbis.h"
#include "media/WAVfile.h"
#include "media/WMAfile.h"

namespace zova {
namespace {

using namespace fixtures;
using namespace test;

// A short Ogg Vorbis file from oggenc, made once for the whole program.
const std::string& OggFile() {
  static std::string bytes = [] {
    TempDir dir;
    auto wav = (dir / "in.wav").string(), ogg = (dir / "out.ogg").string();
    if (RunProcess(
            {"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "3", "sine", "440"})
                .exitCode != 0 ||
        RunProcess({"oggenc", "-Q", "-q", "3", wav, "-o", ogg}).exitCode != 0)
      return std::string();
    return ReadFile(ogg);
  }();
  return bytes;
}

TOggVorbis ReadOgg(const std::string& bytes) {
  TMemoryByteSource src("a.ogg", bytes);
  TOggVorbis ogg;
  ogg.ReadFromSource(src);
  return ogg;
}

TEST(OggVorbis, CommentsAndLength) {
  if (OggFile().empty()) GTEST_SKIP() << "sox or oggenc missing";
  std::string file = ReplaceVorbisComments(
      OggFile(), "Xiph.Org libVorbis",
      {"title=Titre é", "PERFORMER=Interprète", "TRACKNUMBER=5/12", "DATE=2003", "GENRE=Jazz",
       "DESCRIPTION=Desc", "ALBUM=Album", "TITLE=Second title wins", "no equals sign"});
  TOggVorbis ogg = ReadOgg(file);
  ASSERT_TRUE(ogg.IsValid());
  EXPECT_EQ(ogg.channels, 2);
  EXPECT_EQ(ogg.sampleRate, 44100u);
  EXPECT_NEAR(ogg.Duration(), 3.0, 0.01);
  EXPECT_EQ(ogg.title, "Second title wins");
  EXPECT_EQ(ogg.artist, "Interprète");
  EXPECT_EQ(ogg.track, 5);
  EXPECT_EQ(ogg.date, "2003");
  EXPECT_EQ(ogg.comment, "Desc");
  EXPECT_EQ(ogg.album, "Album");
  EXPECT_EQ(ogg.vendor, "Xiph.Org libVorbis");
  EXPECT_EQ(ogg.ChannelModeName(), "Stereo");
  EXPECT_NEAR(ogg.BitRate(), file.size() / ogg.Duration() / 125, 1);

  // With an ID3v2 tag in front: read after it, its size left out of the rates.
  std::string tag = Id3v2({3, {TextFrame("TIT2", TEnc::Latin1, "ID3")}, 1000});
  TOggVorbis tagged = ReadOgg(tag + file);
  EXPECT_EQ(tagged.id3v2Size, tag.size());
  EXPECT_EQ(tagged.title, "Second title wins");
  EXPECT_EQ(tagged.BitRate(), ogg.BitRate());
}

TEST(OggVorbis, LongCommentsAcrossPagesAndLyingCounts) {
  if (OggFile().empty()) GTEST_SKIP() << "sox or oggenc missing";
  // 200 kB of comments: the comment header spans many pages; values keep
  // their first 250 bytes; the fields after the long ones are still read.
  std::string lyrics = "LYRICS=" + std::string(100000, 'l');
  std::string longTitle = "TITLE=" + std::string(300, 't');
  std::string file =
      ReplaceVorbisComments(OggFile(), "v", {lyrics, longTitle, lyrics, "ARTIST=After"});
  TOggVorbis ogg = ReadOgg(file);
  ASSERT_TRUE(ogg.IsValid());
  EXPECT_EQ(ogg.title, std::string(244, 't'));
  EXPECT_EQ(ogg.artist, "After");
  EXPECT_NEAR(ogg.Duration(), 3.0, 0.01);

  // A comment count far beyond the entries present stops at the packet end.
  std::vector<TOggPacket> packets = OggPackets(OggFile());
  packets[1].data = VorbisCommentPacket("v", {"TITLE=Only"});
  packets[1].data[7 + 4 + 1] = '\xFF';
  packets[1].data[7 + 4 + 2] = '\xFF';
  packets[1].data[7 + 4 + 3] = '\x7F';
  TOggVorbis lying = ReadOgg(OggStream(packets));
  EXPECT_EQ(lying.title, "Only");
  EXPECT_TRUE(lying.IsValid());
}

std::string Le32Bytes(uint32_t v) {
  return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}

// A Vorbis comment block as FLAC and Opus carry it (no packet type, no
// framing bit).
std::string CommentBlock(const std::string& vendor, const std::vector<std::string>& comments) {
  std::string block = Le32Bytes(uint32_t(vendor.size())) + vendor;
  block += Le32Bytes(uint32_t(comments.size()));
  for (const std::string& c : comments) block += Le32Bytes(uint32_t(c.size())) + c;
  return block;
}

// FLAC's STREAMINFO: 44.1 kHz, stereo, 16 bits, one second.
std::string StreamInfo() {
  std::string si(34, '\0');
  const uint32_t rate = 44100, samples = 44100;
  si[10] = char(rate >> 12);
  si[11] = char(rate >> 4 & 0xFF);
  si[12] = char((rate & 0x0F) << 4 | (2 - 1) << 1);
  si[13] = char((16 - 1) << 4);
  si[14] = char(samples >> 24);
  si[15] = char(samples >> 16 & 0xFF);
  si[16] = char(samples >> 8 & 0xFF);
  si[17] = char(samples & 0xFF);
  return si;
}

std::string BlockHeader(uint8_t type, bool last, size_t length) {
  return {char(type | (last ? 0x80 : 0)), char(length >> 16), char(length >> 8 & 0xFF),
          char(length & 0xFF)};
}

TEST(VorbisComment, OneRuleForOggVorbisFlacOggFlacAndOpus) {
  if (OggFile().empty()) GTEST_SKIP() << "sox or oggenc missing";
  // Every file carries the same comments: later entries win, entries and
  // values are trimmed, an empty ARTIST leaves PERFORMER, values keep 250
  // bytes of their entry.
  const std::vector<std::string> comments = {"TITLE=Premier",
                                             "title=  Second  ",
                                             "ARTIST=Quelqu'un",
                                             "ARTIST=",
                                             "PERFORMER=Interprète",
                                             "TRACKNUMBER=5/12",
                                             "TRACKNUMBER=300",
                                             "DATE=2003",
                                             "GENRE=Jazz",
                                             "GENRE=Blues",
                                             "DESCRIPTION=Desc",
                                             "no equals sign",
                                             "ALBUM=" + std::string(300, 'a')};
  auto files = [&](const std::string& vendor) {
    const std::string block = CommentBlock(vendor, comments);
    // 0x7F "FLAC", version 1.0, one header packet after this one, "fLaC".
    const std::string flacHead(
        "\x7F"
        "FLAC"
        "\x01\x00"
        "\x00\x01"
        "fLaC",
        13);
    std::vector<TOggPacket> oggFlac = {{flacHead + BlockHeader(0, false, 34) + StreamInfo(), 0},
                                       {BlockHeader(4, true, block.size()) + block, 0}};
    std::string opusHead = "OpusHead\x01\x02";
    opusHead += std::string("\x38\x01", 2) + Le32Bytes(48000) + std::string(3, '\0');
    std::vector<TOggPacket> opus = {{opusHead, 0}, {"OpusTags" + block, 0}};
    return std::vector<std::pair<std::string, std::string>>{
        {"TAfiOGG", ReplaceVorbisComments(OggFile(), vendor, comments)},
        {"TAfiFLAC", "fLaC" + BlockHeader(0, false, 34) + StreamInfo() +
                         BlockHeader(4, true, block.size()) + block},
        {"TAfiOggFLAC", OggStream(oggFlac)},
        {"TAfiOpus", OggStream(opus)}};
  };
  for (const std::string vendor : {"Un encodeur", ""}) {
    for (const auto& [name, bytes] : files(vendor)) {
      SCOPED_TRACE(name + " vendor \"" + vendor + "\"");
      TMemoryByteSource source("a", bytes);
      const TAfiClass* cls = name == "TAfiOGG"       ? &TAfiOGG::Class()
                             : name == "TAfiFLAC"    ? &TAfiFLAC::Class()
                             : name == "TAfiOggFLAC" ? &TAfiOggFLAC::Class()
                                                     : &TAfiOpus::Class();
      auto info = cls->Create();
      info->LoadFromSource(source);
      EXPECT_EQ(info->GetTitle(), "Second");
      EXPECT_EQ(info->GetArtist(), "Interprète");
      EXPECT_EQ(info->GetAlbum(), std::string(244, 'a'));
      EXPECT_EQ(info->GetTrack(), 300);
      EXPECT_EQ(info->GetYear(), "2003");
      EXPECT_EQ(info->GetGenre(), "Blues");
      EXPECT_EQ(info->GetComment(), "Desc");
      if (name != "TAfiOpus") {
        EXPECT_EQ(info->GetSampleRate(), 44100u);
      }
      if (name == "TAfiFLAC" || name == "TAfiOggFLAC") {
        EXPECT_TRUE(info->IsValid());
        const TFLACfile& flac = static_cast<const TAfiFLAC&>(*info).Reader();
        EXPECT_EQ(flac.tags.vendor, vendor.empty() ? "no equals sign" : vendor);
        EXPECT_DOUBLE_EQ(info->GetDuration(), 1.0);
      }
      if (name == "TAfiOGG") {
        EXPECT_EQ(static_cast<const TAfiOGG&>(*info).Reader().vendor,
                  vendor.empty() ? "no equals sign" : vendor);
      }
    }
  }
}

TEST(OggVorbis, LastPageTooFarFromTheEnd) {
  if (OggFile().empty()) GTEST_SKIP() << "sox or oggenc missing";
  // 13 kB of trailing bytes: the last page is not found, samples stay 0 and
  // the duration comes from the nominal bit rate.
  std::string file = OggFile() + std::string(13000, '\0');
  TOggVorbis ogg = ReadOgg(file);
  EXPECT_EQ(ogg.samples, 0u);
  ASSERT_GT(ogg.nominalBitRate, 0);
  EXPECT_DOUBLE_EQ(ogg.Duration(), double(file.size()) / ogg.nominalBitRate / 2 / 125 * 2);
  // Not Ogg at all.
  TMemoryByteSource junk("a.ogg", std::string(5000, 'x'));
  TAfiOGG info;
  EXPECT_FALSE(info.LoadFromSource(junk));
  EXPECT_EQ(info.GetSampleRate(), 0u);
}

TWAVfile ReadWav(const std::string& bytes) {
  TMemoryByteSource src("a.wav", bytes);
  TWAVfile wav;
  EXPECT_TRUE(wav.ReadFromSource(src));
  return wav;
}

TEST(WAVfile, LayoutsAndFormats) {
  TWavSpec stereo;
  stereo.dataBytes = 176400;
  std::string s = Wav(stereo);
  ASSERT_EQ(s.size(), 176444u);
  TWAVfile w = ReadWav(s);
  ASSERT_TRUE(w.valid);
  EXPECT_EQ(w.sampleCount, 44100u);
  EXPECT_DOUBLE_EQ(w.Duration(), 1.0);
  EXPECT_EQ(w.headerSize, 44u);
  EXPECT_EQ(w.FormatName(), "Windows PCM");
  EXPECT_DOUBLE_EQ(w.CompressionRatio(), 100.0);

  TWavSpec mono = stereo;
  mono.channels = 1;
  EXPECT_DOUBLE_EQ(ReadWav(Wav(mono)).Duration(), 2.0);

  TWavSpec six = stereo;
  six.channels = 6;
  EXPECT_FALSE(ReadWav(Wav(six)).valid);

  // Chunks before "fmt " and between it and "data", and the extensible format.
  TWavSpec chunky = stereo;
  chunky.chunksBeforeFmt = {{"JUNK", std::string(28, '\0')}};
  chunky.chunksBeforeData = {{"LIST", "INFOISFT\x05\0\0\0sox\0\0"}};
  chunky.extensible = true;
  TWAVfile c = ReadWav(Wav(chunky));
  ASSERT_TRUE(c.valid);
  EXPECT_EQ(c.formatTag, 1);
  EXPECT_DOUBLE_EQ(c.Duration(), 1.0);

  // Packed ADPCM: the length from the fact chunk.
  TWavSpec adpcm;
  adpcm.formatTag = 17;
  adpcm.bitsPerSample = 4;
  adpcm.dataBytes = 22050;
  adpcm.factSamples = 44100;
  TWAVfile a = ReadWav(Wav(adpcm));
  EXPECT_EQ(a.FormatName(), "DVI/IMA ADPCM");
  EXPECT_EQ(a.sampleCount, 44100u);

  // Not WAVE; truncated data chunk.
  EXPECT_FALSE(ReadWav("RIFF\0\0\0\0AVI LIST").valid);
  std::string cut = s.substr(0, 1000);
  TWAVfile t = ReadWav(cut);
  EXPECT_TRUE(t.valid);
  EXPECT_EQ(t.sampleCount, (1000u - 44) / 4);
}

TEST(WAVfile, SoxEncodings) {
  if (!HaveProgram("sox")) GTEST_SKIP() << "sox missing";
  TempDir dir;
  struct Case {
    std::vector<std::string> options;
    const char* format;
    int bits;
  };
  const Case cases[] = {
      {{"-e", "signed-integer", "-b", "16"}, "Windows PCM", 16},
      {{"-e", "unsigned-integer", "-b", "8"}, "Windows PCM", 8},
      {{"-e", "signed-integer", "-b", "24"}, "Windows PCM", 24},
      {{"-e", "a-law"}, "A-LAW", 8},
      {{"-e", "u-law"}, "MU-LAW", 8},
      {{"-e", "ima-adpcm"}, "DVI/IMA ADPCM", 4},
      {{"-e", "ms-adpcm"}, "Microsoft ADPCM", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    auto out = (dir / "t.wav").string();
    std::vector<std::string> argv{"sox", "-n", "-r", "22050", "-c", "1"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    for (const char* a : {"synth", "1.5", "sine", "300"}) argv.emplace_back(a);
    argv.insert(argv.end() - 4, out);
    ASSERT_EQ(RunProcess(argv).exitCode, 0);
    TAfiWAV info;
    ASSERT_TRUE(info.LoadFromFile(out));
    EXPECT_EQ(info.Reader().FormatName(), c.format);
    EXPECT_EQ(info.Reader().bitsPerSample, c.bits);
    EXPECT_EQ(info.GetSampleRate(), 22050u);
    EXPECT_NEAR(info.GetDuration(), 1.5, 0.02);
  }
}

TWMAfile ReadAsf(const std::string& bytes) {
  TMemoryByteSource src("a.asf", bytes);
  TWMAfile wma;
  EXPECT_TRUE(wma.ReadFromSource(src));
  return wma;
}

TEST(WMAfile, HeaderObjects) {
  TAsfSpec layout;
  layout.title = "Titre";
  layout.author = "Auteur";
  layout.description = "Description";
  layout.extended = {{"WM/AlbumTitle", "Album"},
                     {"WM/TRACK", " 07 "},
                     {"WM/Year", "2002"},
                     {"WM/Genre", "Jazz"},
                     {"WM/Title", "Extended title"}};
  layout.extendedDwords = {{"WM/TrackNumber", 9}};
  std::string file = Asf(layout);
  TWMAfile w = ReadAsf(file);
  ASSERT_TRUE(w.valid);
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.sampleRate, 44100u);
  EXPECT_EQ(w.bitRate, 128u);
  // The file states 3 s (no preroll): 65 frames of 2,048 samples of WMA 2
  // at 44.1 kHz, less the one that only primes the decoder.
  EXPECT_DOUBLE_EQ(w.duration, 64 * 2048 / 44100.0);
  EXPECT_EQ(w.title, "Extended title");
  EXPECT_EQ(w.artist, "Auteur");
  EXPECT_EQ(w.album, "Album");
  EXPECT_EQ(w.track, 9);  // "WM/TrackNumber" (here a 32-bit value) before "WM/Track"
  EXPECT_EQ(w.year, "2002");
  EXPECT_EQ(w.comment, "Description");

  TAsfSpec older = layout;
  older.extendedDwords.clear();
  EXPECT_EQ(ReadAsf(Asf(older)).track, 7);

  TAsfSpec zero = layout;
  zero.maxBitRate = 0;
  EXPECT_FALSE(ReadAsf(Asf(zero)).valid);
  TAsfSpec video = layout;
  video.audioStream = false;
  EXPECT_FALSE(ReadAsf(Asf(video)).valid);

  // An object claiming fewer than 24 bytes, or more than the file has, ends
  // the walk without hanging or reading outside the file.
  for (uint64_t bad : {uint64_t(0), uint64_t(23), uint64_t(1) << 40}) {
    std::string broken = file;
    // The file properties object is the first one, 30 bytes in.
    for (int k = 0; k < 8; ++k) broken[30 + 16 + k] = static_cast<char>(bad >> (8 * k) & 0xFF);
    EXPECT_FALSE(ReadAsf(broken).valid);
  }
}

// The length of WMA 1 and 2 files is what a decoder gives out: the play time
// the file states less one frame (ffmpeg's decoder is the reference).
TEST(WMAfile, LengthIsWhatPlays) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  TempDir dir;
  struct Case {
    const char* codec;
    int rate, channels;
    const char* seconds;
  };
  const Case cases[] = {
      {"wmav2", 44100, 2, "1"},    {"wmav2", 48000, 1, "7.3"}, {"wmav1", 22050, 2, "7.3"},
      {"wmav1", 32000, 2, "2.5"},  {"wmav2", 32000, 1, "2.5"}, {"wmav2", 16000, 2, "1"},
      {"wmav2", 8000, 1, "3.001"}, {"wmav2", 44100, 1, "0.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codec) + " " + std::to_string(c.rate) + " Hz, " + c.seconds + " s");
    const std::string out = (dir / "t.wma").string();
    ASSERT_EQ(RunProcess({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=" + std::string(c.seconds) +
                              ":sample_rate=" + std::to_string(c.rate),
                          "-ac", std::to_string(c.channels), "-c:a", c.codec, out})
                  .exitCode,
              0);
    const ProcessResult pcm =
        RunProcess({"ffmpeg", "-v", "error", "-i", out, "-f", "s16le", "-ac", "1", "-"});
    ASSERT_EQ(pcm.exitCode, 0);
    const double played = double(pcm.out.size() / 2) / c.rate;
    TAfiWMA info;
    ASSERT_TRUE(info.LoadFromFile(out));
    EXPECT_EQ(info.GetSampleRate(), uint32_t(c.rate));
    // The play time is stated in whole milliseconds.
    EXPECT_NEAR(info.GetDuration(), played, 0.0001);
    // ffmpeg's encoder leaves out up to one frame of the source (64 ms at 8 kHz).
    const double source = std::stod(c.seconds);
    EXPECT_LE(info.GetDuration(), source);
    EXPECT_GT(info.GetDuration(), source - (c.rate <= 16000 ? 512.0 : 2048.0) / c.rate);
  }
}

TEST(WMAfile, FfmpegFile) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  TempDir dir;
  auto out = (dir / "t.asf").string();
  ASSERT_EQ(RunProcess({"ffmpeg",
                        "-v",
                        "error",
                        "-f",
                        "lavfi",
                        "-i",
                        "sine=frequency=440:duration=2:sample_rate=44100",
                        "-ac",
                        "2",
                        "-c:a",
                        "wmav2",
                        "-b:a",
                        "128k",
                        "-metadata",
                        "title=Titre WMA",
                        "-metadata",
                        "artist=Artiste",
                        "-metadata",
                        "album=Album",
                        out})
                .exitCode,
            0);
  TAfiWMA info;
  ASSERT_TRUE(info.LoadFromFile(out));
  EXPECT_EQ(info.GetSampleRate(), 44100u);
  EXPECT_EQ(info.GetChannelMode(), "Stereo");
  EXPECT_EQ(info.GetTitle(), "Titre WMA");
  EXPECT_EQ(info.GetArtist(), "Artiste");
  EXPECT_EQ(info.GetAlbum(), "Album");
  EXPECT_GT(info.GetBitRate(), 100u);
}

}  // namespace
}  // namespace zova
