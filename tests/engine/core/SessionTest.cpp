/*
 * Drives a session's script executor through Submit, ticks and result callbacks with a clock the
 * test controls. The fixture replaces the executor's clock with now_, so time moves only when a
 * test changes now_ or calls Advance, and Advance also ticks every session through the engine.
 * OnResult records each reported text and code together with the session-clock time it arrived.
 * Those times count from the fixture's starting now_ of 1000000, so a result after Advance(10) is
 * stamped 10. Tests set onResult_ to act from inside the callback, for instance to submit or to
 * close the session.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AEEvtMgr.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "engine/config/zoUser.h"
#include "TestSupport.h"

#include <filesystem>

namespace zova {
namespace {

struct Result {
  std::string text;
  int32_t code;
  int64_t at;
};

// A variable whose commands misbehave on purpose.
class TFaultyVar : public TAEVar {
 public:
  using TAEVar::TAEVar;
  // Counts every call, throws for THROW so the tests can see how the executor handles an exception
  // escaping a command, and hands any other command to the base class.
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override {
    ++runs;
    if (command == "THROW") throw std::runtime_error("boom");
    return TAEVar::Execute(command, args);
  }
  int runs = 0;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = engine_.OpenSession("main_session", "tester");
    session_->SetOnResult(MakeResultProc<&SessionTest::OnResult>(this));
    session_->Executor().SetClockSource([this] { return now_; });
  }
  void TearDown() override { TAudioEngine::FreeSingletons(); }

  void OnResult(TAudioSession*, const std::string& text, int32_t code) {
    results_.push_back({text, code, session_->Executor().ClockNow()});
    if (onResult_) onResult_(text);
  }
  void Advance(int64_t ms) {
    now_ += ms;
    engine_.TickSessions();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& r : results_) out.push_back(r.text);
    return out;
  }

  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
  int64_t now_ = 1000000;
  std::vector<Result> results_;
  std::function<void(const std::string&)> onResult_;
};

// The cases run in order on one session, so the second CREATEAUDIOGROUP:AG2 fails because the
// first created AG2, and the second FREE fails because the first removed it. The report names the
// resolved target and the command, without arguments. __SYS__ accepts only upper-case NOP, and the
// session target does not accept NOP. An unknown target is reported with its full path. An id is
// folded into the code: id 0x1A on a successful NOP reports 0x1A0000.
TEST_F(SessionTest, SystemTargetAndSessionCommands) {
  struct Case {
    const char* text;
    const char* reported;
    int32_t code;
  } cases[] = {
      {"*:__SYS__:NOP", "__SYS__:NOP", AE_OK},
      {"*:__SYS__:nop", "__SYS__:nop", AE_BAD_COMMAND},
      {"*:__SYS__:PLAY:x", "__SYS__:PLAY", AE_BAD_COMMAND},
      {"*:*:NOP", "/main_session:NOP", AE_BAD_COMMAND},
      {"*:nowhere:NOP", "/main_session/nowhere:NOP", AE_NO_TARGET},
      {"[1A]*:__SYS__:NOP", "__SYS__:NOP", 0x1A0000},
      {"[]*:__SYS__:NOP", "__SYS__:NOP", 0},
      {"*:*:CREATEAUDIOGROUP:AG2", "/main_session:CREATEAUDIOGROUP", AE_OK},
      {"*:*:CREATEAUDIOGROUP:AG2", "/main_session:CREATEAUDIOGROUP", AE_FAILED},
      {"*:*:CREATEAUDIOGROUP", "/main_session:CREATEAUDIOGROUP", AE_BAD_ARG_COUNT},
      {"*:*:CREATEAUDIOGROUP:a:b", "/main_session:CREATEAUDIOGROUP", AE_BAD_ARG_COUNT},
      {"*:AG2:NOP", "/main_session/AG2:NOP", AE_BAD_COMMAND},
      {"*:*:FREE:AG2", "/main_session:FREE", AE_OK},
      {"*:*:FREE:AG2", "/main_session:FREE", AE_FAILED},
      {"*:*:FREE", "/main_session:FREE", AE_BAD_ARG_COUNT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    results_.clear();
    ASSERT_TRUE(session_->Submit(c.text));
    // Immediate instructions wait for the next tick, so each case needs one Advance to produce its
    // single result.
    Advance(10);
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_EQ(results_[0].text, c.reported);
    EXPECT_EQ(results_[0].code, c.code);
  }
}

TEST_F(SessionTest, SubmissionRefusals) {
  EXPECT_EQ(session_->Executor().Submit("NOP"), AE_BAD_INSTRUCTION);
  EXPECT_EQ(session_->Executor().Submit(""), AE_BAD_INSTRUCTION);
  TAudioSession closed("x");  // never opened: clock not started
  // A session built directly instead of through OpenSession never started its clock, so its
  // executor refuses with a code and the session's Submit answers false.
  EXPECT_EQ(closed.Executor().Submit("*:__SYS__:NOP"), AE_NOT_STARTED);
  EXPECT_FALSE(closed.Submit("*:__SYS__:NOP"));
}

// '*10' is due at 10 and '*5' at 5. The queue runs in submission order, so the second waits behind
// the first and both report at 10.
TEST_F(SessionTest, ScheduledQueueKeepsSubmissionOrder) {
  session_->Submit("*10:__SYS__:NOP:first");
  session_->Submit("*5:__SYS__:NOP:second");
  Advance(5);
  EXPECT_TRUE(results_.empty());  // the first holds the second back
  Advance(5);
  ASSERT_EQ(results_.size(), 2u);
  EXPECT_EQ(results_[0].at, 10);
  EXPECT_EQ(results_[1].at, 10);
}

// Each '+100' is due 100 ms after the later of the last timed submission and the last success when
// that lies within 100 ms, and otherwise 100 ms after now. From clock 30 it is 0+100 = 100. From
// 600 it is 700, and the next one chains to 800. From 830 it is 800+100 = 900.
TEST_F(SessionTest, ChainedInstructions) {
  // First instruction 30 ms after the start: due at 100 on the session clock.
  now_ += 30;
  session_->Submit("+100:__SYS__:NOP");
  EXPECT_EQ(session_->Executor().NextDueTime(), 100);
  Advance(70);
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0].at, 100);

  // Long after: both LastTime and LastDoneTime more than 100 ms back.
  results_.clear();
  now_ += 500;  // clock at 600
  session_->Submit("+100:__SYS__:NOP");
  session_->Submit("+100:__SYS__:NOP");
  EXPECT_EQ(session_->Executor().LastTime(), 800);
  Advance(100);
  Advance(100);
  ASSERT_EQ(results_.size(), 2u);
  EXPECT_EQ(results_[0].at, 700);
  EXPECT_EQ(results_[1].at, 800);

  // The last success lies 30 ms back, the last timed submission further: due
  // 70 ms from now.
  results_.clear();
  now_ += 30;  // 830, last done at 800
  session_->Submit("+100:__SYS__:NOP");
  EXPECT_EQ(session_->Executor().NextDueTime(), 900);
}

// Absolute time 500 already lies 1500 ms back at clock 2000, so it runs on the next tick at 2001
// instead of being dropped.
TEST_F(SessionTest, AbsoluteTimeInThePastRunsOnTheNextTick) {
  now_ += 2000;
  session_->Submit("500:__SYS__:NOP");
  Advance(1);
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0].at, 2001);
}

// '0' is an absolute time already passed, yet the immediate CREATEAUDIOGROUP submitted after it
// still reports first within the same tick.
TEST_F(SessionTest, ImmediateBeforeScheduledWithinATick) {
  session_->Submit("0:__SYS__:NOP:scheduled");
  session_->Submit("*:*:CREATEAUDIOGROUP:G");
  Advance(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"/main_session:CREATEAUDIOGROUP", "__SYS__:NOP"}));
}

// A synchronous instruction runs before Submit returns. One submitted from inside a result
// callback is held instead, so the NOP reports on the first Advance and Late reports only on the
// second.
TEST_F(SessionTest, SynchronousRunsDuringSubmitButNotFromInsideACallback) {
  ASSERT_TRUE(session_->Submit("I:__SYS__:NOP"));
  ASSERT_EQ(results_.size(), 1u);  // before Submit returned

  results_.clear();
  bool submitted = false;
  onResult_ = [&](const std::string&) {
    if (!submitted) {
      submitted = true;
      session_->Submit("I:*:CREATEAUDIOGROUP:Late");
      EXPECT_EQ(results_.size(), 1u);  // not run at once
    }
  };
  session_->Submit("*:__SYS__:NOP");
  Advance(10);
  ASSERT_EQ(results_.size(), 1u);
  Advance(10);
  ASSERT_EQ(results_.size(), 2u);
  EXPECT_EQ(results_[1].text, "/main_session:CREATEAUDIOGROUP");
}

// Only the plain successful NOP is dropped after running. The instruction with an id and the
// failed BAD stay in Retained in run order, with time() now the clock time they ran, 10.
// LastDoneTime moves to 10 because successes ran in that tick.
TEST_F(SessionTest, FailuresAndIdsAreRetainedSuccessesMoveLastDoneTime) {
  session_->Submit("*:__SYS__:NOP");
  session_->Submit("[2]*:__SYS__:NOP");  // id: not 0 any more once reported
  session_->Submit("*:__SYS__:BAD");
  Advance(10);
  const auto& retained = session_->Executor().Retained();
  ASSERT_EQ(retained.size(), 2u);
  EXPECT_EQ(retained[0]->id(), 2);
  EXPECT_EQ(retained[1]->command(), "BAD");
  EXPECT_EQ(retained[1]->time(), 10);
  EXPECT_EQ(session_->Executor().LastDoneTime(), 10);
}

// Of 1005 failures the list keeps the newest, arguments 5 to 1004, so the five oldest are gone and
// the size equals kRetainedLimit.
TEST_F(SessionTest, RetainedListKeepsOnlyTheMostRecent) {
  for (int i = 0; i < 1005; ++i) session_->Submit("*:__SYS__:BAD:" + std::to_string(i));
  Advance(10);
  const auto& retained = session_->Executor().Retained();
  ASSERT_EQ(retained.size(), TScriptExe::kRetainedLimit);
  EXPECT_EQ(retained.front()->args()[0], "5");
  EXPECT_EQ(retained.back()->args()[0], "1004");
}

// The executor catches the exception: THROW reports once with a failed code and is not run again
// on the second tick, and the following NOP still succeeds. The error hook receives the target
// path, the command and the exception message.
TEST_F(SessionTest, AnErrorInAnInstructionIsReportedOnceAsFailed) {
  auto faulty = std::make_unique<TFaultyVar>("F");
  // The raw pointer is kept before AddVar so the run count stays readable once the session holds
  // the variable.
  TFaultyVar* var = faulty.get();
  ASSERT_TRUE(session_->AddVar(faulty));
  std::vector<std::string> errors;
  session_->SetErrorHook([&](const std::string& text) { errors.push_back(text); });
  session_->Submit("[3]*:F:THROW");
  session_->Submit("*:F:NOP");
  Advance(10);
  Advance(10);
  EXPECT_EQ(var->runs, 2);  // not run again on the next tick
  ASSERT_EQ(results_.size(), 2u);
  EXPECT_EQ(results_[0].code, static_cast<int32_t>(0x31001));
  EXPECT_EQ(results_[1].code, AE_OK);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "/main_session/F:THROW: boom");
}

// The session is closed from its first result callback inside a tick. CloseSession answers 1, the
// session's other queued instructions never report, its node leaves the heap, and TickSessions
// counts only the remaining session.
TEST_F(SessionTest, ClosingTheSessionFromItsOwnCallbackDuringATick) {
  onResult_ = [&](const std::string&) { EXPECT_EQ(engine_.CloseSession(session_), 1); };
  session_->Submit("*:__SYS__:NOP");
  session_->Submit("*:__SYS__:NOP");  // dropped: the session is closed
  session_->Submit("0:__SYS__:NOP");
  TAudioSession* other = engine_.OpenSession("other", "");
  Advance(10);
  EXPECT_EQ(results_.size(), 1u);
  EXPECT_EQ(TAudioEngine::GetVarHeap().Find("/main_session"), nullptr);
  EXPECT_EQ(engine_.TickSessions(), 1);  // only "other" is left
  engine_.CloseSession(other);
}

// When the session is closed from the callback of a synchronous instruction, Submit still answers
// true, and afterwards no session is left to tick.
TEST_F(SessionTest, ClosingTheSessionFromASynchronousInstruction) {
  onResult_ = [&](const std::string&) { engine_.CloseSession(session_); };
  EXPECT_TRUE(session_->Submit("I:__SYS__:NOP"));
  EXPECT_EQ(results_.size(), 1u);
  EXPECT_EQ(TAudioEngine::GetVarHeap().Find("/main_session"), nullptr);
  EXPECT_EQ(engine_.TickSessions(), 0);
}

// Empty names become Default for both the session and the user. A second session with the same
// name stays outside the tree but accepts instructions, and its '*' target resolves by path to the
// first session, so G appears under /Default after one tick.
TEST_F(SessionTest, OpenSessionDefaultsAndNameClashes) {
  TAudioSession* first = engine_.OpenSession("", "");
  TAudioSession* second = engine_.OpenSession("", "");
  EXPECT_EQ(first->Name(), "Default");
  EXPECT_EQ(first->UserName(), "Default");
  EXPECT_EQ(TAudioEngine::GetVarHeap().Find("/Default"), first);
  EXPECT_EQ(second->Parent(), nullptr);  // outside the tree, but running
  ASSERT_TRUE(second->Submit("*:*:CREATEAUDIOGROUP:G"));
  // Its relative targets reach the session of that name in the tree.
  second->Executor().Tick();
  EXPECT_NE(TAudioEngine::GetVarHeap().Find("/Default/G"), nullptr);
  EXPECT_EQ(engine_.CloseSession(second), 1);
  EXPECT_EQ(engine_.CloseSession(first), 1);
}

// ZOVA_HOME points the engine at a temporary directory for this test. Opening for player loads
// AG1, while nobody has no configuration. Switching a loaded session to a user without
// configuration removes its groups and its config.
TEST(SessionConfiguration, LoadsTheUsersActiveAudioGroups) {
  test::TempDir home;
  test::ScopedEnv env("ZOVA_HOME", home.path().string());
  {
    TAudioEngine engine;
    TAudioSession* player = engine.OpenSession("main_session", "player");
    EXPECT_TRUE(player->Loaded());
    ASSERT_NE(player->UserConfig(), nullptr);
    EXPECT_NE(TAudioEngine::GetVarHeap().Find("/main_session/AG1"), nullptr);
    EXPECT_EQ(player->AudioGroupConfigPath("AG2"), player->UserConfig()->AudioGroupPath("AG2"));
    TAudioSession* stranger = engine.OpenSession("other", "nobody");
    EXPECT_FALSE(stranger->Loaded());
    EXPECT_EQ(stranger->UserConfig(), nullptr);
    EXPECT_EQ(stranger->ChildCount(), 0);
    EXPECT_EQ(stranger->AudioGroupConfigPath("AG1"), "");
    // Instructions still run for a user without configuration.
    EXPECT_TRUE(stranger->Submit("I:*:CREATEAUDIOGROUP:G"));
    EXPECT_NE(TAudioEngine::GetVarHeap().Find("/other/G"), nullptr);
    // Changing the user of a loaded session reloads its groups.
    player->SetUserName("nobody");
    EXPECT_EQ(player->ChildCount(), 0);
    EXPECT_EQ(player->UserConfig(), nullptr);
    // This test has no fixture, so the singletons are freed before the engine leaves its scope.
    // After that, the configuration file must exist in the directory.
    TAudioEngine::FreeSingletons();
  }
  EXPECT_TRUE(std::filesystem::exists(home / "zoAudioEngine.xml"));
}

// A result with an id posts a 't' event to the instruction's target path. The id is the high value
// (0x1A is 26), and the low value is 0 for the successful NOP. Nothing is delivered before
// DispatchEvents.
TEST_F(SessionTest, ResultsWithIdPostEvents) {
  std::vector<std::string> events;
  struct Sink {
    std::vector<std::string>* events;
    void On(const std::string& path, const std::string& letters, int high, int low) {
      events->push_back(path + " " + letters + " " + std::to_string(high) + " " +
                        std::to_string(low));
    }
  } sink{&events};
  engine_.Subscribe("__SYS__", MakeEventProc<&Sink::On>(&sink));
  engine_.Subscribe("/main_session", MakeEventProc<&Sink::On>(&sink));
  session_->Submit("[1A]*:__SYS__:NOP");
  session_->Submit("[2]*:*:BAD");
  Advance(10);
  engine_.DispatchEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"/main_session t 2 4099", "__SYS__ t 26 0"}));
}

// A host may stop ticking an idle engine: whatever gives the ticks work (an
// instruction, an event posted from any thread) calls its wake handler.
TEST_F(SessionTest, IdleUntilWorkArrivesAndWorkWakesTheHost) {
  // The counter is atomic because the handler also runs on the thread that posts the letter below.
  std::atomic<int> wakes{0};
  int owner = 0, other = 0;
  // The handler is registered under an owner pointer, and ClearWakeHandler with any other pointer
  // leaves it in place.
  TAudioEngine::SetWakeHandler(&owner, [&] { ++wakes; });
  EXPECT_TRUE(engine_.IsIdle());

  session_->Submit("*100:__SYS__:NOP");  // queued, due later: not idle
  EXPECT_EQ(wakes, 1);
  EXPECT_FALSE(engine_.IsIdle());
  Advance(50);
  EXPECT_FALSE(engine_.IsIdle());
  Advance(60);
  EXPECT_EQ(results_.size(), 1u);
  EXPECT_TRUE(engine_.IsIdle());
  EXPECT_FALSE(session_->Submit("not an instruction"));  // refused: no work
  EXPECT_EQ(wakes, 1);

  // An event posted from another thread also wakes the host, and the engine stays busy until
  // DispatchEvents delivers the event.
  std::thread([] { TAudioEngine::GetEventManager().PostLetter("/main_session", 'S'); }).join();
  EXPECT_EQ(wakes, 2);
  EXPECT_FALSE(engine_.IsIdle());
  engine_.DispatchEvents();
  EXPECT_TRUE(engine_.IsIdle());

  TAudioEngine::ClearWakeHandler(&other);  // not its handler: stays
  // Even a synchronous instruction, which runs inside Submit, calls the handler.
  session_->Submit("I:__SYS__:NOP");
  EXPECT_EQ(wakes, 3);
  TAudioEngine::ClearWakeHandler(&owner);
  session_->Submit("*:__SYS__:NOP");
  EXPECT_EQ(wakes, 3);
}

}  // namespace
}  // namespace zova
