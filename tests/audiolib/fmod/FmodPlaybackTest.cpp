// libzova-fmod.so end to end, used the way the FMOD driver and readers use
// it: channels that live while a stream plays, end callbacks, songs, open
// states, volumes, all recorded by the "WAV file" driver.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Players.h"

namespace zova::test {
namespace {

using namespace std::chrono_literals;

// Registers the WAV-sink environment for every test in this binary. The variable exists only so
// that the registration runs during static initialisation.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TWavSinkEnvironment);

constexpr unsigned kNormal = 0x131;  // what the readers pass: 16-bit signed, no loop

// One stream fixture. The channel count decides the rate the test expects: mono files are 22050 Hz
// and stereo files are 44100 Hz.
struct TStreamCase {
  std::string name;
  std::filesystem::path file;
  int channels;
};

// The reader's open, then a timed play to the end, then a check of the recording. Each FMOD call
// must keep to the reader's order: open, paused play, stop, watch, play.
void PlayStreamToEnd(const TStreamCase& c) {
  SCOPED_TRACE(c.name);
  TFmodPlayer player;
  TFmodApi& f = player.fmod;
  FSOUND_STREAM* s = f.FSOUND_Stream_Open(c.file.c_str(), kNormal | FSOUND_MPEGACCURATE, 0, 0);
  ASSERT_NE(s, nullptr) << f.FSOUND_GetError();
  EXPECT_EQ(f.FSOUND_Stream_GetOpenState(s), FSOUND_OPENSTATE_READY);
  // The reader's open: a paused channel, then stopped.
  int opened = f.FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, 1);
  ASSERT_GE(opened, 0);
  // Stopping frees the paused channel, so the next play must hand out a different number.
  ASSERT_TRUE(f.FSOUND_Stream_Stop(s));
  EXPECT_FALSE(f.FSOUND_SetVolume(opened, 200));  // that channel is gone
  // Set after the stop, so the reader's open never counts as an end.
  TEndWatch end;
  ASSERT_TRUE(player.WatchEnd(s, end));
  unsigned mode = f.FSOUND_Stream_GetMode(s);
  EXPECT_TRUE(mode & FSOUND_16BITS);
  EXPECT_TRUE(mode & (c.channels == 1 ? FSOUND_MONO : FSOUND_STEREO));
  EXPECT_NEAR(f.FSOUND_Stream_GetLengthMs(s), 1500, 2);
  int rate = c.channels == 1 ? 22050 : 44100;
  // Length in bytes is seconds × rate × channels × 2 bytes per 16-bit sample. For stereo at 44100
  // Hz that is 1.5 × 44100 × 2 × 2 = 264600, within two frames (8 bytes).
  EXPECT_NEAR(f.FSOUND_Stream_GetLength(s), 1.5 * rate * c.channels * 2, 2 * c.channels * 2);

  auto start = TClock::now();
  int channel = f.FSOUND_Stream_Play(FSOUND_FREE, s);
  ASSERT_GE(channel, 0);
  EXPECT_NE(channel, opened);
  EXPECT_TRUE(f.FSOUND_SetVolume(channel, 255));
  EXPECT_TRUE(f.FSOUND_SetPan(channel, 128));
  std::this_thread::sleep_until(start + 500ms);
  // After 500 ms the stream time should follow the wall clock to within 80 ms.
  EXPECT_NEAR(f.FSOUND_Stream_GetTime(s), Ms(start, TClock::now()), 80);
  float left = 0, right = 0;
  EXPECT_TRUE(f.FSOUND_GetCurrentLevels(channel, &left, &right));
  EXPECT_NEAR(left, 0.5, 0.06);
  EXPECT_NEAR(right, 0.5, 0.06);
  ASSERT_TRUE(end.Wait(4s));
  EXPECT_NEAR(Ms(start, end.When()), 1500, 100);
  std::this_thread::sleep_for(100ms);
  // A further 100 ms after the end shows the callback fired exactly once.
  EXPECT_EQ(end.Count(), 1);
  EXPECT_FALSE(f.FSOUND_SetPaused(channel, 1));  // the channel ended with its stream
  EXPECT_EQ(f.FSOUND_GetError(), FMOD_ERR_INVALID_PARAM);
  EXPECT_TRUE(f.FSOUND_Stream_Close(s));
  // Closing a second time fails, because the handle is no longer valid.
  EXPECT_FALSE(f.FSOUND_Stream_Close(s));

  TWavCapture out = player.Recording();
  EXPECT_NEAR(out.Seconds(), 1.5, 0.005);
  // A sine of peak A has an RMS of A/√2, so RMS·√2/0.5 is 1 (0 dB) when each side of the recording
  // carries a peak of 0.5. This holds for mono sources too, since both recorded channels are
  // checked.
  for (int ch = 0; ch < 2; ++ch) EXPECT_NEAR(Db(out.Rms(ch) * std::sqrt(2.0) / 0.5), 0, 0.5);
}

// Loads a module, checks its order and pattern counts, then polls every 5 ms, for up to 5 s, until
// it finishes. The elapsed time and the recording are compared with the fixture's computed length
// and the reference RMS.
void PlaySongToEnd(const std::string& name, const std::filesystem::path& file) {
  SCOPED_TRACE(name);
  const TFixtureSet& fx = TFixtureSet::Get();
  TFmodPlayer player;
  TFmodApi& f = player.fmod;
  FMUSIC_MODULE* m = f.FMUSIC_LoadSongEx(file.c_str(), 0, 0, 0, nullptr, 0);
  ASSERT_NE(m, nullptr) << f.FSOUND_GetError();
  EXPECT_EQ(f.FMUSIC_GetNumOrders(m), 2);
  EXPECT_EQ(f.FMUSIC_GetNumPatterns(m), 2);
  // The "mod" fixture's patterns have 64 rows; the others use the fixture's rowsPerOrder.
  EXPECT_EQ(f.FMUSIC_GetPatternLength(m, 1), name == "mod" ? 64 : fx.module.rowsPerOrder);
  // There are only two patterns, so index 5 is out of range and yields -1.
  EXPECT_EQ(f.FMUSIC_GetPatternLength(m, 5), -1);
  auto start = TClock::now();
  ASSERT_TRUE(f.FMUSIC_PlaySong(m));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(f.FMUSIC_IsPlaying(m));
  EXPECT_FALSE(f.FMUSIC_IsFinished(m));
  EXPECT_EQ(f.FMUSIC_GetOrder(m), 0);
  while (!f.FMUSIC_IsFinished(m) && TClock::now() - start < 5s) std::this_thread::sleep_for(5ms);
  double song = fixtures::ModuleSeconds(fx.module);
  EXPECT_NEAR(Ms(start, TClock::now()), song * 1000, 100);
  EXPECT_FALSE(f.FMUSIC_IsPlaying(m));
  EXPECT_TRUE(f.FMUSIC_FreeSong(m));
  TWavCapture out = player.Recording();
  EXPECT_NEAR(out.Seconds(), song, 0.005);
  EXPECT_NEAR(Db(out.Rms(0) / ModuleReferenceRms(file, 0)), 0, 0.5);
}

TEST(FmodPlayback, EveryFixturePlaysToItsEnd) {
  const TFixtureSet& fx = TFixtureSet::Get();
  std::vector<std::function<void()>> cases;
  // Each case is captured by value because the vector is a temporary that is gone once the loop
  // ends.
  for (const TStreamCase& c : std::vector<TStreamCase>{{"wav44", fx.wav44, 2},
                                                       {"wav22", fx.wav22, 1},
                                                       {"mp344", fx.mp344, 2},
                                                       {"mp322", fx.mp322, 1},
                                                       {"ogg44", fx.ogg44, 2},
                                                       {"ogg22", fx.ogg22, 1}})
    cases.push_back([c] { PlayStreamToEnd(c); });
  cases.push_back([&] { PlaySongToEnd("mod", fx.mod); });
  cases.push_back([&] { PlaySongToEnd("xm", fx.xm); });
  cases.push_back([&] { PlaySongToEnd("it", fx.it); });
  // Every case builds its own TFmodPlayer, so the cases can run at the same time.
  RunParallel(cases);
}

TEST(FmodPlayback, VolumesPausesAndOrders) {
  const TFixtureSet& fx = TFixtureSet::Get();
  const double tone = 0.5 / std::sqrt(2.0);
  RunParallel({
      [&] {  // channel volume 64: about -12 dB
        TFmodPlayer p;
        FSOUND_STREAM* s = p.fmod.FSOUND_Stream_Open(fx.wav44.c_str(), kNormal, 0, 0);
        TEndWatch end;
        p.WatchEnd(s, end);
        int ch = p.fmod.FSOUND_Stream_Play(FSOUND_FREE, s);
        // 20·log10(64/255) ≈ -12.0 dB, which is the level checked below.
        ASSERT_TRUE(p.fmod.FSOUND_SetVolume(ch, 64));
        // 256 is above the channel range and is rejected.
        EXPECT_FALSE(p.fmod.FSOUND_SetVolume(ch, 256));
        ASSERT_TRUE(end.Wait(4s));
        TWavCapture out = p.Recording();
        // The first block may start at full volume before the call lands.
        EXPECT_NEAR(Db(out.Rms(0, 4410, out.Frames()) / tone), -12.0, 0.3);
      },
      [&] {  // master volume 128 of 255 turns songs down as well as streams
        TFmodPlayer p;
        // Set before the song is loaded, to show that it still applies to module output.
        p.fmod.FSOUND_SetSFXMasterVolume(128);
        EXPECT_EQ(p.fmod.FSOUND_GetSFXMasterVolume(), 128);
        FMUSIC_MODULE* m = p.fmod.FMUSIC_LoadSongEx(fx.it.c_str(), 0, 0, 0, nullptr, 0);
        // 256 is the song's full volume, so only the SFX master of 128/255 (about -6 dB) should
        // scale the output.
        ASSERT_TRUE(p.fmod.FMUSIC_SetMasterVolume(m, 256));
        p.fmod.FMUSIC_PlaySong(m);
        while (!p.fmod.FMUSIC_IsFinished(m)) std::this_thread::sleep_for(10ms);
        TWavCapture out = p.Recording();
        EXPECT_NEAR(Db(out.Rms(0) / ModuleReferenceRms(fx.it, 0)), Db(128.0 / 255), 0.3);
      },
      [&] {  // song volume 64 of 256, pause and order jump
        TFmodPlayer p;
        FMUSIC_MODULE* m = p.fmod.FMUSIC_LoadSongEx(fx.mod3.c_str(), 0, 0, 0, nullptr, 0);
        ASSERT_NE(m, nullptr);
        // Pausing a song that has not started fails.
        EXPECT_FALSE(p.fmod.FMUSIC_SetPaused(m, 1));  // not playing
        p.fmod.FMUSIC_SetMasterVolume(m, 64);
        p.fmod.FMUSIC_PlaySong(m);
        std::this_thread::sleep_for(200ms);
        // The 300 ms pause should appear as the recording's longest silence, checked within 60 ms.
        ASSERT_TRUE(p.fmod.FMUSIC_SetPaused(m, 1));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(p.fmod.FMUSIC_SetPaused(m, 0));
        // Order 2 is accepted and order 3 is not, so the jump lands on the last order, and the
        // song should end about one order's length later.
        ASSERT_TRUE(p.fmod.FMUSIC_SetOrder(m, 2));
        EXPECT_FALSE(p.fmod.FMUSIC_SetOrder(m, 3));
        auto jump = TClock::now();
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(p.fmod.FMUSIC_GetOrder(m), 2);
        while (!p.fmod.FMUSIC_IsFinished(m) && TClock::now() - jump < 4s)
          std::this_thread::sleep_for(5ms);
        // One order's length is the whole song's length divided by the number of orders.
        double order = fixtures::ModuleSeconds(fx.module) / fx.module.orders;
        EXPECT_NEAR(Ms(jump, TClock::now()), order * 1000, 100);
        TWavCapture out = p.Recording();
        EXPECT_NEAR(out.LongestSilence() / 44100.0, 0.3, 0.06);
        // The first 8820 frames (0.2 s at 44100 Hz) come from before the pause and play at song
        // volume 64/256 = 0.25, which is about -12 dB.
        EXPECT_NEAR(Db(out.Rms(0, 0, 4410 * 2) / ModuleReferenceRms(fx.mod3, 0)), Db(0.25), 0.6);
      },
      [&] {  // pause a stream channel; a stale channel never reaches another stream
        TFmodPlayer p;
        FSOUND_STREAM* a = p.fmod.FSOUND_Stream_Open(fx.wav22.c_str(), kNormal, 0, 0);
        FSOUND_STREAM* b = p.fmod.FSOUND_Stream_Open(fx.ogg22.c_str(), kNormal, 0, 0);
        int first = p.fmod.FSOUND_Stream_Play(FSOUND_FREE, a);
        ASSERT_GE(first, 0);
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(p.fmod.FSOUND_SetPaused(first, 1));
        std::this_thread::sleep_for(100ms);  // what was mixed before the pause is heard
        unsigned at = p.fmod.FSOUND_Stream_GetPosition(a);
        std::this_thread::sleep_for(200ms);
        // While paused, the stream position does not move.
        EXPECT_EQ(p.fmod.FSOUND_Stream_GetPosition(a), at);
        float l = 1, r = 1;
        EXPECT_TRUE(p.fmod.FSOUND_GetCurrentLevels(first, &l, &r));
        // A paused channel reports a level of zero.
        EXPECT_EQ(l, 0.0f);
        ASSERT_TRUE(p.fmod.FSOUND_Stream_Stop(a));
        // Stopping rewinds the stream to position 0.
        EXPECT_EQ(p.fmod.FSOUND_Stream_GetPosition(a), 0u);
        int second = p.fmod.FSOUND_Stream_Play(FSOUND_FREE, b);
        ASSERT_GE(second, 0);
        EXPECT_NE(second, first);
        // The old channel number of a must not reach b's new channel, whether to set volume or to
        // pause.
        EXPECT_FALSE(p.fmod.FSOUND_SetVolume(first, 0));
        EXPECT_FALSE(p.fmod.FSOUND_SetPaused(first, 1));
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(p.fmod.FSOUND_GetCurrentLevels(second, &l, &r));
        EXPECT_GT(l, 0.4f);
        EXPECT_TRUE(p.fmod.FSOUND_Stream_Close(b));
        // Closing b frees its channel.
        EXPECT_FALSE(p.fmod.FSOUND_SetVolume(second, 10));
        EXPECT_TRUE(p.fmod.FSOUND_Stream_Close(a));
      },
      [&] {  // a non-blocking open: -2 until ready, then 0; a damaged file: -3
        TFmodPlayer p;
        FSOUND_STREAM* s = p.fmod.FSOUND_Stream_Open(
            fx.mp344.c_str(), kNormal | FSOUND_NONBLOCKING | FSOUND_MPEGACCURATE, 0, 0);
        ASSERT_NE(s, nullptr);
        int state = p.fmod.FSOUND_Stream_GetOpenState(s);
        while (state == FSOUND_OPENSTATE_OPENING) {
          // While opening, PlayEx must fail, unless the open finished in between, in which case
          // the state already reads 0.
          EXPECT_EQ(p.fmod.FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, 1) < 0 ||
                        p.fmod.FSOUND_Stream_GetOpenState(s) == 0,
                    true);
          std::this_thread::sleep_for(1ms);
          state = p.fmod.FSOUND_Stream_GetOpenState(s);
        }
        EXPECT_EQ(state, FSOUND_OPENSTATE_READY);
        EXPECT_NEAR(p.fmod.FSOUND_Stream_GetLengthMs(s), 1500, 2);
        EXPECT_GE(p.fmod.FSOUND_Stream_PlayEx(FSOUND_FREE, s, nullptr, 1), 0);
        std::string junk = (TWavSinkEnvironment::Folder() / "junk.mp3").string();
        // 5000 bytes of 'x' cannot be parsed as MP3. The non-blocking open still returns a handle,
        // and the failure shows up only in the open state.
        WriteFile(junk, std::string(5000, 'x'));
        FSOUND_STREAM* bad =
            p.fmod.FSOUND_Stream_Open(junk.c_str(), kNormal | FSOUND_NONBLOCKING, 0, 0);
        ASSERT_NE(bad, nullptr);
        while (p.fmod.FSOUND_Stream_GetOpenState(bad) == FSOUND_OPENSTATE_OPENING)
          std::this_thread::sleep_for(1ms);
        EXPECT_EQ(p.fmod.FSOUND_Stream_GetOpenState(bad), FSOUND_OPENSTATE_FAILED);
        EXPECT_EQ(p.fmod.FSOUND_GetError(), FMOD_ERR_FILE_FORMAT);
        EXPECT_LT(p.fmod.FSOUND_Stream_Play(FSOUND_FREE, bad), 0);
        EXPECT_TRUE(p.fmod.FSOUND_Stream_Close(bad));
      },
  });
}

// Driver queries work before FSOUND_Init. Opening a stream before init fails with
// FMOD_ERR_UNINITIALIZED. The SFX master volume set before init survives it, and a second init is
// refused.
TEST(FmodPlayback, SystemCalls) {
  TLibCopy copy("libzova-fmod.so", TWavSinkEnvironment::Folder());
  TFmodApi f(copy);
  EXPECT_FLOAT_EQ(f.FSOUND_GetVersion(), 3.75f);
  ASSERT_EQ(f.FSOUND_GetNumDrivers(), 3);  // no server sinks while the sink is forced
  EXPECT_STREQ(f.FSOUND_GetDriverName(0), "No sound");
  EXPECT_STREQ(f.FSOUND_GetDriverName(1), "Default output");
  EXPECT_STREQ(f.FSOUND_GetDriverName(2), "WAV file");
  EXPECT_EQ(f.FSOUND_GetDriverName(3), nullptr);
  unsigned caps = 99;
  EXPECT_TRUE(f.FSOUND_GetDriverCaps(1, &caps));
  EXPECT_EQ(caps, 0u);
  EXPECT_EQ(f.FSOUND_GetDriver(), 1);
  // There are three drivers, 0 to 2, so index 3 is rejected.
  EXPECT_FALSE(f.FSOUND_SetDriver(3));
  EXPECT_FALSE(f.FSOUND_SetOutput(7));
  EXPECT_FALSE(f.FSOUND_SetMixer(9));
  EXPECT_EQ(f.FSOUND_Stream_Open(TFixtureSet::Get().wav44.c_str(), kNormal, 0, 0), nullptr);
  EXPECT_EQ(f.FSOUND_GetError(), FMOD_ERR_UNINITIALIZED);
  f.FSOUND_SetSFXMasterVolume(200);
  ASSERT_TRUE(f.FSOUND_Init(22050, 2, 0));
  EXPECT_FALSE(f.FSOUND_Init(22050, 2, 0));
  EXPECT_EQ(f.FSOUND_GetSFXMasterVolume(), 200);
  EXPECT_EQ(f.FSOUND_GetDriver(), 1);
  // Two channels only: a third stream finds none.
  FSOUND_STREAM* s[3];
  for (auto& one : s) one = f.FSOUND_Stream_Open(TFixtureSet::Get().wav22.c_str(), kNormal, 0, 0);
  EXPECT_GE(f.FSOUND_Stream_PlayEx(FSOUND_FREE, s[0], nullptr, 1), 0);
  EXPECT_GE(f.FSOUND_Stream_PlayEx(FSOUND_FREE, s[1], nullptr, 1), 0);
  // FSOUND_Init was given two channels, and two paused plays already hold them.
  EXPECT_LT(f.FSOUND_Stream_PlayEx(FSOUND_FREE, s[2], nullptr, 1), 0);
  EXPECT_EQ(f.FSOUND_GetError(), FMOD_ERR_CHANNEL_ALLOC);
  f.FSOUND_Close();
  // FSOUND_Close invalidates every stream that is still open.
  EXPECT_EQ(f.FSOUND_Stream_GetOpenState(s[0]), FSOUND_OPENSTATE_INVALID);
  EXPECT_TRUE(f.FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
  ASSERT_TRUE(f.FSOUND_Init(44100, 128, 0));
  // Choosing the no-sound output makes init pick driver 0.
  EXPECT_EQ(f.FSOUND_GetDriver(), 0);
  f.FSOUND_Close();
}

}  // namespace
}  // namespace zova::test
