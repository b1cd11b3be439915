// Where streams come from: HTTP servers on 127.0.0.1 (fast, slow, silent,
// refusing, failing, cut short), memory, and files that are not what they
// claim or are damaged. The creating calls fail with the library's error
// convention; nothing crashes or hangs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "LocalHttpServer.h"
#include "Players.h"

namespace zova::test {
namespace {

using namespace std::chrono_literals;

// The environment is registered at static initialisation time, and gtest takes ownership of it.
// Keeping the returned pointer is what lets the call run at namespace scope.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TWavSinkEnvironment);

// Base open mode for every FMOD call in this file; other flags are ORed onto it.
constexpr unsigned kNormal = 0x131;

std::string Bytes(const std::filesystem::path& file) {
  return ReadFile(file);
}

// Files go into the environment's folder. A second call with the same name overwrites the file.
std::filesystem::path Write(const std::string& name, const std::string& content) {
  auto path = TWavSinkEnvironment::Folder() / name;
  WriteFile(path, content);
  return path;
}

// An address on 127.0.0.1 where nothing listens: the port of a server that
// was stopped.
std::string RefusedUrl() {
  // The server gets a port, the URL is built from it, and then the server stops, so nothing
  // listens at that address.
  LocalHttpServer server;
  std::string url = server.Url("/nothing.mp3");
  server.Stop();
  return url;
}

TEST(HttpStreams, PlayToTheirEndFromTheServer) {
  const TFixtureSet& fx = TFixtureSet::Get();
  LocalHttpServer server;
  // The ogg route is registered only in its %20 form. The second task asks for the address with a
  // plain blank, so playback there shows the library sent it encoded.
  server.Route("/stereo.mp3", HttpResponse::Text(Bytes(fx.mp344), "audio/mpeg"));
  server.Route("/mono%20radio.ogg", HttpResponse::Text(Bytes(fx.ogg22), "application/ogg"));
  // 0.5 divided by the square root of 2, about 0.354, is the RMS of a sine with peak 0.5. A Db
  // value near 0 means the recording kept that level within 0.5 dB.
  const double tone = 0.5 / std::sqrt(2.0);
  // Both tasks run at once, each with its own player, against the one server.
  RunParallel({
      [&] {
        TBassPlayer p;
        HSTREAM h =
            p.bass.BASS_StreamCreateURL(server.Url("/stereo.mp3").c_str(), 0, 0, nullptr, nullptr);
        ASSERT_NE(h, 0u) << p.bass.BASS_ErrorGetCode();
        BASS_CHANNELINFO info{};
        ASSERT_TRUE(p.bass.BASS_ChannelGetInfo(h, &info));
        EXPECT_EQ(info.ctype, static_cast<uint32_t>(BASS_CTYPE_STREAM_MP3));
        // The test expects a byte seek on this HTTP stream to be refused.
        EXPECT_FALSE(p.bass.BASS_ChannelSetPosition(h, 1000, BASS_POS_BYTE));
        TEndWatch end;
        p.WatchEnd(h, end);
        auto start = TClock::now();
        ASSERT_TRUE(p.bass.BASS_ChannelPlay(h, 0));
        std::this_thread::sleep_for(400ms);
        // After 400 ms of play, the reported position must match the wall clock within 80 ms.
        EXPECT_NEAR(
            p.bass.BASS_ChannelBytes2Seconds(h, p.bass.BASS_ChannelGetPosition(h, BASS_POS_BYTE)),
            Ms(start, TClock::now()) / 1000, 0.08);
        ASSERT_TRUE(end.Wait(4s));
        EXPECT_NEAR(Ms(start, end.When()), 1500, 100);
        TWavCapture out = p.Recording();
        EXPECT_NEAR(out.Seconds(), 1.5, 0.005);
        EXPECT_NEAR(Db(out.Rms(0) / tone), 0, 0.5);
      },
      [&] {  // a blank in the address is sent encoded
        TBassPlayer p;
        HSTREAM h = p.bass.BASS_StreamCreateURL(server.Url("/mono radio.ogg").c_str(), 0, 0,
                                                nullptr, nullptr);
        ASSERT_NE(h, 0u) << p.bass.BASS_ErrorGetCode();
        TEndWatch end;
        p.WatchEnd(h, end);
        p.bass.BASS_ChannelPlay(h, 0);
        ASSERT_TRUE(end.Wait(4s));
        TWavCapture out = p.Recording();
        EXPECT_NEAR(out.Seconds(), 1.5, 0.005);
        EXPECT_NEAR(Db(out.Rms(1) / tone), 0, 0.5);
      },
  });
}

TEST(HttpStreams, SlowServerShowsTheOpenStatesInOrder) {
  const TFixtureSet& fx = TFixtureSet::Get();
  LocalHttpServer server;
  HttpResponse slow = HttpResponse::Text(Bytes(fx.mp344), "audio/mpeg");
  // 1500 bytes every 40 ms is 37500 bytes/s, about 300 kbit/s. The 300 ms delay makes the
  // connecting state last long enough to be seen.
  slow.delay = 300ms;  // connecting...
  slow.chunkSize = 1500;
  slow.chunkDelay = 40ms;  // ... then about 300 kbit/s, faster than the stream plays
  server.Route("/slow.mp3", slow);
  TFmodPlayer p;
  FSOUND_STREAM* s = p.fmod.FSOUND_Stream_Open(server.Url("/slow.mp3").c_str(),
                                               kNormal | FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(s, nullptr);
  std::vector<int> states;
  auto start = TClock::now();
  // Polls every 1 ms for up to 5 s. A state is stored only when it differs from the last one, so
  // each run of a state shows once. The loop stops at ready (0) or at -1 or -3.
  while (TClock::now() - start < 5s) {
    int state = p.fmod.FSOUND_Stream_GetOpenState(s);
    if (states.empty() || states.back() != state) states.push_back(state);
    if (state == 0 || state == -1 || state == -3) break;
    std::this_thread::sleep_for(1ms);
  }
  // In order, each once: opening (when seen), connecting, buffering, ready.
  std::vector<int> expected = {-4, -5, 0};
  // The opening state may already be over before the first poll, so it is expected only when it
  // was actually seen.
  if (states.front() == -2) expected.insert(expected.begin(), -2);
  EXPECT_EQ(states, expected);
  TEndWatch end;
  p.WatchEnd(s, end);
  int channel = p.fmod.FSOUND_Stream_Play(FSOUND_FREE, s);
  ASSERT_GE(channel, 0);
  // The encoder's header at the start of the MP3 tells its exact length.
  EXPECT_EQ(p.fmod.FSOUND_Stream_GetLength(s), 66150 * 4);
  ASSERT_TRUE(end.Wait(5s));
  TWavCapture out = p.Recording();
  EXPECT_NEAR(out.Seconds(), 1.5, 0.005);
}

TEST(HttpStreams, FailuresAnswerWithTheErrorConvention) {
  LocalHttpServer server;
  server.Route("/text", HttpResponse::Text(std::string(20000, 'a'), "text/plain"));
  HttpResponse silent = HttpResponse::Text("", "audio/mpeg");
  silent.delay = 60s;  // reads the request, then never answers
  server.Route("/silent.mp3", silent);
  TBassPlayer p;
  // A 500 ms network timeout lets the silent route fail well inside the 2000 ms bound checked for
  // each case.
  ASSERT_TRUE(p.bass.BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 500));
  struct TFailure {
    std::string url;
    int error;
  };
  // A refused connection and a path with no route both give BASS_ERROR_NONET. A text/plain body
  // gives FILEFORM, a server that never answers gives TIMEOUT, and an ftp address gives FILEOPEN.
  for (const TFailure& f : std::vector<TFailure>{{RefusedUrl(), BASS_ERROR_NONET},
                                                 {server.Url("/missing.mp3"), BASS_ERROR_NONET},
                                                 {server.Url("/text"), BASS_ERROR_FILEFORM},
                                                 {server.Url("/silent.mp3"), BASS_ERROR_TIMEOUT},
                                                 {"ftp://127.0.0.1/a.mp3", BASS_ERROR_FILEOPEN}}) {
    SCOPED_TRACE(f.url);
    auto start = TClock::now();
    EXPECT_EQ(p.bass.BASS_StreamCreateURL(f.url.c_str(), 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(p.bass.BASS_ErrorGetCode(), f.error);
    EXPECT_LT(Ms(start, TClock::now()), 2000);
  }
  EXPECT_EQ(p.bass.BASS_StreamCreateURL(server.Url("/text").c_str(), 5, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(p.bass.BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);

  TFmodPlayer f;
  // A blocking open fails at once with FMOD_ERR_NET. A non-blocking open returns a handle first
  // and reports the failure only through its open state, polled every 2 ms for up to 3 s. The
  // handle must still be closed.
  EXPECT_EQ(f.fmod.FSOUND_Stream_Open(server.Url("/missing.mp3").c_str(), kNormal, 0, 0), nullptr);
  EXPECT_EQ(f.fmod.FSOUND_GetError(), FMOD_ERR_NET);
  FSOUND_STREAM* refused =
      f.fmod.FSOUND_Stream_Open(RefusedUrl().c_str(), kNormal | FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(refused, nullptr);
  int state = FSOUND_OPENSTATE_OPENING;
  auto start = TClock::now();
  while ((state = f.fmod.FSOUND_Stream_GetOpenState(refused)) != FSOUND_OPENSTATE_FAILED &&
         TClock::now() - start < 3s)
    std::this_thread::sleep_for(2ms);
  EXPECT_EQ(state, FSOUND_OPENSTATE_FAILED);
  EXPECT_EQ(f.fmod.FSOUND_GetError(), FMOD_ERR_NET);
  EXPECT_TRUE(f.fmod.FSOUND_Stream_Close(refused));
}

TEST(HttpStreams, ServerThatGoesAwayEndsTheStream) {
  const TFixtureSet& fx = TFixtureSet::Get();
  std::string mp3 = Bytes(fx.mp344);
  TEndWatch end;
  {
    // The server lives on the heap so it can be destroyed in the middle of the body.
    auto server = std::make_unique<LocalHttpServer>();
    HttpResponse slow = HttpResponse::Text(mp3, "audio/mpeg");
    slow.chunkSize = 2000;
    // 2000 bytes every 60 ms is about 33 KB/s, so the player catches up with the server and has to
    // wait on the network.
    slow.chunkDelay = 60ms;  // slower than real time: the server lags behind
    server->Route("/going.mp3", slow);
    TBassPlayer p;
    HSTREAM h =
        p.bass.BASS_StreamCreateURL(server->Url("/going.mp3").c_str(), 0, 0, nullptr, nullptr);
    ASSERT_NE(h, 0u) << p.bass.BASS_ErrorGetCode();
    p.WatchEnd(h, end);
    p.bass.BASS_ChannelPlay(h, 0);
    std::this_thread::sleep_for(400ms);
    server.reset();  // the connection closes in the middle of the body
    ASSERT_TRUE(end.Wait(3s));
    EXPECT_EQ(p.bass.BASS_ChannelIsActive(h), static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
  }
  // The count is read after the player is gone at the end of the block, so the stream's end must
  // have fired exactly once in all.
  EXPECT_EQ(end.Count(), 1);
}

TEST(BadInput, CreatingCallsFailCleanly) {
  const TFixtureSet& fx = TFixtureSet::Get();
  std::string wav = Bytes(fx.wav44), mp3 = Bytes(fx.mp344), ogg = Bytes(fx.ogg44);
  std::string mod = Bytes(fx.mod), xm = Bytes(fx.xm), it = Bytes(fx.it);
  std::string noise;
  // The noise comes from a fixed formula, so every run uses the same 50000 bytes.
  for (int i = 0; i < 50000; ++i) noise += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  struct TBad {
    std::string name;
    std::filesystem::path file;
    int bassError;
    int fmodError;
  };
  // For each case both libraries are expected to give the same kind of error. A folder opened as a
  // file fails like a missing file.
  std::vector<TBad> streams = {
      {"text", Write("notes.mp3", "This is not audio at all.\n"), BASS_ERROR_FILEFORM,
       FMOD_ERR_FILE_FORMAT},
      {"noise", Write("noise.wav", noise), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"empty", Write("empty.ogg", ""), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"missing", TWavSinkEnvironment::Folder() / "missing.wav", BASS_ERROR_FILEOPEN,
       FMOD_ERR_FILE_NOTFOUND},
      {"folder", TWavSinkEnvironment::Folder(), BASS_ERROR_FILEOPEN, FMOD_ERR_FILE_NOTFOUND},
      {"wav header cut", Write("cut.wav", wav.substr(0, 30)), BASS_ERROR_FILEFORM,
       FMOD_ERR_FILE_FORMAT},
      {"mp3 cut", Write("cut.mp3", mp3.substr(0, 200)), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"ogg cut", Write("cut.ogg", ogg.substr(0, 100)), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"module as stream", fx.xm, BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
  };
  std::vector<TBad> songs = {
      {"text", Write("notes.mod", "This is not a song.\n"), BASS_ERROR_FILEFORM,
       FMOD_ERR_FILE_FORMAT},
      {"noise", Write("noise.it", noise), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"mod cut", Write("cut.mod", mod.substr(0, 600)), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"xm cut", Write("cut.xm", xm.substr(0, 100)), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"it cut", Write("cut.it", it.substr(0, 100)), BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"stream as song", fx.mp344, BASS_ERROR_FILEFORM, FMOD_ERR_FILE_FORMAT},
      {"missing", TWavSinkEnvironment::Folder() / "missing.xm", BASS_ERROR_FILEOPEN,
       FMOD_ERR_FILE_NOTFOUND},
  };
  // One player of each kind serves every case. Each error code is read right after its failing
  // call, so it belongs to that case.
  TBassPlayer b;
  TFmodPlayer f;
  for (const TBad& bad : streams) {
    SCOPED_TRACE("stream " + bad.name);
    EXPECT_EQ(b.Open(bad.file, BASS_STREAM_PRESCAN), 0u);
    EXPECT_EQ(b.bass.BASS_ErrorGetCode(), bad.bassError);
    EXPECT_EQ(f.fmod.FSOUND_Stream_Open(bad.file.c_str(), kNormal | FSOUND_MPEGACCURATE, 0, 0),
              nullptr);
    EXPECT_EQ(f.fmod.FSOUND_GetError(), bad.fmodError);
  }
  for (const TBad& bad : songs) {
    SCOPED_TRACE("song " + bad.name);
    EXPECT_EQ(b.bass.BASS_MusicLoad(0, bad.file.c_str(), 0, 0, 0, 0), 0u);
    EXPECT_EQ(b.bass.BASS_ErrorGetCode(), bad.bassError);
    EXPECT_EQ(f.fmod.FMUSIC_LoadSongEx(bad.file.c_str(), 0, 0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(f.fmod.FSOUND_GetError(), bad.fmodError);
  }
  EXPECT_EQ(b.bass.BASS_StreamCreateFile(0, nullptr, 0, 0, 0), 0u);
  EXPECT_EQ(b.bass.BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  EXPECT_FALSE(b.bass.BASS_ChannelPlay(12345, 1));
  EXPECT_EQ(b.bass.BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  // All bits set is the error value for a length from a handle that does not exist.
  EXPECT_EQ(b.bass.BASS_ChannelGetLength(12345, BASS_POS_BYTE), ~0ull);
  EXPECT_EQ(f.fmod.FSOUND_Stream_GetOpenState(nullptr), FSOUND_OPENSTATE_INVALID);
  EXPECT_FALSE(f.fmod.FSOUND_SetVolume(-5, 10));
  EXPECT_FALSE(f.fmod.FSOUND_SetPaused(123456, 1));
}

TEST(BadInput, DataCutInTheMiddlePlaysWhatIsThere) {
  const TFixtureSet& fx = TFixtureSet::Get();
  std::string wav = Bytes(fx.wav44);
  // A 44-byte header, then 88200 bytes of data (half a second of 44100 Hz frames at four bytes
  // each), then 3 bytes of a frame that is not whole. The length still comes out at 0.5 s.
  auto cut = Write("half.wav", wav.substr(0, 44 + 44100 * 4 / 2 + 3));  // 0.5 s and a bit
  TBassPlayer p;
  HSTREAM h = p.Open(cut);
  ASSERT_NE(h, 0u);
  EXPECT_NEAR(p.bass.BASS_ChannelBytes2Seconds(h, p.bass.BASS_ChannelGetLength(h, BASS_POS_BYTE)),
              0.5, 0.001);
  TEndWatch end;
  p.WatchEnd(h, end);
  p.bass.BASS_ChannelPlay(h, 1);
  ASSERT_TRUE(end.Wait(3s));
  TWavCapture out = p.Recording();
  EXPECT_NEAR(out.Seconds(), 0.5, 0.005);
}

TEST(MemoryStreams, PlayLikeFiles) {
  const TFixtureSet& fx = TFixtureSet::Get();
  std::string ogg = Bytes(fx.ogg22), xm = Bytes(fx.xm);
  TBassPlayer p;
  // With 1 as the first argument, the second is a memory buffer of the given length. The ogg
  // string stays alive for the whole test.
  HSTREAM h = p.bass.BASS_StreamCreateFile(1, ogg.data(), 0, ogg.size(), 0);
  ASSERT_NE(h, 0u) << p.bass.BASS_ErrorGetCode();
  EXPECT_NEAR(p.bass.BASS_ChannelBytes2Seconds(h, p.bass.BASS_ChannelGetLength(h, BASS_POS_BYTE)),
              1.5, 0.002);
  HMUSIC m = p.bass.BASS_MusicLoad(1, xm.data(), 0, static_cast<uint32_t>(xm.size()), 0, 0);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(p.bass.BASS_ChannelGetLength(m, BASS_POS_MUSIC_ORDER), 2u);
  // A memory stream given a length of 0 is refused with ILLPARAM.
  EXPECT_EQ(p.bass.BASS_StreamCreateFile(1, ogg.data(), 0, 0, 0), 0u);
  EXPECT_EQ(p.bass.BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  TFmodPlayer f;
  // With FSOUND_LOADMEMORY, the name argument is the data itself and the last argument is its
  // length.
  FSOUND_STREAM* s = f.fmod.FSOUND_Stream_Open(ogg.data(), kNormal | FSOUND_LOADMEMORY, 0,
                                               static_cast<int>(ogg.size()));
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(f.fmod.FSOUND_Stream_GetLengthMs(s), 1500, 2);
  FMUSIC_MODULE* song = f.fmod.FMUSIC_LoadSongEx(xm.data(), 0, static_cast<int>(xm.size()),
                                                 FSOUND_LOADMEMORY, nullptr, 0);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(f.fmod.FMUSIC_GetNumOrders(song), 2);
}

}  // namespace
}  // namespace zova::test
