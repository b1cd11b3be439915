// zova-cli info end to end: real files, text and JSON, failures.
#include <gtest/gtest.h>

#include "TagBuilders.h"
#include "TestSupport.h"

namespace zova {
namespace {

using namespace fixtures;
using namespace test;

// Runs the built zova-cli binary as a separate process on files in a temporary directory, checking
// full text output, partial output on failures, JSON output and exit codes.
TEST(InfoCommand, DescribesFilesAndReportsFailures) {
  TempDir dir;
  TMpegSpec layout;
  // Title and artist come from the ID3v2 tag, and album, year, track and genre come only from the
  // ID3v1 tag, so the expected output shows both tags merged.
  std::string mp3 = Id3v2({3,
                           {TextFrame("TIT2", TEnc::Utf16, "Titre \"é\""),
                            TextFrame("TPE1", TEnc::Latin1, "Artiste")}}) +
                    MpegFrames(layout, 200) + Id3v1({"", "", "Album v1", "1999", "", 3, 17});
  // The upper-case extension still yields "Format=MP3 files", so extension lookup is expected to
  // ignore case.
  WriteFile(dir / "song.MP3", mp3);
  TWavSpec wav;
  // 176400 bytes are 44100 frames of 2 channels × 2 bytes, one second, hence "Duration=1" and
  // "Sample number=44100"; 44100 × 2 × 16 / 1000 gives the 1411 kbps.
  wav.dataBytes = 176400;
  WriteFile(dir / "tone.wav", Wav(wav));
  WriteFile(dir / "notes.txt2", "hello");
  WriteFile(dir / "broken.ogg", std::string(100, 'x'));
  std::string cli = (BinDir() / "zova-cli").string();

  ProcessResult ok =
      RunProcess({cli, "info", (dir / "song.MP3").string(), (dir / "tone.wav").string()});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  // 200 frames × 1152 samples give "Samples=230400"; the text form prints the duration without
  // decimals.
  std::string expected =
      (dir / "song.MP3").string() +
      "\nFormat=MP3 files\nAudio type=Audio sample\nValid=True\nChannel mode=Joint Stereo\n"
      "Sample rate=44100 hz\nBit rate=128 kbps\nDuration=5 \"\nMPEG version=MPEG 1\n"
      "MPEG layer=Layer III\nMPEG Emphasis=None\nFrames=200\nEncoder=2 (FhG)\n"
      "Samples=230400\nCompression ratio=9.07 %\nTitle=Titre \"é\"\nArtist=Artiste\n"
      "Album=Album v1\nTrack=3\nYear=1999\nGenre=Rock\n\n" +
      (dir / "tone.wav").string() +
      "\nFormat=WAV files\nAudio type=Audio sample\nValid=True\nChannel mode=Stereo\n"
      "Sample rate=44100 hz\nBit rate=1411 kbps\nDuration=1 \"\nFormat=Windows PCM\n"
      "Number of channels=2\nBlock alignment=4\nBits/sample=16\nSample number=44100\n"
      "Compression ratio=100 %\n";
  EXPECT_EQ(ok.out, expected);

  // The good file is last, so the run shows that failures do not stop the remaining files from
  // being described.
  ProcessResult bad =
      RunProcess({cli, "info", (dir / "missing.mp3").string(), (dir / "notes.txt2").string(),
                  (dir / "broken.ogg").string(), (dir / "tone.wav").string()});
  // Any failed file makes the exit code 1, unlike the 2 used below for command-line errors.
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(
      // The system's reason follows, in the user's language.
      bad.out.find("missing.mp3\nFormat=MP3 files\nError=cannot open: "), std::string::npos);
  EXPECT_NE(bad.out.find("notes.txt2\nError=unknown format (extension .txt2)\n"),
            std::string::npos);
  // A file of known format that fails to load still prints its format and Valid=False before the
  // error.
  EXPECT_NE(
      bad.out.find("broken.ogg\nFormat=Ogg Vorbis files\nAudio type=Audio sample\nValid=False\n"
                   "Error=not a valid file of its format\n"),
      std::string::npos);
  EXPECT_NE(bad.out.find("Sample number=44100"), std::string::npos);

  ProcessResult json = RunProcess(
      {cli, "info", "--json", (dir / "song.MP3").string(), (dir / "notes.txt2").string()});
  EXPECT_EQ(json.exitCode, 1);
  // The JSON form keeps the duration's fraction, which the text form drops.
  EXPECT_NE(json.out.find("\"sampleRate\":44100,\"bitRate\":128,\"duration\":5.21"),
            std::string::npos);
  EXPECT_NE(
      json.out.find(
          "\"tags\":{\"title\":\"Titre \\\"é\\\"\",\"artist\":\"Artiste\",\"album\":\"Album v1\","
          "\"track\":3,\"year\":\"1999\",\"genre\":\"Rock\",\"comment\":\"\"}"),
      std::string::npos);
  EXPECT_NE(json.out.find("\"MPEG layer\":\"Layer III\""), std::string::npos);
  EXPECT_NE(json.out.find("\"error\":\"unknown format (extension .txt2)\"}]"), std::string::npos);
  // When python3 is present, its parser confirms the output is well-formed JSON with one entry per
  // file.
  if (HaveProgram("python3")) {
    ProcessResult parsed = RunProcess(
        {"python3", "-c", "import json,sys; d=json.load(sys.stdin); print(len(d))"}, json.out);
    EXPECT_EQ(parsed.out, "2\n");
  }
  // Missing file arguments and an unknown option are usage errors.
  EXPECT_EQ(RunProcess({cli, "info"}).exitCode, 2);
  EXPECT_EQ(RunProcess({cli, "info", "--bogus", "x.mp3"}).exitCode, 2);
}

// Makes one short file per format with ffmpeg and checks that each reader reports stream details
// and the same two tags.
TEST(InfoCommand, DescribesTheFormatsReadThroughTheirOwnReaders) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  TempDir dir;
  const std::string cli = (BinDir() / "zova-cli").string();
  struct Case {
    const char* name;
    std::vector<std::string> codec;
    std::vector<std::string> lines;  // in the output, in this order
  } cases[] = {
      {"a.flac",
       {"-c:a", "flac"},
       {"Format=FLAC files", "Channel mode=Stereo", "Sample rate=44100 hz", "Duration=2 \"",
        "Number of channels=2", "Bits/sample=16", "Samples=88200", "Title=Chanson é", "Track=4"}},
      {"b.opus",
       {"-c:a", "libopus"},
       {"Format=Ogg Opus files", "Sample rate=48000 hz", "Duration=2 \"", "Samples=96000",
        "Original sample rate=48000 hz", "Title=Chanson é", "Track=4"}},
      {"c.m4a",
       {"-c:a", "aac"},
       {"Format=MP4 audio files", "Sample rate=44100 hz", "Duration=2 \"", "Codec=AAC",
        "Title=Chanson é", "Track=4"}},
      {"d.wma",
       {"-c:a", "wmav2"},
       {"Format=WMA files", "Sample rate=44100 hz", "Duration=2 \"", "Title=Chanson é", "Track=4"}},
      // Other names of the same formats; an Ogg name is described by the
      // codec of its first packet.
      {"e.oga",
       {"-c:a", "flac"},
       {"Format=Ogg FLAC files", "Channel mode=Stereo", "Sample rate=44100 hz", "Duration=2 \"",
        "Samples=88200", "Title=Chanson é", "Track=4"}},
      {"f.ogg",
       {"-c:a", "libopus"},
       {"Format=Ogg Opus files", "Sample rate=48000 hz", "Duration=2 \"", "Samples=96000",
        "Title=Chanson é", "Track=4"}},
      {"g.mp4",
       {"-c:a", "aac"},
       {"Format=MP4 audio files", "Sample rate=44100 hz", "Duration=2 \"", "Codec=AAC",
        "Title=Chanson é", "Track=4"}},
      {"h.m4b",
       {"-c:a", "aac"},
       {"Format=MP4 audio files", "Sample rate=44100 hz", "Duration=2 \"", "Codec=AAC",
        "Title=Chanson é", "Track=4"}},
  };
  // All files go to a single invocation, so each case locates its own block in the combined
  // output.
  std::vector<std::string> argv = {cli, "info"};
  for (const auto& c : cases) {
    // Two seconds of a 440 Hz stereo sine at 44100 Hz gives "Samples=88200", and 96000 for Opus,
    // which is reported at 48000 Hz.
    std::vector<std::string> make = {"ffmpeg",
                                     "-v",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=frequency=440:duration=2:sample_rate=44100",
                                     "-ac",
                                     "2"};
    make.insert(make.end(), c.codec.begin(), c.codec.end());
    // Every file carries a non-ASCII title and a track number, checking tag decoding in each
    // container.
    for (const char* m : {"title=Chanson é", "track=4"}) {
      make.push_back("-metadata");
      make.push_back(m);
    }
    make.push_back((dir / c.name).string());
    ASSERT_EQ(RunProcess(make).exitCode, 0) << c.name;
    argv.push_back((dir / c.name).string());
  }
  const ProcessResult run = RunProcess(argv);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t at = run.out.find((dir / c.name).string() + "\n");
    ASSERT_NE(at, std::string::npos) << run.out;
    for (const auto& line : c.lines) {
      // Each line is searched from the previous match, which enforces the listed order; the
      // surrounding newlines let only whole lines match.
      at = run.out.find("\n" + line + "\n", at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << run.out;
      // After a miss the position is npos, so later lines could not be found; only the first
      // missing one is reported.
      if (at == std::string::npos) break;
    }
  }
}

}  // namespace
}  // namespace zova
