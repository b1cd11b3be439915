// Many threads at once on one instance: creating, playing, seeking, reading
// positions and levels, freeing streams from their own end notifications,
// and freeing the instance while streams play. Built under ThreadSanitizer
// too.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Players.h"
#include "fixtures/WavFixture.h"

namespace zova::test {
namespace {

using namespace std::chrono_literals;

// State that every end notification shares: the instance used to free the channel, and two
// counters that are compared with the number of created streams once the threads finish.
struct TShared {
  TBassApi* bass;
  std::atomic<int> ended{0};
  std::atomic<int> freedInCallback{0};
};

// Runs as the end-sync callback and frees the very channel whose end it reports, so each stream is
// freed from inside its own notification. The counters are atomic because streams on different
// threads end at overlapping times.
void FreeOnEnd(HSYNC, uint32_t channel, uint32_t, void* user) {
  auto* shared = static_cast<TShared*>(user);
  ++shared->ended;
  if (shared->bass->BASS_StreamFree(channel)) ++shared->freedInCallback;
}

TEST(Concurrency, ManyThreadsOnOneInstance) {
  TempDir dir;
  ScopedEnv sink("ZOVA_AUDIO_SINK", "null");
  std::string shortWav = (dir / "short.wav").string();
  fixtures::MakeWav(shortWav, {22050, 1, 0.15, 500.0, 0.3});
  TLibCopy copy("libzova-bass.so", dir.path());
  TBassApi bass(copy);
  // Set before BASS_Init so that the update period is already in place when the instance starts.
  ASSERT_TRUE(bass.BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 10));
  ASSERT_TRUE(bass.BASS_Init(0, 44100, 0, nullptr, nullptr));
  TShared shared{&bass};
  std::atomic<bool> stop{false};
  std::atomic<int> created{0};
  std::vector<std::thread> threads;
  // Four creator threads make eight streams each, 32 in all. Odd-numbered threads open with
  // BASS_STREAM_PRESCAN, so both open paths run side by side.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) {
        HSTREAM h =
            bass.BASS_StreamCreateFile(0, shortWav.c_str(), 0, 0, t % 2 ? BASS_STREAM_PRESCAN : 0);
        ASSERT_NE(h, 0u);
        ++created;
        // BASS_SYNC_ONETIME lets each stream reach FreeOnEnd only once, which is what lets ended
        // be compared with created.
        bass.BASS_ChannelSetSync(h, BASS_SYNC_END | BASS_SYNC_ONETIME, 0, FreeOnEnd, &shared);
        bass.BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 0.5f);
        bass.BASS_ChannelPlay(h, 1);
        // Streams with i = 0, 3 and 6 are sought while playing, and those with i = 1 and 5 are
        // paused and resumed without a restart, so seeks and pauses overlap across threads.
        if (i % 3 == 0) bass.BASS_ChannelSetPosition(h, 4410, BASS_POS_BYTE);
        if (i % 4 == 1) {
          bass.BASS_ChannelPause(h);
          bass.BASS_ChannelPlay(h, 0);
        }
        // Thread t waits 10·(t+1) ms, from 10 to 40, which keeps the threads out of step.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (t + 1)));
      }
    });
  }
  // Probes handles 0 to 63, whether they are live, freed or never made. Return values are ignored;
  // only the concurrent access is exercised.
  threads.emplace_back([&] {  // a reader, as the engine's periodic refresh
    while (!stop) {
      for (uint32_t h = 0; h < 64; ++h) {
        bass.BASS_ChannelGetPosition(h, BASS_POS_BYTE);
        bass.BASS_ChannelGetLevel(h);
      }
      bass.BASS_GetVolume();
      std::this_thread::sleep_for(1ms);
    }
  });
  for (int t = 0; t < 4; ++t) threads[t].join();
  // Ends still arrive after the creators have joined, so the test waits up to 5 s for ended to
  // reach created before it stops the reader.
  auto deadline = TClock::now() + 5s;
  while (shared.ended < created && TClock::now() < deadline) std::this_thread::sleep_for(10ms);
  stop = true;
  threads.back().join();
  EXPECT_EQ(shared.ended.load(), created.load());
  EXPECT_EQ(shared.freedInCallback.load(), created.load());

  // Streams still playing when the instance goes: no notification after it.
  for (int i = 0; i < 5; ++i) {
    HSTREAM h = bass.BASS_StreamCreateFile(0, shortWav.c_str(), 0, 0, 0);
    bass.BASS_ChannelSetSync(h, BASS_SYNC_END, 0, FreeOnEnd, &shared);
    bass.BASS_ChannelPlay(h, 1);
  }
  std::this_thread::sleep_for(20ms);
  // Five streams are still playing here, and their syncs are not one-time. The count sampled right
  // after BASS_Free must not change over the next 300 ms.
  EXPECT_TRUE(bass.BASS_Free());
  int after = shared.ended;
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(shared.ended.load(), after);
}

// Three threads open six streams each on an instance set up with four channels. Each thread holds
// at most one channel at a time, so every play should find a free one.
TEST(Concurrency, FmodChannelsFromSeveralThreads) {
  TempDir dir;
  ScopedEnv sink("ZOVA_AUDIO_SINK", "null");
  std::string shortWav = (dir / "short.wav").string();
  fixtures::MakeWav(shortWav, {44100, 2, 0.3, 500.0, 0.3});
  TLibCopy copy("libzova-fmod.so", dir.path());
  TFmodApi f(copy);
  ASSERT_TRUE(f.FSOUND_Init(44100, 4, 0));
  std::vector<std::thread> threads;
  std::atomic<int> refused{0};
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 6; ++i) {
        FSOUND_STREAM* s = f.FSOUND_Stream_Open(shortWav.c_str(), 0x131, 0, 0);
        ASSERT_NE(s, nullptr);
        int ch = f.FSOUND_Stream_Play(FSOUND_FREE, s);
        if (ch < 0) {
          ++refused;
        } else {
          f.FSOUND_SetVolume(ch, 100);
          f.FSOUND_SetPan(ch, 20);
          float l, r;
          f.FSOUND_GetCurrentLevels(ch, &l, &r);
          f.FSOUND_SetPaused(ch, 1);
          f.FSOUND_SetPaused(ch, 0);
        }
        std::this_thread::sleep_for(15ms);
        f.FSOUND_Stream_Close(s);
        if (ch >= 0) {
          // Closing the stream takes its channel with it, so a later call on the old channel
          // number fails.
          EXPECT_FALSE(f.FSOUND_SetVolume(ch, 1));
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused.load(), 0);  // four channels for three threads
  f.FSOUND_Close();
}

}  // namespace
}  // namespace zova::test
