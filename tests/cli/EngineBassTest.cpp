// End-to-end tests of the BASS family through `zova-cli engine`: the real
// libzova-bass.so, real decoders, generated fixtures, and the "WAV file"
// device, whose file shows what was heard.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FakeLastFmService.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "audiolib/ZovaBass.h"
#include "fixtures/ItFixture.h"
#include "fixtures/ModFixture.h"
#include "fixtures/ModuleSpec.h"
#include "fixtures/Mp3Fixture.h"
#include "fixtures/OggFixture.h"
#include "fixtures/WavFixture.h"
#include "fixtures/XmFixture.h"

namespace zova::test {
namespace {

namespace fs = std::filesystem;
using fixtures::TTone;

// --- output of zova-cli engine ---

struct Line {
  char kind;
  long ms;
  std::vector<std::string> fields;  // after kind and ms
};

struct TRun {
  ProcessResult process;
  std::vector<Line> lines;
  fs::path wavDir;

  // Time of the result line of `targetCommand` (the n-th one), -1 when none.
  long ResultAt(const std::string& targetCommand, int n = 0) const {
    for (const auto& l : lines)
      if (l.kind == 'R' && l.fields[0] == targetCommand && n-- == 0) return l.ms;
    return -1;
  }
  std::string Code(const std::string& targetCommand, int n = 0) const {
    for (const auto& l : lines)
      if (l.kind == 'R' && l.fields[0] == targetCommand && n-- == 0) return l.fields[1];
    return "none";
  }
  // Event deliveries on a path: (ms, letters).
  std::vector<std::pair<long, std::string>> Events(const std::string& path) const {
    std::vector<std::pair<long, std::string>> out;
    for (const auto& l : lines)
      if (l.kind == 'E' && l.fields[0] == path) out.emplace_back(l.ms, l.fields[1]);
    return out;
  }
  // First delivery at or after `from` whose letters hold `letter`; -1 when none.
  long EventAt(const std::string& path, char letter, long from = 0) const {
    for (const auto& [ms, letters] : Events(path))
      if (ms >= from && letters.find(letter) != std::string::npos) return ms;
    return -1;
  }
};

// Runs the engine on a script with the given options, writing the "WAV
// file" device's files into a folder of the run's own.
TRun RunEngine(const TempDir& dir, const std::string& script, std::vector<std::string> options,
               std::vector<std::string> env = {}) {
  static int runs = 0;
  TRun run;
  run.wavDir = dir / ("wav" + std::to_string(++runs));
  fs::create_directories(run.wavDir);
  const fs::path scriptFile = dir / ("script" + std::to_string(runs) + ".zx");
  WriteFile(scriptFile, script);
  std::vector<std::string> argv = {(BinDir() / "zova-cli").string(), "engine", scriptFile.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  env.push_back("ZOVA_WAV_DIR=" + run.wavDir.string());
  env.push_back("ZOVA_HOME=" + (dir / "home").string());
  run.process = RunProcess(argv, {}, env, 60000);
  for (const auto& text : SplitLines(run.process.out)) {
    auto f = SplitTabs(text);
    if (f.size() < 3 || f[0].size() != 1 || f[0] == "D") continue;
    run.lines.push_back({f[0][0], std::stol(f[1]), {f.begin() + 2, f.end()}});
  }
  return run;
}

// --- what the WAV file device wrote ---

struct Wav {
  int rate = 0;
  std::vector<int16_t> left, right;

  static Wav Read(const fs::path& file) {
    Wav wav;
    const std::string bytes = ReadFile(file);
    auto u32 = [&](size_t at) {
      uint32_t v;
      std::memcpy(&v, bytes.data() + at, 4);
      return v;
    };
    size_t at = 12;
    int channels = 0;
    while (at + 8 <= bytes.size()) {
      const std::string id = bytes.substr(at, 4);
      const uint32_t size = u32(at + 4);
      if (id == "fmt ") {
        channels = static_cast<uint8_t>(bytes[at + 10]);
        wav.rate = static_cast<int>(u32(at + 12));
      } else if (id == "data") {
        const size_t end = std::min(bytes.size(), at + 8 + static_cast<size_t>(size));
        for (size_t p = at + 8; p + 2 * channels <= end; p += 2 * channels) {
          int16_t l, r;
          std::memcpy(&l, bytes.data() + p, 2);
          std::memcpy(&r, bytes.data() + p + 2 * (channels - 1), 2);
          wav.left.push_back(l);
          wav.right.push_back(r);
        }
        break;
      }
      at += 8 + size + (size & 1);
    }
    return wav;
  }
  double Ms(size_t frame) const { return 1000.0 * static_cast<double>(frame) / rate; }
  size_t Frame(double ms) const { return static_cast<size_t>(ms * rate / 1000.0); }
  bool Loud(size_t i, int threshold) const {
    return std::abs(left[i]) > threshold || std::abs(right[i]) > threshold;
  }
  // Spans of sound [start, end) in ms: runs of audible frames separated by at
  // least `gapMs` of silence.
  std::vector<std::pair<double, double>> Sounds(double gapMs = 30, int threshold = 300) const {
    std::vector<std::pair<double, double>> spans;
    const size_t gap = Frame(gapMs);
    size_t start = 0, last = 0;
    bool in = false;
    for (size_t i = 0; i < left.size(); ++i) {
      if (!Loud(i, threshold)) continue;
      if (in && i - last > gap) {
        spans.emplace_back(Ms(start), Ms(last + 1));
        in = false;
      }
      if (!in) start = i, in = true;
      last = i;
    }
    if (in) spans.emplace_back(Ms(start), Ms(last + 1));
    return spans;
  }
  // Peak of each side in [fromMs, toMs).
  std::pair<int, int> Peak(double fromMs, double toMs) const {
    int l = 0, r = 0;
    for (size_t i = Frame(fromMs); i < Frame(toMs) && i < left.size(); ++i) {
      l = std::max(l, std::abs(static_cast<int>(left[i])));
      r = std::max(r, std::abs(static_cast<int>(right[i])));
    }
    return {l, r};
  }
};

// The only WAV file of a run.
Wav WrittenWav(const TRun& run) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(run.wavDir)) files.push_back(e.path());
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? Wav{} : Wav::Read(files[0]);
}

// The index of the "WAV file" device (after the machine's sound server sinks).
int WavFileDevice() {
  void* lib = ::dlopen((BinDir() / "libzova-bass.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return -1;
  auto info = reinterpret_cast<decltype(&BASS_GetDeviceInfo)>(::dlsym(lib, "BASS_GetDeviceInfo"));
  int found = -1;
  BASS_DEVICEINFO d{};
  for (uint32_t i = 0; info && info(i, &d); ++i)
    if (std::string(d.name) == "WAV file") found = static_cast<int>(i);
  ::dlclose(lib);
  return found;
}

// An engine configuration of user "player" with the given groups, each on
// the BASS family at `device`, and an optional Last.fm account.
std::string Config(const std::vector<std::string>& groups, int device,
                   const std::string& lastFm = {}) {
  std::string xml =
      "<?xml version=\"1.0\" standalone=\"yes\"?>\n<zoRoot>\n <zoUsers name=\"main\">\n"
      "  <zoUser name=\"player\" pwd=\"####\">\n";
  for (const auto& g : groups)
    xml += "   <zoAudioGroup name=\"" + g + "\" active=\"true\" Driver=\"bass\">\n" +
           "    <zoBassDriver name=\"bass\" Interface=\"" + std::to_string(device) + "\">\n" +
           "     <zoProperty name=\"MixRate\" value=\"44100\"/>\n    </zoBassDriver>\n" +
           "    <zoProperty name=\"Volume\" value=\"255\"/>\n   </zoAudioGroup>\n";
  xml += lastFm + "  </zoUser>\n </zoUsers>\n</zoRoot>\n";
  return xml;
}

constexpr const char* kChannel = "/main_session/AG1/A";
constexpr int kFullScaleHalf = 16384;  // the fixtures' tones peak at half scale

class EngineBass : public ::testing::Test {
 protected:
  // Sample files: 1 s at 44100 Hz stereo unless said otherwise.
  fs::path Sample(const std::string& name, double seconds = 1.0) {
    const fs::path file = dir_ / name;
    TTone tone;
    tone.seconds = seconds;
    const std::string ext = file.extension().string();
    if (ext == ".wav") fixtures::MakeWav(file.string(), tone);
    if (ext == ".mp3") fixtures::MakeMp3(file.string(), tone);
    if (ext == ".ogg") fixtures::MakeOgg(file.string(), tone);
    return file;
  }
  TempDir dir_;
};

TEST_F(EngineBass, PlaysEveryFormatOfTheDefaultConfigurationWithItsEventsInOrder) {
  fixtures::TModuleSpec layout;
  layout.rowsPerOrder = 8;  // 2 orders of 8 rows at 60 ms: 0.96 s
  const double moduleMs = fixtures::ModuleSeconds(layout) * 1000.0;
  std::vector<std::string> files = {Sample("a.wav").string(), Sample("b.mp3").string(),
                                    Sample("c.ogg").string()};
  for (const char* ext : {"mod", "xm", "it"}) {
    const fs::path file = dir_ / (std::string("d.") + ext);
    if (std::string(ext) == "mod") fixtures::MakeMod(file.string(), layout);
    if (std::string(ext) == "xm") fixtures::MakeXm(file.string(), layout);
    if (std::string(ext) == "it") fixtures::MakeIt(file.string(), layout);
    files.push_back(file.string());
  }
  const std::vector<double> lengths = {1000, 1000, 1000, moduleMs, moduleMs, moduleMs};
  std::string script = "*:AG1:CREATECHANNEL:A\n";
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string at = "*" + std::to_string(100 + 1400 * i);
    // PLAY chained with no delay: due with SETFILEID, so both run in one pass.
    script += at + ":AG1/A:SETFILEID:" + std::to_string(i) + "\n+0:AG1/A:PLAY\n";
  }
  std::vector<std::string> options = {"--until", "8700", "--files"};
  options.insert(options.end(), files.begin(), files.end());
  // The default configuration: AG1 on device 1, made the WAV file device.
  const TRun run = RunEngine(dir_, script, options, {"ZOVA_AUDIO_SINK=wav"});
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  EXPECT_EQ(run.Code("/main_session/AG1:CREATECHANNEL"), "0x0");

  long from = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(run.Code("/main_session/AG1/A:SETFILEID", static_cast<int>(i)), "0x0");
    EXPECT_EQ(run.Code("/main_session/AG1/A:PLAY", static_cast<int>(i)), "0x0");
    const long played = run.ResultAt("/main_session/AG1/A:PLAY", static_cast<int>(i));
    // "O" and "S" arrive together (newest first), then "E" once the file is heard.
    const long opened = run.EventAt(kChannel, 'O', from);
    const long started = run.EventAt(kChannel, 'S', from);
    const long ended = run.EventAt(kChannel, 'E', from);
    ASSERT_GE(opened, 0);
    EXPECT_EQ(opened, started);
    EXPECT_LT(started, ended);
    EXPECT_GE(ended - played, lengths[i] - 20);
    EXPECT_LE(ended - played, lengths[i] + 150);
    from = ended + 1;
  }

  // The WAV file holds six sounds of the files' lengths.
  const Wav wav = WrittenWav(run);
  const auto sounds = wav.Sounds(100);
  ASSERT_EQ(sounds.size(), files.size());
  for (size_t i = 0; i < sounds.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_NEAR(sounds[i].second - sounds[i].first, lengths[i], i < 3 ? 30 : 80);
    const auto [l, r] = wav.Peak(sounds[i].first, sounds[i].second);
    if (i < 3) {  // sample files: the tone at half scale, volume 128 of 255 (the channel's)
      const double lossy = i == 0 ? 0.02 : 0.08;  // MP3 and Ogg Vorbis round the tone off
      EXPECT_NEAR(l, kFullScaleHalf * 128 / 255, kFullScaleHalf * lossy);
      EXPECT_NEAR(r, kFullScaleHalf * 128 / 255, kFullScaleHalf * lossy);
    } else {
      EXPECT_GT(l, 1000);
    }
  }
}

TEST_F(EngineBass, VolumePanningPauseAndSeekAreHeard) {
  const std::string file = Sample("tone.wav", 2.0).string();
  // Volume 255, then 64 from 600 ms; panned full left from 1200 ms.
  const TRun levels = RunEngine(dir_,
                                "*:AG1:CREATECHANNEL:A\n*:AG1/A:SETVOL:255\n*:AG1/A:SETFILEID:0\n"
                                "*:AG1/A:PLAY\n*600:AG1/A:SETVOL:64\n*1200:AG1/A:SETPAN:0\n",
                                {"--until", "2300", "--files", file}, {"ZOVA_AUDIO_SINK=wav"});
  ASSERT_EQ(levels.process.exitCode, 0) << levels.process.err;
  {
    const Wav wav = WrittenWav(levels);
    const auto sounds = wav.Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    const double start = sounds[0].first;
    const long played = levels.ResultAt("/main_session/AG1/A:PLAY");
    const double at600 = start + levels.ResultAt("/main_session/AG1/A:SETVOL", 1) - played;
    const double at1200 = start + levels.ResultAt("/main_session/AG1/A:SETPAN") - played;
    // Windows well inside each part (changes are heard after the device latency).
    const auto full = wav.Peak(start + 100, at600 - 100);
    const auto low = wav.Peak(at600 + 150, at1200 - 100);
    const auto left = wav.Peak(at1200 + 150, sounds[0].second - 50);
    EXPECT_NEAR(full.first, kFullScaleHalf, 200);
    EXPECT_NEAR(low.first / static_cast<double>(full.first), 64.0 / 255.0, 0.01);
    EXPECT_NEAR(low.second / static_cast<double>(full.second), 64.0 / 255.0, 0.01);
    EXPECT_NEAR(left.first, low.first, low.first * 0.03);  // the left side keeps its level...
    EXPECT_LT(left.second, 50);                            // ...and the right side is silent
    EXPECT_EQ(levels.EventAt(kChannel, 'V', 500) > 0, true);
    EXPECT_EQ(levels.EventAt(kChannel, 'M', 1100) > 0, true);
  }

  // Paused at 300 ms, playing again 400 ms later.
  const TRun pause = RunEngine(dir_,
                               "*:AG1:CREATECHANNEL:A\n*:AG1/A:SETFILEID:0\n*:AG1/A:PLAY\n"
                               "*300:AG1/A:PAUSE\n+400:AG1/A:PLAY\n",
                               {"--until", "2900", "--files", file}, {"ZOVA_AUDIO_SINK=wav"});
  ASSERT_EQ(pause.process.exitCode, 0) << pause.process.err;
  {
    const long played = pause.ResultAt("/main_session/AG1/A:PLAY");
    const long paused = pause.ResultAt("/main_session/AG1/A:PAUSE");
    const long resumed = pause.ResultAt("/main_session/AG1/A:PLAY", 1);
    // Timed instructions count from their submission, just before the first PLAY ran.
    EXPECT_NEAR(paused - played, 300, 40);
    EXPECT_NEAR(resumed - paused, 400, 40);
    const auto sounds = WrittenWav(pause).Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    // A pause is heard at once, a start after the device's latency (which
    // grows on a loaded machine): the first part may be a little shorter.
    EXPECT_NEAR(sounds[0].second - sounds[0].first, paused - played - 20, 60);
    EXPECT_NEAR(sounds[1].first - sounds[0].second, 400, 60);
    // Nothing is lost: the two parts make the whole file.
    EXPECT_NEAR(sounds[0].second - sounds[0].first + sounds[1].second - sounds[1].first, 2000, 40);
    EXPECT_GE(pause.EventAt(kChannel, 'P'), 0);
  }

  // Seeking to the middle (2 s of 16-bit stereo at 44100 Hz: 352800 bytes)
  // 200 ms after the start ends the file about 1.2 s after it started.
  const TRun seek = RunEngine(dir_,
                              "*:AG1:CREATECHANNEL:A\n*:AG1/A:SETFILEID:0\n*:AG1/A:PLAY\n"
                              "*200:AG1/A:SETPOS:176400\n*250:AG1/A:SETPOS:352800\n",
                              {"--until", "1700", "--files", file}, {"ZOVA_AUDIO_SINK=wav"});
  ASSERT_EQ(seek.process.exitCode, 0) << seek.process.err;
  {
    EXPECT_EQ(seek.Code("/main_session/AG1/A:SETPOS"), "0x0");
    EXPECT_EQ(seek.Code("/main_session/AG1/A:SETPOS", 1), "0x0");  // not below the length: ignored
    const long played = seek.ResultAt("/main_session/AG1/A:PLAY");
    const long ended = seek.EventAt(kChannel, 'E');
    ASSERT_GT(ended, 0);
    EXPECT_NEAR(ended - played, 1200, 120);
    const auto sounds = WrittenWav(seek).Sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(sounds[0].second - sounds[0].first, 1200, 60);
  }
}

TEST_F(EngineBass, PlaysAnHttpStream) {
  const std::string mp3 = ReadFile(Sample("net.mp3"));
  LocalHttpServer server;
  auto serve = [&](const HttpRequest&) {
    HttpResponse r;
    r.headers.emplace_back("Content-Type", "audio/mpeg");
    r.body = mp3;
    return r;
  };
  server.Route("/radio/net.mp3", serve);
  // An encoded "/" stays inside its path segment: the address is used as given.
  server.Route("/radio/a%2Fb.mp3", serve);
  const TRun run = RunEngine(
      dir_,
      "*:AG1:CREATECHANNEL:A\n*:AG1/A:SETFILEID:0\n*:AG1/A:PLAY\n*:AG1/A:SETPOS:0\n"
      "*1300:AG1/A:SETFILEID:1\n",
      {"--until", "1800", "--files", server.Url("/radio/net.mp3"), server.Url("/radio/a%2Fb.mp3")},
      {"ZOVA_AUDIO_SINK=wav"});
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  EXPECT_EQ(run.Code("/main_session/AG1/A:SETFILEID"), "0x0");
  EXPECT_EQ(run.Code("/main_session/AG1/A:PLAY"), "0x0");
  EXPECT_EQ(run.Code("/main_session/AG1/A:SETPOS"), "0x10");  // streams cannot seek
  EXPECT_EQ(run.Code("/main_session/AG1/A:SETFILEID", 1), "0x0");
  const long ended = run.EventAt(kChannel, 'E');
  ASSERT_GT(ended, 0);
  EXPECT_NEAR(ended - run.ResultAt("/main_session/AG1/A:PLAY"), 1000, 150);
  const auto sounds = WrittenWav(run).Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(sounds[0].second - sounds[0].first, 1000, 40);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/radio/net.mp3");
  EXPECT_EQ(requests[1].path, "/radio/a%2Fb.mp3");
}

TEST_F(EngineBass, PlaysALastFmStationAndSendsItsCommands) {
  FakeLastFmService service;
  service.AddAccount("alice", "s3cret");
  service.SetStreamBody(ReadFile(Sample("station.mp3")));
  const std::string lastFmHost = "ZOVA_LASTFM_HOST=" + service.Host();
  const std::string script =
      "*:AG1:CREATECHANNEL:A\n*:AG1/A:EXT:SKIP\n*:AG1/A:SETFILEID:0\n*:AG1/A:PLAY\n"
      "*300:AG1/A:EXT:SKIP\n*300:AG1/A:EXT:skip\n*300:AG1/A:EXT\n*300:AG1/A:EXT:LOVE\n";

  // Without an account nothing is sent.
  const TRun none =
      RunEngine(dir_, script, {"--until", "500", "--files", "lastfm://globaltags/jazz"},
                {"ZOVA_AUDIO_SINK=null", lastFmHost});
  ASSERT_EQ(none.process.exitCode, 0) << none.process.err;
  EXPECT_EQ(none.Code("/main_session/AG1/A:SETFILEID"), "0x501");
  EXPECT_EQ(none.Code("/main_session/AG1/A:EXT", 1), "0x120");  // no station open
  EXPECT_TRUE(service.Calls().empty());

  // With the user's account in the configuration.
  WriteFile(dir_ / "lastfm.xml",
            Config({"AG1"}, 0, "   <zoLastFM name=\"None\" Login=\"alice\" Pwd=\"s3cret\"/>\n"));
  const TRun run = RunEngine(dir_, script,
                             {"--config", (dir_ / "lastfm.xml").string(), "--until", "1700",
                              "--files", "lastfm://globaltags/jazz"},
                             {"ZOVA_AUDIO_SINK=wav", lastFmHost});
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  const std::vector<std::string> codes = {
      run.Code("/main_session/AG1/A:EXT", 0), run.Code("/main_session/AG1/A:SETFILEID"),
      run.Code("/main_session/AG1/A:PLAY"),   run.Code("/main_session/AG1/A:EXT", 1),
      run.Code("/main_session/AG1/A:EXT", 2), run.Code("/main_session/AG1/A:EXT", 3),
      run.Code("/main_session/AG1/A:EXT", 4)};
  EXPECT_EQ(codes,
            (std::vector<std::string>{"0x110", "0x0", "0x0", "0x0", "0x1005", "0x1", "0x0"}));
  const auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, "handshake");
  EXPECT_EQ(calls[0].user, "alice");
  EXPECT_EQ(calls[1].kind, "adjust");
  EXPECT_EQ(calls[1].station, "lastfm://globaltags/jazz");
  EXPECT_EQ(calls[2].command, "skip");
  EXPECT_EQ(calls[3].command, "love");
  EXPECT_TRUE(service.Errors().empty());
  EXPECT_GT(run.EventAt(kChannel, 'E'), 0);
  EXPECT_EQ(WrittenWav(run).Sounds().size(), 1u);
}

TEST_F(EngineBass, EachAudioGroupPlaysOnItsOwnDevice) {
  const int wavDevice = WavFileDevice();
  ASSERT_GT(wavDevice, 1);
  WriteFile(dir_ / "two.xml", Config({"AG1", "AG2"}, wavDevice));
  const std::string shortFile = Sample("short.wav", 0.5).string();
  const std::string longFile = Sample("long.wav", 1.0).string();
  const TRun run = RunEngine(
      dir_,
      "*:AG1:CREATECHANNEL:A\n*:AG2:CREATECHANNEL:B\n"
      "*:AG1/A:SETFILEID:0\n*:AG2/B:SETFILEID:1\n"
      "*:AG1/A:PLAY\n*:AG2/B:PLAY\n",
      {"--config", (dir_ / "two.xml").string(), "--until", "1400", "--files", shortFile, longFile},
      {"ZOVA_AUDIO_SINK="});
  ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
  std::map<std::string, double> heard;
  for (const auto& e : fs::directory_iterator(run.wavDir)) {
    const auto sounds = Wav::Read(e.path()).Sounds();
    ASSERT_EQ(sounds.size(), 1u) << e.path();
    heard[e.path().filename().string()] = sounds[0].second - sounds[0].first;
  }
  ASSERT_EQ(heard.size(), 2u);
  // One library instance per group, numbered in the order the groups opened:
  // the user's groups load from the last listed to the first.
  EXPECT_NEAR(heard["AE_00000001.wav"], 1000, 30);  // AG2
  EXPECT_NEAR(heard["AE_00000002.wav"], 500, 30);   // AG1
}

TEST_F(EngineBass, ReportsDriverFailuresWithoutCrashing) {
  // A copy of zova-cli in a folder without the library: nothing is found.
  const fs::path alone = dir_ / "alone";
  fs::create_directories(alone);
  fs::copy_file(BinDir() / "zova-cli", alone / "zova-cli");
  const std::vector<std::string> env = {"ZOVA_HOME=" + (dir_ / "home").string(), "ZOVA_LIBDIR="};
  auto missing = RunProcess({(alone / "zova-cli").string(), "engine", "--until", "50"}, {}, env);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("TBassEngine : Impossible de charger la biblioth\xC3\xA8que "
                             "libzova-bass.so"),
            std::string::npos)
      << missing.err;

  // A file of that name that is no library.
  WriteFile(alone / "libzova-bass.so", "not a library");
  auto broken = RunProcess({(alone / "zova-cli").string(), "engine", "--until", "50"}, {}, env);
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("TBassEngine : Impossible de charger"), std::string::npos)
      << broken.err;

  // A library without the functions of the family.
  fs::copy_file(BinDir() / "libzova-testlib.so", alone / "libzova-bass.so",
                fs::copy_options::overwrite_existing);
  auto foreign = RunProcess({(alone / "zova-cli").string(), "engine", "--until", "50"}, {}, env);
  EXPECT_EQ(foreign.exitCode, 1);
  EXPECT_NE(foreign.err.find("Failed to find BASS_GetVersion in /"), std::string::npos)
      << foreign.err;

  // A device that does not exist cannot be initialised.
  WriteFile(dir_ / "nodevice.xml", Config({"AG1"}, 99));
  const TRun noDevice =
      RunEngine(dir_, "", {"--config", (dir_ / "nodevice.xml").string(), "--until", "50"});
  EXPECT_EQ(noDevice.process.exitCode, 1);
  EXPECT_NE(noDevice.process.err.find(
                "TBassEngine : Erreur lors de l'initialisation du Syst\xC3\xA8me BASS !"),
            std::string::npos)
      << noDevice.process.err;

  // The same failure in a group created by instruction: AE_FAILED, and the
  // session goes on.
  WriteFile(dir_ / "later.xml", Config({"AG1"}, 0) + "");  // AG1 on "No sound"
  std::string later = ReadFile(dir_ / "later.xml");
  later.insert(later.find("  </zoUser>"),
               "   <zoAudioGroup name=\"AG2\" active=\"false\" Driver=\"bass\">\n"
               "    <zoBassDriver name=\"bass\" Interface=\"99\"/>\n   </zoAudioGroup>\n");
  WriteFile(dir_ / "later.xml", later);
  const TRun created = RunEngine(dir_, "*:*:CREATEAUDIOGROUP:AG2\n*:AG1:CREATECHANNEL:A\n",
                                 {"--config", (dir_ / "later.xml").string()});
  EXPECT_EQ(created.process.exitCode, 0) << created.process.err;
  EXPECT_EQ(created.Code("/main_session:CREATEAUDIOGROUP"), "0x1001");
  EXPECT_EQ(created.Code("/main_session/AG1:CREATECHANNEL"), "0x0");
  EXPECT_NE(created.process.err.find("initialisation du Syst"), std::string::npos);
}

// FLAC, Ogg Opus, MP4 audio (AAC and ALAC) and WMA, made by ffmpeg from the
// same tone: played whole on a BASS group, and on an FMOD group with a seek
// to the middle. Lengths, levels and the seek are checked in what was heard.
TEST_F(EngineBass, PlaysFlacOpusM4aAndWmaOnBothFamilies) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is needed to write the files";
  const fs::path tone = Sample("tone.wav");  // 1 s, 44100 Hz stereo, half scale
  struct Format {
    const char* name;
    std::vector<std::string> codec;
    int rate;
    double lossy;   // of the level
    double endMs;   // the end is heard this late at most (padding a format cannot tell)
    double seekMs;  // the sound after a seek may be this much shorter
  };
  const Format formats[] = {
      {"a.flac", {"-c:a", "flac"}, 44100, 0.01, 150, 0},
      {"b.opus", {"-c:a", "libopus", "-b:a", "128k"}, 48000, 0.1, 150, 0},
      {"c.m4a", {"-c:a", "aac", "-b:a", "160k"}, 44100, 0.1, 150, 0},
      {"d.m4a", {"-c:a", "alac"}, 44100, 0.01, 150, 0},
      {"e.wma", {"-c:a", "wmav2", "-b:a", "128k"}, 44100, 0.1, 150, 0},
      {"f.asf", {"-c:a", "wmav1", "-b:a", "128k"}, 44100, 0.1, 150, 0},
  };
  std::vector<std::string> files;
  for (const auto& f : formats) {
    const fs::path file = dir_ / f.name;
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-i", tone.string()};
    argv.insert(argv.end(), f.codec.begin(), f.codec.end());
    argv.push_back(file.string());
    const ProcessResult made = RunProcess(argv);
    ASSERT_EQ(made.exitCode, 0) << f.name << made.err;
    files.push_back(file.string());
  }
  const int n = static_cast<int>(files.size());
  WriteFile(dir_ / "fmod.xml",
            "<?xml version=\"1.0\" standalone=\"yes\"?>\n<zoRoot>\n <zoUsers name=\"main\">\n"
            "  <zoUser name=\"player\" pwd=\"####\">\n"
            "   <zoAudioGroup name=\"AG1\" active=\"true\" Driver=\"fmod\">\n"
            "    <zoFModDriver name=\"fmod\" Interface=\"1\"/>\n"
            "    <zoProperty name=\"Volume\" value=\"255\"/>\n   </zoAudioGroup>\n"
            "  </zoUser>\n </zoUsers>\n</zoRoot>\n");
  for (const bool fmod : {false, true}) {
    SCOPED_TRACE(fmod ? "FMOD group, seeking to the middle" : "BASS group");
    std::string script = "*:AG1:CREATECHANNEL:A\n";
    // On the FMOD group a first short play warms the device up, so that the
    // 200 ms before each seek are all heard.
    const int w = fmod ? 1 : 0;
    if (fmod) script += "*100:AG1/A:SETFILEID:0\n+0:AG1/A:PLAY\n*400:AG1/A:STOP\n";
    for (int i = 0; i < n; ++i) {
      const std::string at = "*" + std::to_string(100 + 600 * w + 1400 * i);
      script += at + ":AG1/A:SETFILEID:" + std::to_string(i) + "\n+0:AG1/A:PLAY\n";
      // The middle: half a second of 16-bit stereo at the file's rate.
      if (fmod) script += "+200:AG1/A:SETPOS:" + std::to_string(formats[i].rate * 4 / 2) + "\n";
    }
    std::vector<std::string> options = {"--until", std::to_string(1400 * n + 100 + 600 * w),
                                        "--files"};
    options.insert(options.end(), files.begin(), files.end());
    if (fmod) options.insert(options.begin(), {"--config", (dir_ / "fmod.xml").string()});
    const TRun run = RunEngine(dir_, script, options, {"ZOVA_AUDIO_SINK=wav"});
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    // Heard: 1 s whole; 200 ms then the second half after the seek.
    const double heardMs = fmod ? 700 : 1000;
    long from = 0;
    // What is heard of each file: whole, or what played before the seek (as
    // the engine ran it, late on a loaded machine) and then its second half.
    std::vector<double> heard(n, heardMs);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(files[i]);
      EXPECT_EQ(run.Code("/main_session/AG1/A:SETFILEID", i + w), "0x0");
      EXPECT_EQ(run.Code("/main_session/AG1/A:PLAY", i + w), "0x0");
      if (fmod) {
        EXPECT_EQ(run.Code("/main_session/AG1/A:SETPOS", i), "0x0");
      }
      const long played = run.ResultAt("/main_session/AG1/A:PLAY", i + w);
      if (i == 0) from = played;
      if (fmod) heard[i] = run.ResultAt("/main_session/AG1/A:SETPOS", i) - played + 500.0;
      const long ended = run.EventAt(kChannel, 'E', from);
      ASSERT_GT(ended, played);
      EXPECT_GE(ended - played, heard[i] - 20 - (fmod ? formats[i].seekMs : 0));
      EXPECT_LE(ended - played, heard[i] + formats[i].endMs + (fmod ? 50 : 0));
      from = ended + 1;
    }
    const Wav wav = WrittenWav(run);
    const auto sounds = wav.Sounds(100);
    ASSERT_EQ(sounds.size(), files.size() + w);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(files[i]);
      const auto& sound = sounds[i + w];
      // A seek is heard after the device's latency, which grows on a loaded
      // machine; a seek that missed the middle would be off by hundreds of ms.
      const double slack = fmod ? formats[i].seekMs / 2 : 0;
      EXPECT_NEAR(sound.second - sound.first, heard[i] - slack, (fmod ? 70 : 30) + slack);
      const auto [l, r] = wav.Peak(sound.first, sound.second);
      EXPECT_NEAR(l, kFullScaleHalf * 128 / 255, kFullScaleHalf * formats[i].lossy);
      EXPECT_NEAR(r, kFullScaleHalf * 128 / 255, kFullScaleHalf * formats[i].lossy);
    }
  }
}

}  // namespace
}  // namespace zova::test
