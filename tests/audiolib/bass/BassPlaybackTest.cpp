// libzova-bass.so end to end: private copies loaded with dlopen, the "WAV
// file" device, generated fixtures played to their end, the written files
// checked for length and level, and the timing of end notifications.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Players.h"

namespace zova::test {
namespace {

using namespace std::chrono_literals;

// Registered during static initialization, so gtest runs TWavSinkEnvironment::SetUp before any
// test in this binary and every copy records to WAV; gtest takes ownership of the object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TWavSinkEnvironment);

// One fixture and the values its playback must show.
struct TCase {
  std::string name;
  std::filesystem::path file;
  bool module;
  // Expected length, checked within 3 ms on the channel and within 5 ms in the recording.
  double seconds;
  int channels;  // of the source, after decoding
  // The source's rate as the channel reports it; the recording itself is expected at 44100.
  int rate;
  double rms[2];  // expected level of each output channel
};

std::vector<TCase> Cases() {
  const TFixtureSet& f = TFixtureSet::Get();
  // The RMS of a sine with a peak of 0.5 is 0.5/√2 ≈ 0.354; mono sources are expected at that
  // level on both sides.
  double tone = 0.5 / std::sqrt(2.0);
  // Modules have no fixed tone level, so each side's expectation comes from libopenmpt rendering
  // the same file.
  auto song = [&](const char* name, const std::filesystem::path& file) {
    return TCase{name,
                 file,
                 true,
                 fixtures::ModuleSeconds(f.module),
                 2,
                 44100,
                 {ModuleReferenceRms(file, 0), ModuleReferenceRms(file, 1)}};
  };
  return {{"wav44", f.wav44, false, 1.5, 2, 44100, {tone, tone}},
          {"wav22", f.wav22, false, 1.5, 1, 22050, {tone, tone}},
          {"mp344", f.mp344, false, 1.5, 2, 44100, {tone, tone}},
          {"mp322", f.mp322, false, 1.5, 1, 22050, {tone, tone}},
          {"ogg44", f.ogg44, false, 1.5, 2, 44100, {tone, tone}},
          {"ogg22", f.ogg22, false, 1.5, 1, 22050, {tone, tone}},
          song("mod", f.mod),
          song("xm", f.xm),
          song("it", f.it)};
}

void PlayToEnd(const TCase& c) {
  SCOPED_TRACE(c.name);
  TBassPlayer player;
  TBassApi& b = player.bass;
  // Modules and streams load through different calls; both ask for a prescan so that the length
  // checked below is exact.
  uint32_t h =
      c.module ? b.BASS_MusicLoad(0, c.file.c_str(), 0, 0,
                                  BASS_MUSIC_POSRESET | BASS_MUSIC_STOPBACK | BASS_MUSIC_PRESCAN, 0)
               : player.Open(c.file, BASS_STREAM_PRESCAN);
  ASSERT_NE(h, 0u) << b.BASS_ErrorGetCode();
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(b.BASS_ChannelGetInfo(h, &info));
  EXPECT_EQ(info.chans, static_cast<uint32_t>(c.channels));
  EXPECT_EQ(info.freq, static_cast<uint32_t>(c.rate));
  EXPECT_EQ(info.origres, 16u);
  // E.g. wav22, mono: 22050 × 1 × 2 = 44100 bytes per second, so 1.5 s is 66150 bytes.
  const uint64_t bytesPerSecond = static_cast<uint64_t>(c.rate) * c.channels * 2;
  uint64_t length = b.BASS_ChannelGetLength(h, BASS_POS_BYTE);
  // Converting bytes to seconds by hand and through the library must both agree with the fixture
  // within 3 ms.
  EXPECT_NEAR(static_cast<double>(length) / bytesPerSecond, c.seconds, 0.003);
  EXPECT_NEAR(b.BASS_ChannelBytes2Seconds(h, length), c.seconds, 0.003);
  if (c.module) {
    // The shared module spec has two orders, unlike mod3.
    EXPECT_EQ(b.BASS_ChannelGetLength(h, BASS_POS_MUSIC_ORDER), 2u);
  }

  TEndWatch end;
  ASSERT_NE(player.WatchEnd(h, end), 0u);
  auto start = TClock::now();
  ASSERT_TRUE(b.BASS_ChannelPlay(h, 1));
  // Sleeping until a fixed point after start lands the check 500 ms after play, however long the
  // play call took.
  std::this_thread::sleep_until(start + 500ms);
  double heard = static_cast<double>(b.BASS_ChannelGetPosition(h, BASS_POS_BYTE)) / bytesPerSecond;
  double elapsed = Ms(start, TClock::now()) / 1000;
  // The position must follow wall-clock time within 80 ms.
  EXPECT_NEAR(heard, elapsed, 0.08);
  uint32_t level = b.BASS_ChannelGetLevel(h);
  // The peak of the last 20 ms: the source's peak (0.5 for the tones), or
  // at least its RMS.
  EXPECT_GT((level & 0xFFFF) / 32768.0, c.rms[0]);
  // The low 16 bits of the level hold the left peak, the high 16 bits the right one.
  EXPECT_GT((level >> 16) / 32768.0, c.rms[1]);
  // A tone may peak slightly above 0.5, bounded by 0.55; module output must stay under 0.5.
  EXPECT_LT((level & 0xFFFF) / 32768.0, c.module ? 0.5 : 0.55);
  EXPECT_EQ(b.BASS_ChannelIsActive(h), static_cast<uint32_t>(BASS_ACTIVE_PLAYING));

  // Waits for the length plus 3 s, e.g. 4500 ms for a 1.5 s tone.
  ASSERT_TRUE(end.Wait(std::chrono::milliseconds(static_cast<int>(c.seconds * 1000) + 3000)));
  EXPECT_NEAR(Ms(start, end.When()), c.seconds * 1000, 100);
  // The extra 150 ms gives any duplicate end notification time to show up in Count.
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(end.Count(), 1);
  EXPECT_EQ(b.BASS_ChannelIsActive(h), static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
  EXPECT_EQ(b.BASS_ChannelGetLevel(h), 0u);
  // After the end the position rests exactly on the length read before playing.
  EXPECT_EQ(b.BASS_ChannelGetPosition(h, BASS_POS_BYTE), length);
  EXPECT_TRUE(c.module ? b.BASS_MusicFree(h) : b.BASS_StreamFree(h));

  TWavCapture out = player.Recording();
  EXPECT_EQ(out.rate, 44100);
  EXPECT_NEAR(out.Seconds(), c.seconds, 0.005);
  for (int ch = 0; ch < 2; ++ch)
    EXPECT_NEAR(Db(out.Rms(ch) / c.rms[ch]), 0.0, 0.5) << "channel " << ch;
}

// Every case gets its own player and library copy, so all nine play at once on separate threads
// without sharing a device.
TEST(BassPlayback, EveryFixturePlaysToItsEnd) {
  std::vector<std::function<void()>> cases;
  // Each TCase is captured by value because Cases() returns a temporary vector.
  for (const TCase& c : Cases()) cases.push_back([c] { PlayToEnd(c); });
  RunParallel(cases);
}

TEST(BassPlayback, VolumePanPauseSeekAndMasterVolume) {
  const TFixtureSet& f = TFixtureSet::Get();
  const double tone = 0.5 / std::sqrt(2.0);
  RunParallel({
      [&] {  // channel volume 64 of 255: about -12 dB
        TBassPlayer p;
        HSTREAM h = p.Open(f.wav44);
        // 64/255 ≈ 0.251, and 20·log10(0.251) ≈ -12.0 dB, the expectation below.
        ASSERT_TRUE(p.bass.BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 64.0f / 255));
        float v = 0;
        EXPECT_TRUE(p.bass.BASS_ChannelGetAttribute(h, BASS_ATTRIB_VOL, &v));
        EXPECT_FLOAT_EQ(v, 64.0f / 255);
        TEndWatch end;
        p.WatchEnd(h, end);
        p.bass.BASS_ChannelPlay(h, 1);
        ASSERT_TRUE(end.Wait(4s));
        TWavCapture out = p.Recording();
        EXPECT_NEAR(Db(out.Rms(0) / tone), -12.0, 0.3);
        EXPECT_NEAR(Db(out.Rms(1) / tone), -12.0, 0.3);
      },
      [&] {  // fully left, then fully right
        TBassPlayer p;
        // Two streams of the mono file, one panned to each side and played one after the other, so
        // each half of the recording holds a single side.
        HSTREAM left = p.Open(f.wav22), right = p.Open(f.wav22);
        p.bass.BASS_ChannelSetAttribute(left, BASS_ATTRIB_PAN, -1.0f);
        p.bass.BASS_ChannelSetAttribute(right, BASS_ATTRIB_PAN, 1.0f);
        // 1.5 lies outside -1..1 and must be refused with ILLPARAM, leaving the earlier pan of 1.0
        // in place.
        EXPECT_FALSE(p.bass.BASS_ChannelSetAttribute(right, BASS_ATTRIB_PAN, 1.5f));
        EXPECT_EQ(p.bass.BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
        TEndWatch first, second;
        p.WatchEnd(left, first);
        p.WatchEnd(right, second);
        p.bass.BASS_ChannelPlay(left, 1);
        ASSERT_TRUE(first.Wait(4s));
        p.bass.BASS_ChannelPlay(right, 1);
        ASSERT_TRUE(second.Wait(4s));
        TWavCapture out = p.Recording();
        // Both streams last 1.5 s, so the middle of the 3 s recording separates them.
        int64_t half = out.Frames() / 2;
        EXPECT_NEAR(Db(out.Rms(0, 0, half) / tone), 0.0, 0.5);
        EXPECT_LT(out.Rms(1, 0, half), 0.001);
        EXPECT_LT(out.Rms(0, half, out.Frames()), 0.001);
        EXPECT_NEAR(Db(out.Rms(1, half, out.Frames()) / tone), 0.0, 0.5);
      },
      [&] {  // pause for half a second: the gap shows, the position waits
        TBassPlayer p;
        HSTREAM h = p.Open(f.wav44);
        TEndWatch end;
        p.WatchEnd(h, end);
        p.bass.BASS_ChannelPlay(h, 1);
        std::this_thread::sleep_for(400ms);
        ASSERT_TRUE(p.bass.BASS_ChannelPause(h));
        EXPECT_EQ(p.bass.BASS_ChannelIsActive(h), static_cast<uint32_t>(BASS_ACTIVE_PAUSED));
        std::this_thread::sleep_for(100ms);
        uint64_t paused = p.bass.BASS_ChannelGetPosition(h, BASS_POS_BYTE);
        EXPECT_EQ(p.bass.BASS_ChannelGetLevel(h), 0u);
        std::this_thread::sleep_for(400ms);
        EXPECT_EQ(p.bass.BASS_ChannelGetPosition(h, BASS_POS_BYTE), paused);
        // A channel that is already paused cannot be paused again.
        EXPECT_FALSE(p.bass.BASS_ChannelPause(h));
        auto resumed = TClock::now();
        // A restart argument of 0 resumes from the paused position instead of the start.
        ASSERT_TRUE(p.bass.BASS_ChannelPlay(h, 0));
        ASSERT_TRUE(end.Wait(4s));
        // 16-bit stereo at 44100 Hz is 44100 × 4 bytes per second; e.g. a pause at 0.4 s leaves
        // 1.1 s.
        double left = 1.5 - static_cast<double>(paused) / (44100 * 4);
        EXPECT_NEAR(Ms(resumed, end.When()), left * 1000, 100);
        TWavCapture out = p.Recording();
        int64_t gapStart = 0;
        // The pause shows as the longest run of frames with |sample| ≤ 8: about 0.5 s (100 + 400
        // ms of sleeping), starting near 0.4 s.
        int64_t gap = out.LongestSilence(8, &gapStart);
        EXPECT_NEAR(gap / 44100.0, 0.5, 0.06);
        EXPECT_NEAR(gapStart / 44100.0, 0.4, 0.06);
        // The recording minus the gap is the tone itself, 1.5 s.
        EXPECT_NEAR(out.Seconds() - gap / 44100.0, 1.5, 0.005);
      },
      [&] {  // seek to the middle before playing, and again while playing
        TBassPlayer p;
        HSTREAM h = p.Open(f.wavLong);
        uint64_t length = p.bass.BASS_ChannelGetLength(h, BASS_POS_BYTE);
        // 2 s × 44100 × 4 bytes = 352800.
        ASSERT_EQ(length, 2u * 44100 * 4);
        // The length is one past the last byte, so seeking there is refused with POSITION.
        EXPECT_FALSE(p.bass.BASS_ChannelSetPosition(h, length, BASS_POS_BYTE));
        EXPECT_EQ(p.bass.BASS_ErrorGetCode(), BASS_ERROR_POSITION);
        // From the middle, 1 s is left, which the end time and recording length below check.
        ASSERT_TRUE(p.bass.BASS_ChannelSetPosition(h, length / 2, BASS_POS_BYTE));
        EXPECT_EQ(p.bass.BASS_ChannelGetPosition(h, BASS_POS_BYTE), length / 2);
        TEndWatch end;
        p.WatchEnd(h, end);
        auto start = TClock::now();
        p.bass.BASS_ChannelPlay(h, 0);
        ASSERT_TRUE(end.Wait(4s));
        EXPECT_NEAR(Ms(start, end.When()), 1000, 100);
        TWavCapture out = p.Recording();
        EXPECT_NEAR(out.Seconds(), 1.0, 0.005);
      },
      [&] {  // master volume 0.5: -6 dB on everything
        TBassPlayer p;
        ASSERT_TRUE(p.bass.BASS_SetVolume(0.5f));
        EXPECT_FLOAT_EQ(p.bass.BASS_GetVolume(), 0.5f);
        // 1.5 is above the 0..1 range and refused, and the 0.5 set before stays.
        EXPECT_FALSE(p.bass.BASS_SetVolume(1.5f));
        HSTREAM h = p.Open(f.ogg44);
        TEndWatch end;
        p.WatchEnd(h, end);
        p.bass.BASS_ChannelPlay(h, 1);
        ASSERT_TRUE(end.Wait(4s));
        TWavCapture out = p.Recording();
        // Db(0.5) ≈ -6.02 dB.
        EXPECT_NEAR(Db(out.Rms(0) / tone), Db(0.5), 0.5);
      },
      [&] {  // module order jump: the song ends one order after the jump
        TBassPlayer p;
        HMUSIC m = p.bass.BASS_MusicLoad(0, f.mod3.c_str(), 0, 0,
                                         BASS_MUSIC_POSRESET | BASS_MUSIC_STOPBACK, 0);
        ASSERT_NE(m, 0u);
        // Three orders make the valid positions 0..2, so order 3 is refused.
        EXPECT_EQ(p.bass.BASS_ChannelGetLength(m, BASS_POS_MUSIC_ORDER), 3u);
        EXPECT_FALSE(p.bass.BASS_ChannelSetPosition(m, 3, BASS_POS_MUSIC_ORDER));
        TEndWatch end;
        p.WatchEnd(m, end);
        p.bass.BASS_ChannelPlay(m, 1);
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(p.bass.BASS_ChannelGetPosition(m, BASS_POS_MUSIC_ORDER), 0u);
        auto jump = TClock::now();
        ASSERT_TRUE(p.bass.BASS_ChannelSetPosition(m, 2, BASS_POS_MUSIC_ORDER));
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(p.bass.BASS_ChannelGetPosition(m, BASS_POS_MUSIC_ORDER), 2u);
        ASSERT_TRUE(end.Wait(5s));
        // One order's duration, taken from the two-order spec that mod3 was copied from.
        double order = fixtures::ModuleSeconds(f.module) / f.module.orders;
        EXPECT_NEAR(Ms(jump, end.When()), order * 1000, 100);
        TWavCapture out = p.Recording();
        // The recording holds the 200 ms played before the jump plus one order.
        EXPECT_NEAR(out.Seconds(), 0.2 + order, 0.06);
      },
      [&] {  // tempo: 250 BPM plays the song in half the time
        TBassPlayer p;
        HMUSIC m = p.bass.BASS_MusicLoad(0, f.xm.c_str(), 0, 0, 0, 0);
        ASSERT_NE(m, 0u);
        float bpm = 0;
        ASSERT_TRUE(p.bass.BASS_ChannelGetAttribute(m, BASS_ATTRIB_MUSIC_BPM, &bpm));
        // The BPM attribute is scaled by 1/255 here: a value of 125/255 reads back as 125 after ×
        // 255.
        EXPECT_NEAR(bpm * 255, 125, 0.01);
        // Doubling 125 to 250 BPM halves the song, so the end is expected at ModuleSeconds × 500
        // ms.
        ASSERT_TRUE(p.bass.BASS_ChannelSetAttribute(m, BASS_ATTRIB_MUSIC_BPM, 250.0f / 255));
        TEndWatch end;
        p.WatchEnd(m, end);
        auto start = TClock::now();
        p.bass.BASS_ChannelPlay(m, 1);
        ASSERT_TRUE(end.Wait(4s));
        EXPECT_NEAR(Ms(start, end.When()), fixtures::ModuleSeconds(f.module) * 500, 100);
      },
  });
}

TEST(BassPlayback, TwoCopiesPlayAtOnceIndependently) {
  const TFixtureSet& f = TFixtureSet::Get();
  TBassPlayer loud, quiet;
  // Distinct files are what make two separate instances.
  ASSERT_NE(loud.copy.Path(), quiet.copy.Path());
  ASSERT_TRUE(quiet.bass.BASS_SetVolume(0.25f));
  EXPECT_FLOAT_EQ(loud.bass.BASS_GetVolume(), 1.0f);
  HSTREAM a = loud.Open(f.mp344), b = quiet.Open(f.mp344);
  ASSERT_TRUE(a && b);
  // A handle of one instance means nothing to the other.
  if (a != b) {
    EXPECT_FALSE(quiet.bass.BASS_ChannelPlay(a, 1));
    EXPECT_EQ(quiet.bass.BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  }
  TEndWatch endA, endB;
  loud.WatchEnd(a, endA);
  quiet.WatchEnd(b, endB);
  loud.bass.BASS_ChannelPlay(a, 1);
  quiet.bass.BASS_ChannelPlay(b, 1);
  ASSERT_TRUE(endA.Wait(4s));
  ASSERT_TRUE(endB.Wait(4s));
  // Each Recording frees only its own instance.
  TWavCapture first = loud.Recording(), second = quiet.Recording();
  EXPECT_NEAR(first.Seconds(), 1.5, 0.005);
  EXPECT_NEAR(second.Seconds(), 1.5, 0.005);
  // A volume of 0.25 is about -12.04 dB between the two recordings.
  EXPECT_NEAR(Db(second.Rms(0) / first.Rms(0)), Db(0.25), 0.3);
}

TEST(BassPlayback, EndNotificationsAreSafeAroundFree) {
  const TFixtureSet& f = TFixtureSet::Get();
  TBassPlayer p;
  // A notification that frees its own stream, a one-time notification, and a
  // removed one.
  struct TSelfFree {
    TBassApi* bass;
    TEndWatch watch;
    bool freed = false;
  } self{&p.bass, {}, false};
  HSTREAM h = p.Open(f.wav22);
  // A lambda without captures converts to the sync function pointer type; its state travels
  // through the user pointer.
  p.bass.BASS_ChannelSetSync(
      h, BASS_SYNC_END, 0,
      [](HSYNC, uint32_t channel, uint32_t, void* user) {
        auto* s = static_cast<TSelfFree*>(user);
        s->freed = s->bass->BASS_StreamFree(channel) != 0;
        s->watch.Hit();
      },
      &self);
  TEndWatch removed;
  HSYNC sync = p.WatchEnd(h, removed);
  // A sync is removed once; removing the same handle again fails.
  ASSERT_TRUE(p.bass.BASS_ChannelRemoveSync(h, sync));
  EXPECT_FALSE(p.bass.BASS_ChannelRemoveSync(h, sync));
  p.bass.BASS_ChannelPlay(h, 1);
  ASSERT_TRUE(self.watch.Wait(4s));
  // The extra 100 ms lets any notification from the removed sync show up in its count.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(self.freed);
  EXPECT_EQ(removed.Count(), 0);
  // The stream freed itself inside its own notification, so its handle is no longer valid.
  EXPECT_FALSE(p.bass.BASS_ChannelPlay(h, 1));
  EXPECT_EQ(p.bass.BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

  // Freed just before its end: the notification never comes.
  HSTREAM g = p.Open(f.wav22);
  TEndWatch late;
  p.WatchEnd(g, late);
  // 2 × 2205 bytes is 2205 mono 16-bit frames, 0.1 s at 22050 Hz before the end.
  p.bass.BASS_ChannelSetPosition(g, p.bass.BASS_ChannelGetLength(g, BASS_POS_BYTE) - 2 * 2205,
                                 BASS_POS_BYTE);
  p.bass.BASS_ChannelPlay(g, 0);
  // Freed 80 ms into the last 100 ms.
  std::this_thread::sleep_for(80ms);
  EXPECT_TRUE(p.bass.BASS_StreamFree(g));
  std::this_thread::sleep_for(300ms);
  // The check accepts zero or one end notification, but not more.
  EXPECT_LE(late.Count(), 1);
}

// On "No sound" nothing is heard, so the mixer works ahead of the clock; what
// the calls show must still follow the clock: positions, levels, pauses,
// seeks and ends, for a file and an MP3 (whose decoder goes back to what was
// heard when a change takes back what was mixed ahead).
TEST(BassPlayback, NoSoundFollowsTheClockWhileMixingAhead) {
  const TFixtureSet& f = TFixtureSet::Get();
  // The null sink applies while this ScopedEnv lives, so the copy below opens no WAV file.
  ScopedEnv sink("ZOVA_AUDIO_SINK", "null");
  TLibCopy copy("libzova-bass.so", TWavSinkEnvironment::Folder());
  TBassApi b(copy);
  // Device 0 is "No sound".
  ASSERT_TRUE(b.BASS_Init(0, 44100, BASS_DEVICE_LATENCY, nullptr, nullptr));
  auto play = [&](const std::filesystem::path& file, double seconds) {
    SCOPED_TRACE(file.filename().string());
    HSTREAM h = b.BASS_StreamCreateFile(0, file.c_str(), 0, 0, BASS_STREAM_PRESCAN);
    ASSERT_NE(h, 0u);
    // 44100 × 4 = 176400 bytes per second, valid for both files since both are 44.1 kHz stereo.
    const double perSecond = 44100.0 * 4;
    auto heard = [&] { return b.BASS_ChannelGetPosition(h, BASS_POS_BYTE) / perSecond; };
    TEndWatch end;
    b.BASS_ChannelSetSync(
        h, BASS_SYNC_END, 0,
        [](HSYNC, uint32_t, uint32_t, void* user) { static_cast<TEndWatch*>(user)->Hit(); }, &end);
    auto start = TClock::now();
    ASSERT_TRUE(b.BASS_ChannelPlay(h, 1));
    std::this_thread::sleep_for(450ms);
    EXPECT_NEAR(heard(), Ms(start, TClock::now()) / 1000, 0.08);
    // The tone peaks at 0.5, so more than 0.3 shows audio is being mixed.
    EXPECT_GT((b.BASS_ChannelGetLevel(h) & 0xFFFF) / 32768.0, 0.3);
    // A new volume shows in the level at once.
    ASSERT_TRUE(b.BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 0.25f));
    // A volume of 0.25 brings a 0.5 peak down to 0.125, under 0.2, without waiting for audio
    // already mixed ahead.
    EXPECT_LT((b.BASS_ChannelGetLevel(h) & 0xFFFF) / 32768.0, 0.2);
    ASSERT_TRUE(b.BASS_ChannelPause(h));
    double paused = heard();
    std::this_thread::sleep_for(300ms);
    // Exact equality: no time passes on the position while paused.
    EXPECT_EQ(heard(), paused);
    ASSERT_TRUE(b.BASS_ChannelPlay(h, 0));
    std::this_thread::sleep_for(250ms);
    // 250 ms of play after resuming.
    EXPECT_NEAR(heard(), paused + 0.25, 0.08);
    // A seek while playing is heard at once, and the end comes after the rest.
    ASSERT_TRUE(
        b.BASS_ChannelSetPosition(h, static_cast<uint64_t>(0.2 * 44100) * 4, BASS_POS_BYTE));
    auto sought = TClock::now();
    EXPECT_NEAR(heard(), 0.2, 0.03);
    EXPECT_EQ(end.Count(), 0);
    ASSERT_TRUE(end.Wait(4s));
    // The end follows after the remaining length minus 0.2 s: 1800 ms for the long WAV, 1300 ms
    // for the MP3.
    EXPECT_NEAR(Ms(sought, end.When()), (seconds - 0.2) * 1000, 100);
    // At the end the position equals the full length within 1 ms.
    EXPECT_NEAR(heard(), seconds, 0.001);
    EXPECT_EQ(b.BASS_ChannelIsActive(h), static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
    EXPECT_TRUE(b.BASS_StreamFree(h));
  };
  play(f.wavLong, 2.0);
  play(f.mp344, 1.5);
  // A stream started while another plays starts at once.
  HSTREAM first = b.BASS_StreamCreateFile(0, f.wavLong.c_str(), 0, 0, 0);
  HSTREAM second = b.BASS_StreamCreateFile(0, f.mp344.c_str(), 0, 0, 0);
  ASSERT_TRUE(first && second);
  TEndWatch end;
  b.BASS_ChannelSetSync(
      second, BASS_SYNC_END, 0,
      [](HSYNC, uint32_t, uint32_t, void* user) { static_cast<TEndWatch*>(user)->Hit(); }, &end);
  ASSERT_TRUE(b.BASS_ChannelPlay(first, 1));
  std::this_thread::sleep_for(700ms);
  auto start = TClock::now();
  ASSERT_TRUE(b.BASS_ChannelPlay(second, 1));
  std::this_thread::sleep_for(100ms);
  // The second stream starts from 0 and not behind the first's mixed-ahead audio: after 100 ms it
  // is near 0.1 s.
  EXPECT_NEAR(b.BASS_ChannelGetPosition(second, BASS_POS_BYTE) / (44100.0 * 4), 0.1, 0.06);
  ASSERT_TRUE(end.Wait(4s));
  // The MP3 lasts 1.5 s, so its end comes 1500 ms after its own start.
  EXPECT_NEAR(Ms(start, end.When()), 1500, 100);
  b.BASS_Free();
}

TEST(BassPlayback, LibraryAndDeviceCalls) {
  TLibCopy copy("libzova-bass.so", TWavSinkEnvironment::Folder());
  TBassApi b(copy);
  // Only the upper 16 bits of the version are compared.
  EXPECT_EQ(b.BASS_GetVersion() >> 16, 0x0204u);
  // Before Init the current device reads as all ones, and the error code is INIT.
  EXPECT_EQ(b.BASS_GetDevice(), 0xFFFFFFFFu);
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_INIT);
  // Before Init the volume reads as negative.
  EXPECT_LT(b.BASS_GetVolume(), 0.0f);
  EXPECT_FALSE(b.BASS_SetDevice(1));
  EXPECT_EQ(b.BASS_StreamCreateFile(0, TFixtureSet::Get().wav44.c_str(), 0, 0, 0), 0u);
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_INIT);
  std::vector<std::string> names;
  BASS_DEVICEINFO info{};
  for (uint32_t i = 0; b.BASS_GetDeviceInfo(i, &info); ++i) {
    names.push_back(info.name);
    EXPECT_TRUE(info.flags & BASS_DEVICE_ENABLED);
  }
  ASSERT_EQ(names.size(), 3u);  // no server sinks listed while the sink is forced
  EXPECT_EQ(names[0], "No sound");
  EXPECT_EQ(names[1], "Default output");
  EXPECT_EQ(names[2], "WAV file");
  // The enumeration loop stops on the failing call for index 3, which leaves DEVICE as the error.
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  // 7 is past the three listed devices.
  EXPECT_FALSE(b.BASS_Init(7, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  // -1 picks the default device, which is index 1.
  ASSERT_TRUE(b.BASS_Init(-1, 22050, BASS_DEVICE_LATENCY, nullptr, nullptr));
  EXPECT_EQ(b.BASS_GetDevice(), 1u);
  EXPECT_TRUE(b.BASS_SetDevice(1));
  // Initializing a device that is already initialized fails with ALREADY.
  EXPECT_FALSE(b.BASS_Init(-1, 22050, 0, nullptr, nullptr));
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  ASSERT_TRUE(b.BASS_GetDeviceInfo(1, &info));
  EXPECT_TRUE(info.flags & BASS_DEVICE_INIT);
  EXPECT_TRUE(b.BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 1234));
  EXPECT_EQ(b.BASS_GetConfig(BASS_CONFIG_NET_TIMEOUT), 1234u);
  // 999 is not a config option this copy accepts.
  EXPECT_FALSE(b.BASS_SetConfig(999, 1));
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
  EXPECT_TRUE(b.BASS_Stop());
  EXPECT_TRUE(b.BASS_Free());
  // A second Free fails with INIT, as it would before any Init.
  EXPECT_FALSE(b.BASS_Free());
  EXPECT_EQ(b.BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

}  // namespace
}  // namespace zova::test
