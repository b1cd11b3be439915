// End to end through `zova-cli engine` with audio groups on the "fmod"
// family, playing into the "WAV file" device: every kind of source on a
// plain channel, and playlist channels driven by instructions. Checked on
// the result codes, the event lines and the written WAV files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AudioTestKit.h"
#include "FakeLastFmService.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "WavAnalysis.h"

namespace zova::test {
namespace {

using namespace std::chrono_literals;

struct Line {
  char kind;
  long ms;
  std::vector<std::string> fields;  // after kind and ms
};

std::vector<Line> ParseOutput(const std::string& out) {
  std::vector<Line> lines;
  for (const auto& text : SplitLines(out)) {
    auto f = SplitTabs(text);
    if (f.size() < 3 || f[0].size() != 1 || f[0] == "D") continue;
    lines.push_back({f[0][0], std::stol(f[1]), {f.begin() + 2, f.end()}});
  }
  return lines;
}

// A source name as an instruction argument: its colons escaped.
std::string A(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ':' || c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string Config(const std::string& groups) {
  return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<zoRoot>\n  <zoUsers name=\"main\">\n"
         "    <zoUser name=\"player\" pwd=\"####\">\n" +
         groups + "    </zoUser>\n  </zoUsers>\n</zoRoot>\n";
}

std::string Group(const std::string& name, const std::string& family) {
  const std::string record = family == "fmod" ? "zoFModDriver" : "zoBassDriver";
  return "      <zoAudioGroup name=\"" + name + "\" active=\"true\" Driver=\"" + family +
         "\" Mute=\"false\">\n        <" + record + " name=\"" + family +
         "\" Interface=\"1\"/>\n        <zoProperty name=\"Volume\" value=\"255\"/>\n" +
         "      </zoAudioGroup>\n";
}

class FModEngine : public ::testing::Test {
 protected:
  ProcessResult Run(const std::string& config, const std::string& script,
                    const std::vector<std::string>& extra = {},
                    const std::vector<std::string>& env = {}) {
    WriteFile(dir_ / "engine.xml", config);
    WriteFile(dir_ / "script.zx", script);
    std::vector<std::string> argv = {(BinDir() / "zova-cli").string(), "engine", "--config",
                                     (dir_ / "engine.xml").string(), "--dump"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back((dir_ / "script.zx").string());
    std::vector<std::string> environment = {
        "ZOVA_HOME=" + (dir_ / "home").string(), "ZOVA_AUDIO_SINK=wav",
        "ZOVA_WAV_DIR=" + wavDir_.path().string(), "no_proxy=127.0.0.1,localhost"};
    environment.insert(environment.end(), env.begin(), env.end());
    return RunProcess(argv, {}, environment, 90000);
  }
  // The WAV files the run wrote, by name.
  std::vector<std::filesystem::path> Captures() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(wavDir_.path()))
      if (e.path().extension() == ".wav") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  static std::vector<std::string> Results(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.kind == 'R') out.push_back(l.fields[0] + " " + l.fields[1]);
    return out;
  }
  // The letters delivered for a path, in the order they happened.
  static std::string Letters(const std::vector<Line>& lines, const std::string& path) {
    std::string all;
    for (const auto& l : lines)
      if (l.kind == 'E' && l.fields[0] == path)
        all += std::string(l.fields[1].rbegin(), l.fields[1].rend());
    return all;
  }
  static long ResultTime(const std::vector<Line>& lines, const std::string& what, int nth = 0) {
    for (const auto& l : lines)
      if (l.kind == 'R' && l.fields[0] == what && nth-- == 0) return l.ms;
    return -1;
  }

  TempDir dir_;
  TempDir wavDir_;
  const TFixtureSet& set_ = TFixtureSet::Get();
};

TEST_F(FModEngine, EveryKindOfSourcePlaysOnAPlainChannel) {
  const std::string body = ReadFile(set_.wavLong);
  LocalHttpServer server;
  server.Route("/slow.wav", [&](const HttpRequest&) {
    HttpResponse r = HttpResponse::Text(body, "audio/wav");
    r.delay = 300ms;
    r.chunkSize = 64 * 1024;
    r.chunkDelay = 40ms;
    return r;
  });
  FakeLastFmService lastfm;
  lastfm.AddAccount("ann", "secret");
  lastfm.SetStreamBody(ReadFile(set_.mp344));

  const std::vector<std::string> files = {
      set_.wav44.string(),     set_.mp344.string(),
      set_.ogg22.string(),     set_.mod.string(),
      set_.xm.string(),        set_.it.string(),
      server.Url("/slow.wav"), "lastfm://ann:secret@globaltags/rock"};
  std::string script = "*:AG1:CREATECHANNEL:A\n";
  for (size_t i = 0; i < files.size(); ++i)
    script += "*" + std::to_string(100 + 800 * i) + ":AG1/A:SETFILEID:" + std::to_string(i) +
              "\n*" + std::to_string(110 + 800 * i) + ":AG1/A:PLAY\n";
  // The first file once more, to its end.
  const size_t last = 100 + 800 * files.size();
  script += "*" + std::to_string(last) + ":AG1/A:SETFILEID:0\n*" + std::to_string(last + 10) +
            ":AG1/A:PLAY\n*" + std::to_string(last + 1800) + ":AG1/A:STOP\n";
  std::vector<std::string> extra = {"--files"};
  extra.insert(extra.end(), files.begin(), files.end());
  extra.push_back("--");
  auto r = Run(Config(Group("AG1", "fmod")), script, extra, {"ZOVA_LASTFM_HOST=" + lastfm.Host()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = ParseOutput(r.out);

  for (const auto& result : Results(lines))
    EXPECT_EQ(result.substr(result.rfind(' ') + 1), "0x0") << result << "\n" << r.out;
  const std::string letters = Letters(lines, "/main_session/AG1/A");
  // Each source opened and started; the sample files ended by themselves
  // (the modules say nothing at their end); the slow server was first
  // connecting, then buffering.
  EXPECT_EQ(std::count(letters.begin(), letters.end(), 'O'), 9) << letters;
  EXPECT_EQ(std::count(letters.begin(), letters.end(), 'S'), 9) << letters;
  EXPECT_GE(std::count(letters.begin(), letters.end(), 'E'), 1) << letters;
  const size_t connecting = letters.find('B');
  ASSERT_NE(connecting, std::string::npos) << letters;
  EXPECT_NE(letters.find('N', connecting), std::string::npos) << letters;
  EXPECT_EQ(lastfm.Calls().size(), 2u);

  // One WAV file, with each source heard in its turn.
  auto captures = Captures();
  ASSERT_EQ(captures.size(), 1u);
  auto wav = TWavCapture::Load(captures[0]);
  ASSERT_EQ(wav.rate, 44100);
  for (size_t i = 0; i < files.size(); ++i) {
    const long at = ResultTime(lines, "/main_session/AG1/A:PLAY", static_cast<int>(i));
    ASSERT_GE(at, 0);
    const int64_t from = (at + 150) * 441 / 10, to = (at + 500) * 441 / 10;
    EXPECT_GT(wav.Rms(0, from, to), 0.02) << files[i] << " at " << at;
  }
  // Stopped, silence.
  const long stopped = ResultTime(lines, "/main_session/AG1/A:STOP");
  EXPECT_LT(wav.Rms(0, (stopped + 100) * 441 / 10, wav.Frames()), 0.001);
}

TEST_F(FModEngine, PlaylistChannelsFollowTheirPlaylist) {
  const auto folder = dir_ / "folder";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(set_.wav22, folder / "1.wav");
  std::filesystem::copy_file(set_.ogg44, folder / "2.ogg");
  WriteFile(dir_ / "list.m3u",
            set_.mp344.string() + "\n" + set_.xm.string() + "\n" + set_.wav44.string() + "\n");
  WriteFile(dir_ / "self.m3u", set_.wav44.string() + "\n" + (dir_ / "self.m3u").string() + "\n");

  const std::string P = "AG1/B/PLS";
  const std::string script =
      "*:AG1:CREATECHNPLS:B\n"
      "*:" +
      P + ":ADD:" + A(set_.wav44.string()) + ":" + A(folder.string()) + ":" +
      A((dir_ / "list.m3u").string()) +
      "\n"
      "[1]*:" +
      P + ":ADD:" + A((dir_ / "self.m3u").string()) +
      "\n"
      "*:" +
      P +
      ":NEXT\n"  // the WAV file
      "*:AG1/B:PLAY\n"
      "*400:" +
      P +
      ":NEXT\n"  // the folder: its first file
      "*800:" +
      P +
      "/PLS-1:NEXT\n"  // its second file
      "*1200:" +
      P +
      ":NEXT\n"  // the playlist file: its first entry
      "*1600:" +
      P +
      "/PLS-2:NEXT\n"  // the module
      "*2000:" +
      P +
      ":PREV\n"  // back onto the folder's last file
      "*2400:" +
      P +
      ":EXT:SETLAST\n"
      "*2800:" +
      P +
      ":NEXT\n"  // no loop: nothing after the last
      "*2810:" +
      P +
      ":EXT:LOOP:ON\n"
      "*2820:" +
      P +
      ":NEXT\n"  // wraps to the WAV file
      "*3200:" +
      P +
      ":EXT:SETFIRST\n"
      "*3300:" +
      P +
      ":REMOVE:0\n"  // the current item: the folder takes its place
      "*3700:" +
      P +
      ":CLEAR\n"  // while playing
      "*4000:AG1/B:STOP\n"
      "*4100:AG1:FREE:B\n";
  auto r = Run(Config(Group("AG1", "fmod")), script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = ParseOutput(r.out);
  EXPECT_EQ(Results(lines),
            (std::vector<std::string>{
                "/main_session/AG1:CREATECHNPLS 0x0", "/main_session/AG1/B/PLS:ADD 0x0",
                "/main_session/AG1/B/PLS:ADD 0x10201", "/main_session/AG1/B/PLS:NEXT 0x0",
                "/main_session/AG1/B:PLAY 0x0", "/main_session/AG1/B/PLS:NEXT 0x0",
                "/main_session/AG1/B/PLS/PLS-1:NEXT 0x0", "/main_session/AG1/B/PLS:NEXT 0x0",
                "/main_session/AG1/B/PLS/PLS-2:NEXT 0x0", "/main_session/AG1/B/PLS:PREV 0x0",
                "/main_session/AG1/B/PLS:EXT 0x0", "/main_session/AG1/B/PLS:NEXT 0x1",
                "/main_session/AG1/B/PLS:EXT 0x0", "/main_session/AG1/B/PLS:NEXT 0x0",
                "/main_session/AG1/B/PLS:EXT 0x0", "/main_session/AG1/B/PLS:REMOVE 0x0",
                "/main_session/AG1/B/PLS:CLEAR 0x0", "/main_session/AG1/B:STOP 0x0",
                "/main_session/AG1:FREE 0x0"}))
      << r.out;
  // No item failed to open (no "t" on the channel); the channel closed its
  // reader when it was freed.
  const std::string letters = Letters(lines, "/main_session/AG1/B");
  EXPECT_EQ(letters.find('t'), std::string::npos) << letters;
  EXPECT_EQ(letters.back(), 'C') << letters;

  auto captures = Captures();
  ASSERT_EQ(captures.size(), 1u);
  auto wav = TWavCapture::Load(captures[0]);
  // Heard from the first PLAY to the STOP, without a gap across the changes
  // (a module or stream that did not open would leave one).
  const long play = ResultTime(lines, "/main_session/AG1/B:PLAY");
  const long stop = ResultTime(lines, "/main_session/AG1/B:STOP");
  for (long t = play + 100; t + 250 < stop; t += 200)
    EXPECT_GT(wav.Rms(0, t * 441 / 10, (t + 150) * 441 / 10), 0.01) << "at " << t;
}

TEST_F(FModEngine, TwoGroupsOneOnEachFamilyPlayAtOnceIntoTwoFiles) {
  const std::string script =
      "*:AG1:CREATECHANNEL:A\n"
      "*:AG2:CREATECHANNEL:A\n"
      "*:AG1/A:SETFILEID:0\n"
      "*:AG2/A:SETFILEID:1\n"
      "*:AG1/A:PLAY\n"
      "*:AG2/A:PLAY\n"
      "*1200:AG1/A:STOP\n"
      "*1200:AG2/A:STOP\n";
  auto r = Run(Config(Group("AG1", "fmod") + Group("AG2", "bass")), script,
               {"--files", set_.wavLong.string(), set_.ogg44.string(), "--"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = ParseOutput(r.out);
  for (const auto& result : Results(lines))
    EXPECT_EQ(result.substr(result.rfind(' ') + 1), "0x0") << result;
  EXPECT_EQ(Letters(lines, "/main_session/AG1/A"), "OSs");
  EXPECT_EQ(Letters(lines, "/main_session/AG2/A"), "OSs");

  // Each library instance wrote its own file, and both played at once.
  auto captures = Captures();
  ASSERT_EQ(captures.size(), 2u);
  const long play = ResultTime(lines, "/main_session/AG2/A:PLAY");
  for (const auto& file : captures) {
    auto wav = TWavCapture::Load(file);
    EXPECT_GT(wav.Rms(0, (play + 200) * 441 / 10, (play + 900) * 441 / 10), 0.05) << file;
  }
}

}  // namespace
}  // namespace zova::test
