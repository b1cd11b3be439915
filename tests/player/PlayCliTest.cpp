// zova-cli play end to end: the real command layer, engine, BASS family and
// decoders on generated files, through the "WAV file" and "No sound" devices.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LocalHttpServer.h"
#include "PlayerProcess.h"
#include "PlayerTestHome.h"
#include "TestSupport.h"
#include "WavCapture.h"
#include "audiolib/ZovaBass.h"
#include "common/IniFile.h"
#include "fixtures/Mp3Fixture.h"
#include "fixtures/OggFixture.h"
#include "fixtures/XmFixture.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using namespace zova::test;

// The frequency of a tone in [from, to) seconds, from its zero crossings.
double Frequency(const std::vector<int16_t>& s, int rate, double from, double to) {
  int crossings = 0;
  const size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
  for (size_t i = a + 1; i < b && i < s.size(); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  return crossings / 2.0 / (to - from);
}

// The index of the "WAV file" device (after the machine's sound server's).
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

std::vector<std::string> Lines(const std::string& out, char first) {
  std::vector<std::string> lines;
  for (const auto& line : SplitLines(out))
    if (!line.empty() && line[0] == first) lines.push_back(line);
  return lines;
}

class PlayCli : public ::testing::Test {
 protected:
  std::string Tone(const std::string& name, double seconds, double frequency) {
    const fs::path file = dir_ / name;
    fixtures::TTone tone;
    tone.seconds = seconds;
    tone.frequency = frequency;
    if (file.extension() == ".mp3") fixtures::MakeMp3(file.string(), tone);
    if (file.extension() == ".ogg") fixtures::MakeOgg(file.string(), tone);
    return file.string();
  }
  std::string Module(const std::string& name) {
    const fs::path file = dir_ / name;
    fixtures::TModuleSpec layout;
    layout.rowsPerOrder = 8;  // 2 orders of 8 rows at 60 ms: 0.96 s
    fixtures::MakeXm(file.string(), layout);
    return file.string();
  }
  std::vector<std::string> Env(const std::string& sink = "wav") const { return dir_.Env(sink); }
  ProcessResult Run(std::vector<std::string> arguments, const std::string& sink = "wav") {
    arguments.insert(arguments.begin(), {(BinDir() / "zova-cli").string(), "play"});
    return RunProcess(arguments, {}, Env(sink), 60000);
  }
  // Both files exist and are whole: every settings key of both sections, and
  // the playlist with its entries.
  void ExpectCompleteFiles(const std::vector<std::string>& entries) {
    TIniFile settings;
    ASSERT_TRUE(settings.LoadFromFile(home_ / "zoConfig.ini"));
    EXPECT_EQ(settings.Keys("Librairie de skin").size(), 6u);
    EXPECT_EQ(settings.Keys("Player").size(), 29u);
    TIniFile playlist;
    ASSERT_TRUE(playlist.LoadFromFile(home_ / "LastPlaylist.pls"));
    EXPECT_EQ(playlist.ReadInteger("playlist", "NumberOfEntries", -1), long(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(playlist.ReadString("playlist", "File" + std::to_string(i + 1)), entries[i]);
    // Saved through temporary files renamed into place: nothing else is left.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(home_)) ++files;
    EXPECT_EQ(files, 3);  // with the engine configuration
  }

  TPlayerTestHome dir_;
  fs::path home_ = dir_.Home();
  fs::path wavDir_ = dir_.WavDir();
};

TEST_F(PlayCli, PlaysThreeFormatsInOrderThenResumesTheSamePlaylist) {
  const std::vector<std::string> files = {Tone("a.mp3", 1.0, 440), Tone("b.ogg", 1.0, 1320),
                                          Module("c.xm")};
  const ProcessResult run = Run({"--trace", files[0], files[1], files[2]});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The instructions sent, exactly; each selection then its play.
  const std::string ch = "/main_session/AG1/A";
  const std::vector<std::string> sent = {"> *:AG1:CREATECHANNEL:A",
                                         "> *:" + ch + ":MONITOR:FAST",
                                         "> [0001]*:" + ch + ":SETFILEID:0",
                                         "> *:" + ch + ":PLAY",
                                         "> [0001]*:" + ch + ":SETFILEID:1",
                                         "> *:" + ch + ":PLAY",
                                         "> [0001]*:" + ch + ":SETFILEID:2",
                                         "> *:" + ch + ":PLAY",
                                         "> *:" + ch + ":STOP"};
  EXPECT_EQ(Lines(run.out, '>'), sent);
  // Every result as the session reported it; selections carry their id.
  const std::vector<std::string> results = {"< /main_session/AG1:CREATECHANNEL\t0x0",
                                            "< " + ch + ":MONITOR\t0x0",
                                            "< " + ch + ":SETFILEID\t0x10000",
                                            "< " + ch + ":PLAY\t0x0",
                                            "< " + ch + ":SETFILEID\t0x10000",
                                            "< " + ch + ":PLAY\t0x0",
                                            "< " + ch + ":SETFILEID\t0x10000",
                                            "< " + ch + ":PLAY\t0x0",
                                            "< " + ch + ":STOP\t0x0"};
  EXPECT_EQ(Lines(run.out, '<'), results);
  // Untagged files are named after themselves, their album after the folder.
  const std::string album = " [" + dir_.Root().filename().string() + "*]";
  const std::vector<std::string> songs = {"[1/3] a*" + album + " (0:01)",
                                          "[2/3] b*" + album + " (0:01)",
                                          "[3/3] ZOVA fixture" + album + " (0:01)"};
  EXPECT_EQ(Lines(run.out, '['), songs);
  EXPECT_NE(run.out.find("\nEnd of the playlist\n"), std::string::npos);

  // The three were heard in order: the MP3's 440 Hz, the Ogg's 1320 Hz, then
  // the module's square wave.
  std::vector<fs::path> wavs;
  for (const auto& e : fs::directory_iterator(wavDir_)) wavs.push_back(e.path());
  ASSERT_EQ(wavs.size(), 1u);
  int rate = 0;
  const auto samples = LeftChannel(wavs[0], &rate);
  ASSERT_GT(rate, 0);
  size_t first = 0;
  while (first < samples.size() && std::abs(samples[first]) < 300) ++first;
  const double t0 = double(first) / rate;
  EXPECT_NEAR(Frequency(samples, rate, t0 + 0.3, t0 + 0.7), 440, 15);
  EXPECT_NEAR(Frequency(samples, rate, t0 + 1.3, t0 + 1.6), 1320, 30);
  const double late = Frequency(samples, rate, t0 + 2.3, t0 + 2.6);
  EXPECT_GT(late, 50);
  EXPECT_GT(std::abs(late - 1320), 100);
  EXPECT_GE(samples.size(), size_t(2.9 * rate));

  ExpectCompleteFiles(files);

  // A second run without sources resumes that playlist, with the settings
  // the first one wrote.
  const std::string settings = ReadFile(home_ / "zoConfig.ini");
  fs::remove_all(wavDir_);
  fs::create_directories(wavDir_);
  const ProcessResult again = Run({"--trace"}, "null");
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(Lines(again.out, '>'), sent);
  EXPECT_EQ(Lines(again.out, '['), songs);
  EXPECT_EQ(ReadFile(home_ / "zoConfig.ini"), settings);
  ExpectCompleteFiles(files);
}

TEST_F(PlayCli, SignalsEndInOrderAndLeaveBothFilesComplete) {
  const std::vector<std::string> files = {Tone("a.mp3", 3.0, 440), Tone("b.ogg", 3.0, 660)};
  const std::string album = " [" + dir_.Root().filename().string() + "*]";
  // Ctrl+C ends with 130, the others with 128 + the signal, always in order.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove_all(home_);
    TPlayerProcess play("zova-cli", {"play", files[0], files[1]}, {.env = Env("null")});
    ASSERT_TRUE(play.WaitForOutput("[1/2] a*" + album + " (0:03)\n")) << play.Output();
    ASSERT_TRUE(play.WaitForOutput("Playing  0:01 / 0:03 (33%)  Volume 50%\n")) << play.Output();
    play.Signal(signal);
    EXPECT_EQ(play.Wait(), 128 + signal) << play.Output();
    EXPECT_FALSE(play.Killed());  // it exited by itself, after the orderly end
    EXPECT_EQ(play.Output().find("[2/2]"), std::string::npos);
    ExpectCompleteFiles(files);
  }
}

TEST_F(PlayCli, KeysDrivePlayback) {
  const std::vector<std::string> files = {Tone("a.mp3", 3.0, 440), Tone("b.ogg", 3.0, 660),
                                          Tone("c.mp3", 3.0, 880)};
  const std::string album = " [" + dir_.Root().filename().string() + "*]";
  TPlayerProcess play("zova-cli", {"play", "--trace", files[0], files[1], files[2]},
                      {.env = Env("null")});
  ASSERT_TRUE(play.WaitForOutput("[1/3] a*" + album + " (0:03)\n")) << play.Output();
  play.Keys("n");
  ASSERT_TRUE(play.WaitForOutput("[2/3] b*" + album + " (0:03)\n")) << play.Output();
  play.Keys("p");
  ASSERT_TRUE(play.WaitForOutput("[1/3] a*" + album + " (0:03)\n")) << play.Output();
  play.Keys(" ");
  ASSERT_TRUE(play.WaitForOutput("\nPaused  0:0")) << play.Output();
  play.Keys(" ");
  ASSERT_TRUE(play.WaitForOutput("\nPlaying  0:0")) << play.Output();
  // Volume in 5 % steps (128 is 50 %), at once, before the engine ran it.
  play.Keys("++");
  ASSERT_TRUE(play.WaitForOutput("SETVOL\t0x0\n")) << play.Output();
  ASSERT_TRUE(play.WaitForOutput("Volume 60%\n")) << play.Output();
  play.Keys("-m");
  ASSERT_TRUE(play.WaitForOutput("Volume 55% (muted)\n")) << play.Output();
  // The arrow keys' escape sequences seek (here 5 s back, to the start of
  // this 3 s song; forward would end it).
  play.Keys("\033[D");
  ASSERT_TRUE(play.WaitForOutput(":SETPOS:0\n")) << play.Output();
  play.Keys("s");
  ASSERT_TRUE(play.WaitForOutput("\nStopped  0:00 / 0:03 (0%)  Volume 55% (muted)\n"))
      << play.Output();
  play.Keys(" ");  // plays again after a stop
  ASSERT_TRUE(play.WaitForOutput("[1/3] a*" + album + " (0:03)\n")) << play.Output();
  play.Keys("?");
  ASSERT_TRUE(play.WaitForOutput("Keys: space pause")) << play.Output();
  play.Keys("q");
  EXPECT_EQ(play.Wait(), 0) << play.Output();
  const std::string& out = play.Output();
  for (const char* text :
       {":PAUSE\n", ":SETVOL:153\n", ":SETVOL:140\n", "AG1:SETMUTE:ON\n", ":STOP\n"})
    EXPECT_NE(out.find(text), std::string::npos) << text;
  ExpectCompleteFiles(files);
}

TEST_F(PlayCli, DeviceForThisRunOnly) {
  const std::string file = Tone("a.mp3", 0.5, 440);
  // A device that does not exist is refused, naming those that do.
  ProcessResult run = Run({"--device", "999", file}, "");
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  EXPECT_NE(run.err.find("no output device 999 in the bass library; its devices: 0 No sound, 1 "
                         "Default output, "),
            std::string::npos)
      << run.err;
  run = Run({"--device", "list"}, "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("bass (libzova-bass.so):\n   0  No sound\n   1  Default output\n", 0), 0u)
      << run.out;
  EXPECT_NE(run.out.find("\nfmod (libzova-fmod.so):\n   0  No sound\n"), std::string::npos)
      << run.out;
  const std::string engineConfig = ReadFile(home_ / "zoAudioEngine.xml");

  // The "No sound" device writes nothing; the "WAV file" device, chosen on
  // the command line alone, writes the song.
  run = Run({"--device", "0", file}, "");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(fs::is_empty(wavDir_));
  ScopedEnv unforced("ZOVA_AUDIO_SINK", "");
  const int wavDevice = WavFileDevice();
  ASSERT_GT(wavDevice, 1);
  run = Run({"--device", std::to_string(wavDevice), file}, "");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_FALSE(fs::is_empty(wavDir_));
  // The engine configuration still names its own device.
  EXPECT_EQ(ReadFile(home_ / "zoAudioEngine.xml"), engineConfig);

  for (const auto& bad :
       std::vector<std::vector<std::string>>{{"--device"}, {"--device", "x"}, {"--bogus"}}) {
    run = Run(bad);
    EXPECT_EQ(run.exitCode, 2) << bad.back();
  }
  EXPECT_EQ(ReadFile(home_ / "zoAudioEngine.xml"), engineConfig);
}

// An internet radio whose server puts its titles in the stream, answering
// "ICY 200 OK" as older radio servers do; the same stream served plainly,
// and with an interval announced but not kept.
TEST_F(PlayCli, RadioTitlesArriveAndTheAudioStaysClean) {
  const std::string audio = ReadFile(Tone("radio.mp3", 2.0, 440));
  constexpr uint32_t kInterval = 4096;
  // A block of text after every kInterval bytes: the first title in
  // Latin-1, the second (a quarter of the way in) in UTF-8 with quotes of
  // its own; the other blocks empty.
  std::string body;
  for (size_t at = 0, block = 0; at < audio.size(); at += kInterval, ++block) {
    body += audio.substr(at, kInterval);
    if (at + kInterval > audio.size()) break;
    std::string text = block == 0   ? "StreamTitle='Premi\xE8re chanson';StreamUrl='';"
                       : block == 2 ? "StreamTitle='Deuxième — L'été';"
                                    : "";
    text.resize((text.size() + 15) / 16 * 16, '\0');
    body += static_cast<char>(text.size() / 16) + text;
  }
  auto radio = [](std::string bytes, std::string interval, bool icy) {
    HttpResponse r;
    r.body = std::move(bytes);
    r.withLength = false;
    if (icy) r.statusLine = "ICY 200 OK";
    r.headers = {{"Content-Type", "audio/mpeg"}, {"icy-name", "Radio ZOVA"}};
    if (!interval.empty()) r.headers.emplace_back("icy-metaint", interval);
    return r;
  };
  test::LocalHttpServer server;
  // Sent at about the pace it plays (128 kbit/s), as a radio does: the
  // second title comes while the first is heard.
  HttpResponse live = radio(body, std::to_string(kInterval), true);
  live.chunkSize = kInterval;
  live.chunkDelay = std::chrono::milliseconds(250);
  server.Route("/live", live);
  server.Route("/icy", radio(body, std::to_string(kInterval), true));
  server.Route("/plain", radio(audio, "", false));
  server.Route("/bogus", radio(audio, "12000", false));  // no blocks in it
  server.Route("/garbage", radio(audio, "x12", false));
  std::map<std::string, std::vector<int16_t>> heard;
  int rate = 0;
  for (const char* path : {"/live", "/icy", "/plain", "/bogus", "/garbage"}) {
    SCOPED_TRACE(path);
    fs::remove_all(wavDir_);
    fs::create_directories(wavDir_);
    const ProcessResult run = Run({server.Url(path)});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const auto& e : fs::directory_iterator(wavDir_))
      heard[path] = LeftChannel(e.path(), &rate);
    if (std::string(path) == "/live") {
      // Both titles, in order, as they came.
      const size_t first = run.out.find("Première chanson");
      const size_t second = run.out.find("Deuxième — L'été");
      EXPECT_NE(first, std::string::npos) << run.out;
      EXPECT_NE(second, std::string::npos) << run.out;
      EXPECT_LT(first, second) << run.out;
    }
  }
  ASSERT_TRUE(server.WaitForRequests(5));
  for (const auto& request : server.Requests()) EXPECT_EQ(request.Header("Icy-MetaData"), "1");
  // The same samples whichever way the stream came: no metadata byte reached
  // the decoder (each would have been a click). The device starts writing
  // before the stream plays, so the sounds are compared from their starts.
  auto start = [](const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i < s.size() && std::abs(s[i]) < 64) ++i;
    return i;
  };
  const std::vector<int16_t>& plain = heard["/plain"];
  ASSERT_GT(plain.size() - start(plain), size_t(rate) * 3 / 2);
  for (const char* path : {"/icy", "/bogus", "/garbage"}) {
    SCOPED_TRACE(path);
    const std::vector<int16_t>& other = heard[path];
    const size_t a = start(plain), b = start(other);
    const size_t n = std::min(plain.size() - a, other.size() - b);
    EXPECT_GT(n, size_t(rate) * 3 / 2);
    int worst = 0;
    for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(plain[a + i] - other[b + i]));
    EXPECT_LE(worst, 1);
  }
}

TEST_F(PlayCli, NothingToPlay) {
  ProcessResult run = Run({}, "null");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("nothing to play"), std::string::npos) << run.err;
  run = Run({(dir_ / "missing.mp3").string()}, "null");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Erreur de chargement de :"), std::string::npos) << run.err;
  // The settings are written all the same.
  TIniFile settings;
  ASSERT_TRUE(settings.LoadFromFile(home_ / "zoConfig.ini"));
  EXPECT_EQ(settings.Keys("Player").size(), 29u);
}

TEST_F(PlayCli, EveryFailureIsNamedWithItsReason) {
  const std::string d = dir_.Root().string();
  const std::string good = Tone("good.mp3", 0.3, 440);
  test::WriteFile(dir_ / "damaged.mp3", std::string(4000, 'x'));
  test::WriteFile(dir_ / "song.xyz", "x");
  test::LocalHttpServer server;
  HttpResponse silent = HttpResponse::Text("never");
  silent.delay = std::chrono::seconds(60);  // connected, and no answer
  server.Route("/silent.mp3", silent);
  const std::string refused = "http://127.0.0.1:1/live.mp3";  // nothing listens on port 1
  const std::string code = " (0x130 AE_STREAM_FAILED)";
  struct Case {
    std::string what;
    std::vector<std::string> sources;
    std::vector<std::string> lines;  // on standard error, in this order
  } cases[] = {
      {"missing file",
       {d + "/missing.mp3", good},
       {d + "/missing.mp3: no such file or folder", "1 erreur de chargement de 1 morceaux sur 2"}},
      {"damaged MP3",
       {d + "/damaged.mp3", good},
       {d + "/damaged.mp3: not a valid file (MP3 files)",
        "1 erreur de chargement de 1 morceaux sur 2"}},
      {"unknown extension",
       {d + "/song.xyz", good},
       {"Extention inconnue [XYZ] pour \"" + d + "/song.xyz\"",
        "1 erreur de chargement de 1 morceaux sur 2"}},
      {"refused address",
       {refused, good},
       {"[1/2] " + refused + ": connection refused" + code + "; skipped"}},
      {"silent address",
       {server.Url("/silent.mp3"), good},
       {"[1/2] " + server.Url("/silent.mp3") + ": timed out (no answer within 5 s)" + code +
        "; skipped"}},
      {"404",
       {server.Url("/gone.mp3"), good},
       {"[1/2] " + server.Url("/gone.mp3") + ": HTTP status 404" + code + "; skipped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = Run(c.sources, "null");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> expected;
    for (const auto& line : c.lines) expected.push_back("zova-cli play: " + line);
    EXPECT_EQ(SplitLines(run.err), expected);
    EXPECT_NE(run.out.find("good*"), std::string::npos) << run.out;  // the rest played
  }

  // A file deleted while the one before it plays: named when its turn comes.
  const std::string victim = Tone("victim.mp3", 0.3, 660);
  const std::string first = Tone("first.mp3", 1.0, 440);
  {
    TPlayerProcess play("zova-cli", {"play", first, victim},
                        {.env = Env("null"), .withErrors = true});
    ASSERT_TRUE(play.WaitForOutput("[1/2] first*")) << play.Output();
    fs::remove(victim);
    EXPECT_EQ(play.Wait(), 0) << play.Output();
    EXPECT_NE(play.Output().find("\nzova-cli play: [2/2] " + victim + ": no such file or folder\n"),
              std::string::npos)
        << play.Output();
  }

  // An engine configuration that cannot be read: named with its line and
  // column, and what to do; both the player and the engine host end with 1.
  test::WriteFile(home_ / "zoAudioEngine.xml",
                  "<?xml version=\"1.0\"?>\n<zoRoot>\n  <zoUsers>\n  </zoUser>\n</zoRoot>\n");
  const std::string config = "the engine configuration " + (home_ / "zoAudioEngine.xml").string() +
                             " cannot be read: line 4, column 12: End of element zoUser, "
                             "expected: zoUsers; correct it, or remove it to get the default one "
                             "back";
  const ProcessResult play = Run({good}, "null");
  EXPECT_EQ(play.exitCode, 1);
  EXPECT_NE(play.err.find("zova-cli play: " + config + "\n"), std::string::npos) << play.err;
  const ProcessResult engine =
      RunProcess({(BinDir() / "zova-cli").string(), "engine"}, "*:__SYS__:NOP\n", Env("null"));
  EXPECT_EQ(engine.exitCode, 1);
  EXPECT_EQ(engine.err, "zova-cli engine: error: " + config + "\n");
}

TEST_F(PlayCli, EntryThatBecameAPipeAfterAddingIsSkipped) {
  const std::vector<std::string> files = {Tone("a.mp3", 1.0, 440), Tone("b.mp3", 1.0, 660),
                                          Tone("c.ogg", 1.0, 880)};
  TPlayerProcess play("zova-cli", {"play", files[0], files[1], files[2]},
                      {.env = Env("null"), .withErrors = true});
  ASSERT_TRUE(play.WaitForOutput("[1/3] a*")) << play.Output();
  // Added as a song, a pipe when its turn comes: nobody will ever write to it.
  fs::remove(files[1]);
  ASSERT_EQ(::mkfifo(files[1].c_str(), 0600), 0);
  // Named with the reason, skipped, and the next one plays.
  ASSERT_TRUE(play.WaitForOutput("zova-cli play: [2/3] " + files[1] +
                                 ": not a regular file (named pipe); skipped\n"))
      << play.Output();
  ASSERT_TRUE(play.WaitForOutput("[3/3] c*")) << play.Output();
  EXPECT_EQ(play.Wait(), 0) << play.Output();
  EXPECT_NE(play.Output().find("End of the playlist\n"), std::string::npos) << play.Output();
}

TEST_F(PlayCli, WavFileReplacesWhatHasItsNameAndWritesNothingElse) {
  const std::string song = Tone("a.mp3", 0.5, 440);
  const fs::path wav = wavDir_ / "AE_00000001.wav";
  const fs::path outside = dir_ / "outside.cfg";
  // What another user could plant in a shared folder: a link to a file of
  // theirs (or of root), a pipe that nobody writes.
  for (const std::string planted : {"link", "pipe"}) {
    SCOPED_TRACE(planted);
    WriteFile(outside, "not yours");
    fs::remove(wav);
    if (planted == "link")
      fs::create_symlink(outside, wav);
    else
      ASSERT_EQ(::mkfifo(wav.c_str(), 0600), 0);
    const ProcessResult run = Run({song});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(ReadFile(outside), "not yours");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(wav)));
    EXPECT_EQ(ReadFile(wav).substr(0, 4), "RIFF");
  }
}

TEST_F(PlayCli, WavFileWithoutAFolderGoesToAPrivateOneNamedOnStandardError) {
  const std::string song = Tone("a.mp3", 0.5, 440);
  const fs::path runtime = dir_ / "runtime";
  const fs::path temp = dir_ / "temp";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  fs::create_directory(temp);
  const std::string player = (BinDir() / "zova-cli").string();
  // The user's runtime folder when there is one, else a fresh folder in the
  // temporary folder.
  for (const bool withRuntime : {true, false}) {
    SCOPED_TRACE(withRuntime);
    const ProcessResult run = RunProcess(
        {player, "play", song}, {},
        {"ZOVA_HOME=" + home_.string(), "ZOVA_AUDIO_SINK=wav",
         "ZOVA_WAV_DIR=", "XDG_RUNTIME_DIR=" + (withRuntime ? runtime.string() : std::string()),
         "TMPDIR=" + temp.string()},
        60000);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string said = "the mix is written to ";
    const size_t at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    const fs::path written =
        run.err.substr(at + said.size(), run.err.find('\n', at) - at - said.size());
    const fs::path folder = written.parent_path();
    if (withRuntime)
      EXPECT_EQ(folder, runtime / "zova-wav");
    else
      EXPECT_EQ(folder.parent_path(), temp);
    EXPECT_EQ(written.filename(), "AE_00000001.wav");
    EXPECT_EQ(ReadFile(written).substr(0, 4), "RIFF");
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  EXPECT_TRUE(fs::is_empty(wavDir_));
}

TEST_F(PlayCli, SignalEndsAPlayerBlockedInACallWithinTheBound) {
  // The playlist's server answers nothing: the player waits in its download
  // (for 20 s) and cannot run its event loop meanwhile.
  test::LocalHttpServer server;
  HttpResponse silent = HttpResponse::Text("a.mp3\n");
  silent.delay = std::chrono::minutes(5);
  server.Route("/list.m3u", silent);
  std::vector<std::string> env = Env("null");
  env.push_back("no_proxy=127.0.0.1");
  TPlayerProcess play("zova-cli", {"play", server.Url("/list.m3u")}, {.env = env});
  ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(20)));
  play.Signal(SIGTERM);
  // Ended by the signal itself once the orderly end did not come in time
  // (the download alone would have held it for 20 s).
  EXPECT_EQ(play.Wait(15000), 128 + SIGTERM) << play.Output();
  EXPECT_TRUE(play.Killed());
}

}  // namespace
}  // namespace zova
