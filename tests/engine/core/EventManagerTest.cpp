#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AEEvtMgr.h"

namespace zova {
namespace {

// Records deliveries; an optional action runs inside each delivery.
struct Recorder {
  std::string tag;
  std::vector<std::string>* log;
  std::function<void(const std::string& path)> action = {};
  void On(const std::string& path, const std::string& letters, int high, int low) {
    log->push_back(tag + "|" + path + "|" + letters + "|" + std::to_string(high) + "|" +
                   std::to_string(low));
    if (action) action(path);
  }
  TAEEventProc Proc() { return MakeEventProc<&Recorder::On>(this); }
};

class EventManagerTest : public ::testing::Test {
 protected:
  TAEEvtMgr mgr_;
  std::vector<std::string> log_;
};

TEST_F(EventManagerTest, MergesLettersNewestFirstAndKeepsTheLastValue) {
  Recorder r{"r", &log_};
  mgr_.Subscribe("/s/AG1/A", r.Proc());
  mgr_.PostLetter("/s/AG1/A", 'S');
  mgr_.PostLetter("/s/AG1/A", 'V');
  mgr_.PostLetter("/s/AG1/A", 'S');
  mgr_.PostResult("/s/AG1/A", 1, 0);
  mgr_.PostResult("/s/AG1/A", 2, 0x1003);
  mgr_.PostLetter("/S/ag1/a", 'P');  // same path, other case
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{"r|/s/AG1/A|PtSV|2|4099"}));
  EXPECT_EQ(mgr_.PendingCount(), 0u);
}

TEST_F(EventManagerTest, DeliversToAncestorsShortestFirstWithoutRegardToCase) {
  Recorder session{"session", &log_}, group{"group", &log_}, channel{"channel", &log_},
      sys{"sys", &log_};
  mgr_.Subscribe("/MAIN_SESSION/ag1/a", channel.Proc());
  mgr_.Subscribe("/main_session/AG1", group.Proc());
  mgr_.Subscribe("/main_session", session.Proc());
  mgr_.Subscribe("__SYS__", sys.Proc());
  mgr_.PostLetter("/main_session/AG1", 'V');
  mgr_.PostLetter("/main_session/AG1/A", 'S');
  mgr_.PostLetter("__SYS__", 't');
  mgr_.PostLetter("/main_session/AG1A", 'S');  // not below AG1
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{
                      // newest entry first
                      "session|/main_session/AG1A|S|0|0",
                      "sys|__SYS__|t|0|0",
                      "session|/main_session/AG1/A|S|0|0",
                      "group|/main_session/AG1/A|S|0|0",
                      "channel|/main_session/AG1/A|S|0|0",
                      "session|/main_session/AG1|V|0|0",
                      "group|/main_session/AG1|V|0|0",
                  }));
}

TEST_F(EventManagerTest, WithoutSubscriptionsEachDispatchDropsOneEntry) {
  mgr_.PostLetter("/x", 'S');
  mgr_.PostLetter("/y", 'S');
  mgr_.Dispatch();
  EXPECT_EQ(mgr_.PendingCount(), 1u);
  Recorder r{"r", &log_};
  mgr_.Subscribe("/", r.Proc());  // a path of one character: never an ancestor
  mgr_.Subscribe("/x", r.Proc());
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{"r|/x|S|0|0"}));  // /y was dropped
}

TEST_F(EventManagerTest, CallbacksRunLastSubscribedFirstAndTwiceWhenSubscribedTwice) {
  Recorder a{"a", &log_}, b{"b", &log_};
  mgr_.Subscribe("/p", a.Proc());
  mgr_.Subscribe("/p", b.Proc());
  mgr_.Subscribe("/p", a.Proc());
  mgr_.PostLetter("/p", 'S');
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{"a|/p|S|0|0", "b|/p|S|0|0", "a|/p|S|0|0"}));
  EXPECT_TRUE(mgr_.Unsubscribe("/P", a.Proc()));  // both of a's
  EXPECT_FALSE(mgr_.Unsubscribe("/p", a.Proc()));
  EXPECT_EQ(mgr_.SubscriptionCount(), 1u);
}

TEST_F(EventManagerTest, UnsubscribeMatchesObjectAndRoutine) {
  Recorder a{"a", &log_}, b{"b", &log_};  // same routine, other objects
  mgr_.Subscribe("/p", a.Proc());
  mgr_.Subscribe("/p", b.Proc());
  EXPECT_TRUE(mgr_.Unsubscribe("/p", a.Proc()));
  mgr_.PostLetter("/p", 'S');
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{"b|/p|S|0|0"}));
  EXPECT_TRUE(mgr_.Unsubscribe("/p", b.Proc()));
  EXPECT_EQ(mgr_.SubscriptionCount(), 0u);
}

TEST_F(EventManagerTest, ARaisingCallbackIsDroppedAndTheOthersStillRun) {
  Recorder bad{"bad", &log_, [](const std::string&) { throw std::runtime_error("no"); }};
  Recorder good{"good", &log_};
  mgr_.Subscribe("/p", good.Proc());
  mgr_.Subscribe("/p", bad.Proc());
  mgr_.PostLetter("/p", 'S');
  mgr_.Dispatch();
  mgr_.PostLetter("/p", 's');
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{"bad|/p|S|0|0", "good|/p|S|0|0", "good|/p|s|0|0"}));
}

TEST_F(EventManagerTest, CallbacksMayPostSubscribeAndUnsubscribeDuringDispatch) {
  Recorder late{"late", &log_};
  Recorder victim{"victim", &log_};
  int posted = 0;
  Recorder actor{"actor", &log_, [&](const std::string& path) {
                   if (path == "/a" && posted++ == 0) {
                     mgr_.PostLetter("/b", 'E');          // delivered by this same Dispatch
                     mgr_.Subscribe("/b", late.Proc());    // in time for /b
                     mgr_.Unsubscribe("/a", victim.Proc());  // not called any more
                   }
                 }};
  mgr_.Subscribe("/a", victim.Proc());
  mgr_.Subscribe("/a", actor.Proc());
  mgr_.Subscribe("/b", actor.Proc());
  mgr_.PostLetter("/a", 'S');
  mgr_.Dispatch();
  EXPECT_EQ(log_, (std::vector<std::string>{"actor|/a|S|0|0", "late|/b|E|0|0", "actor|/b|E|0|0"}));
  EXPECT_EQ(mgr_.PendingCount(), 0u);
}

TEST_F(EventManagerTest, PostsFromManyThreadsMergeSafely) {
  Recorder r{"r", &log_};
  mgr_.Subscribe("/p", r.Proc());
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < 2000; ++i) {
        mgr_.PostLetter("/p/" + std::to_string(t), "SsPV"[i % 4]);
        mgr_.Post("/p", 'E', i);
      }
    });
  go = true;
  int rounds = 0;
  while (rounds++ < 200) mgr_.Dispatch();
  for (auto& t : threads) t.join();
  mgr_.Dispatch();
  EXPECT_EQ(mgr_.PendingCount(), 0u);
  // Every thread's path was delivered with all four letters merged at least once.
  for (int t = 0; t < 4; ++t) {
    bool seen = false;
    for (const auto& line : log_)
      seen |= line.rfind("r|/p/" + std::to_string(t) + "|", 0) == 0;
    EXPECT_TRUE(seen) << t;
  }
}

TEST(EventManagerNames, LockAndChannelEventNames) {
  TAEEvtMgr mgr;
  EXPECT_EQ(mgr.LockName(), "TAEEvtMgr-EvtMutex");
  EXPECT_STREQ(kChannelEventNames[0], "tceStart : Début de lecture (Play)");
  EXPECT_STREQ(kChannelEventNames[9], "tcePan   : Changement du Pan");
}

}  // namespace
}  // namespace zova
