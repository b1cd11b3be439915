// The threaded timer: ticks from a worker thread run on the thread of the
// Qt event loop, one at a time.
#include "render/ThreadedTimer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zova {
namespace {

// Runs the event loop until `done` holds or `timeoutMs` passed.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  poll.start(1);
  loop.exec();
  return done();
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

TEST(ThreadedTimer, StartsSuspendedAndIntervalZeroKeepsItSo) {
  TThreadedTimer timer;
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  EXPECT_EQ(timer.Priority(), TThreadedTimer::tpNormal);
  int ticks = 0;
  timer.SetOnTimer([&](TThreadedTimer&) { ++ticks; });

  timer.SetInterval(0);  // enabled, interval 0: no worker runs
  RunFor(60);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(timer.EllapsedTime(), 0);

  timer.SetInterval(2);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }, 5000));
  timer.SetInterval(0);  // suspended again
  RunFor(20);
  const int seen = ticks;
  RunFor(60);
  EXPECT_EQ(ticks, seen);

  timer.SetEnabled(false);
  timer.SetInterval(3);  // disabled: still suspended
  RunFor(60);
  EXPECT_EQ(ticks, seen);
  timer.SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return ticks >= seen + 3; }, 5000));
}

TEST(ThreadedTimer, EllapsedTimeCountsIntervalsNotTheClock) {
  TThreadedTimer timer;
  std::vector<int64_t> seen;
  timer.SetOnTimer([&](TThreadedTimer& t) {
    seen.push_back(t.EllapsedTime());
    // A busy user-interface thread delays ticks; the count stays nominal.
    std::this_thread::sleep_for(std::chrono::milliseconds(seen.size() == 2 ? 40 : 1));
  });
  const auto start = std::chrono::steady_clock::now();
  timer.SetInterval(7);
  ASSERT_TRUE(RunUntil([&] { return seen.size() >= 6; }, 5000));
  timer.SetEnabled(false);
  const auto wall = std::chrono::steady_clock::now() - start;
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(seen[i], int64_t(7 * i)) << i;
  // Six intervals of 7 ms plus a 40 ms tick took longer than 6 * 7 ms.
  EXPECT_GT(wall, std::chrono::milliseconds(6 * 7 + 40));
  RunFor(20);
  EXPECT_EQ(timer.EllapsedTime(), int64_t(7 * seen.size()));
  EXPECT_EQ(timer.TickCount(), seen.size());
}

TEST(ThreadedTimer, TicksNeverOverlapEvenAcrossANestedEventLoop) {
  TThreadedTimer timer;
  int depth = 0, deepest = 0, ticks = 0, ticksDuringNestedLoop = -1;
  timer.SetOnTimer([&](TThreadedTimer&) {
    ++depth;
    deepest = std::max(deepest, depth);
    ++ticks;
    if (ticks == 2) {
      // What a message box does: a modal loop inside the tick.
      const int before = ticks;
      RunFor(120);
      ticksDuringNestedLoop = ticks - before;
    }
    --depth;
  });
  timer.SetInterval(1);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 5; }, 5000));
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(ticksDuringNestedLoop, 0);
}

TEST(ThreadedTimer, PriorityChangesKeepItTicking) {
  TThreadedTimer timer;
  int ticks = 0;
  timer.SetOnTimer([&](TThreadedTimer&) { ++ticks; });
  timer.SetInterval(2);
  for (auto p : {TThreadedTimer::tpLowest, TThreadedTimer::tpTimeCritical, TThreadedTimer::tpIdle,
                 TThreadedTimer::tpNormal}) {
    timer.SetPriority(p);
    EXPECT_EQ(timer.Priority(), p);
    const int before = ticks;
    ASSERT_TRUE(RunUntil([&] { return ticks >= before + 2; }, 5000));
  }
}

TEST(ThreadedTimer, DozesUntilWokenFromAnyThread) {
  TThreadedTimer timer;
  int ticks = 0;
  bool doze = true, wakeInside = false;
  timer.SetOnTimer([&](TThreadedTimer& t) {
    const uint64_t serial = t.WakeSerial();
    ++ticks;
    if (wakeInside) t.Wake();  // work arrives while the tick runs
    if (doze) t.Doze(serial);
  });
  timer.Doze(timer.WakeSerial());  // outside a tick: nothing
  EXPECT_FALSE(timer.Dozing());
  timer.SetInterval(2);
  ASSERT_TRUE(RunUntil([&] { return timer.Dozing(); }, 5000));
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer.EllapsedTime(), 2);
  RunFor(60);  // no tick, and no interval waited
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer.EllapsedTime(), 2);

  // A wake from another thread: the next tick comes an interval later.
  std::thread([&] { timer.Wake(); }).join();
  EXPECT_FALSE(timer.Dozing());
  ASSERT_TRUE(RunUntil([&] { return ticks == 2 && timer.Dozing(); }, 5000));
  EXPECT_EQ(timer.EllapsedTime(), 4);

  // Work that arrived during the tick is never slept on.
  std::thread([&] { timer.Wake(); }).join();
  wakeInside = true;
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }, 5000));
  wakeInside = false;
  ASSERT_TRUE(RunUntil([&] { return ticks >= 4 && timer.Dozing(); }, 5000));

  // Suspending and resuming ends a doze too; without Doze it ticks on.
  doze = false;
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Dozing());
  timer.SetEnabled(true);
  const int seen = ticks;
  ASSERT_TRUE(RunUntil([&] { return ticks >= seen + 3; }, 5000));
  EXPECT_FALSE(timer.Dozing());
}

// The race that matters: work handed over by another thread just as a tick
// decides to doze. The handler looks at the work after taking the serial, as
// the player's does, and takes a while; the other thread hands the next piece
// over as soon as it sees the last one taken, so that most pieces arrive
// inside a tick. A wake-up lost there would leave a piece unhandled with the
// timer asleep. Every interval counted is one a tick ended.
TEST(ThreadedTimer, NoWorkHandedOverWhileItDozesIsSleptOn) {
  TThreadedTimer timer;
  std::atomic<int> posted{0}, handled{0};
  timer.SetOnTimer([&](TThreadedTimer& t) {
    const uint64_t serial = t.WakeSerial();
    handled = posted.load();
    const auto busy = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < busy) {
    }
    t.Doze(serial);
  });
  timer.SetInterval(1);
  constexpr int kPosts = 200;
  std::atomic<bool> lost{false};
  std::thread poster([&] {
    for (int i = 1; i <= kPosts && !lost; ++i) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (handled < i - 1 && !(lost = std::chrono::steady_clock::now() > deadline))
        std::this_thread::yield();
      posted = i;
      timer.Wake();
    }
  });
  const bool done = RunUntil([&] { return lost || (handled == kPosts && timer.Dozing()); }, 20000);
  poster.join();
  ASSERT_TRUE(done && !lost) << handled << " of " << kPosts << " handled";
  EXPECT_EQ(timer.EllapsedTime(), static_cast<int64_t>(timer.TickCount()));
  EXPECT_LE(timer.TickCount(), uint64_t{kPosts} + 1);  // the first, then one at most per wake
}

TEST(ThreadedTimer, ShutsDownCleanlyInEveryState) {
  // Sleeping through a long interval.
  {
    TThreadedTimer timer;
    timer.SetInterval(60000);
    RunFor(10);
  }
  // A tick handed over that the user-interface thread has not run yet: the
  // worker waits for it, destruction must not.
  {
    TThreadedTimer timer;
    int ticks = 0;
    timer.SetOnTimer([&](TThreadedTimer&) { ++ticks; });
    timer.SetInterval(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks, 0);
  }
  // Destroyed inside its own tick.
  {
    auto timer = std::make_unique<TThreadedTimer>();
    int ticks = 0;
    timer->SetOnTimer([&](TThreadedTimer&) {
      ++ticks;
      timer.reset();
    });
    timer->SetInterval(1);
    ASSERT_TRUE(RunUntil([&] { return timer == nullptr; }, 5000));
    RunFor(20);
    EXPECT_EQ(ticks, 1);
  }
  // Disabled inside a tick: no further tick.
  {
    TThreadedTimer timer;
    int ticks = 0;
    timer.SetOnTimer([&](TThreadedTimer& t) {
      ++ticks;
      t.SetEnabled(false);
    });
    timer.SetInterval(1);
    ASSERT_TRUE(RunUntil([&] { return ticks == 1; }, 5000));
    RunFor(40);
    EXPECT_EQ(ticks, 1);
  }
}

}  // namespace
}  // namespace zova

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
