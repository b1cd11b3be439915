/*
 * Exercises the variable tree held in the engine's heap. SetUp opens main_session, creates group
 * AG1 in it and adds two counting channels, A and B, so every test starts from that shape. The
 * tests look paths up from the root and from inside the tree, query child lists, refuse
 * duplicates, move nodes between the fast and standard tick chains, and free, detach and dump
 * nodes.
 */
#include <gtest/gtest.h>

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "engine/core/VarDump.h"
#include "engine/objects/AudioGroup.h"

namespace zova {
namespace {

// A channel-like variable that counts its ticks.
class TCountingVar : public TAEVar {
 public:
  using TAEVar::TAEVar;
  const char* ClassName() const override { return "TCountingVar"; }
  // Each tick is counted under its kind, which shows which chain reached the node.
  void Tick(int kind) override { ++ticks[kind]; }
  int ticks[4] = {};
};

class VarTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = engine_.OpenSession("main_session", "tester");
    group_ = session_->CreateAudioGroup("AG1");
    ASSERT_NE(group_, nullptr);
    a_ = AddChannel("A");
    b_ = AddChannel("B");
  }
  void TearDown() override { TAudioEngine::FreeSingletons(); }

  // The raw pointer is kept before AddVar, which receives the unique_ptr by reference. A refused
  // object stays with the caller.
  TCountingVar* AddChannel(const char* name) {
    auto channel = std::make_unique<TCountingVar>(name);
    TCountingVar* raw = channel.get();
    EXPECT_TRUE(group_->AddVar(channel));
    return raw;
  }
  TAUVarHeap& heap() { return TAudioEngine::GetVarHeap(); }

  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
  TAudioGroup* group_ = nullptr;
  TCountingVar* a_ = nullptr;
  TCountingVar* b_ = nullptr;
};

// Lookup is case-sensitive, and an empty last segment fails. A '/' inside a path restarts at the
// top-level ancestor: '/main_session//AG1' goes back to main_session and finds AG1.
// '/main_session/AG1//A' goes back to main_session and looks for A there, which does not exist.
TEST_F(VarTreeTest, FindsPathsFromTheRootAndFromInside) {
  struct Case {
    const char* path;
    const char* found;  // path of the node found, nullptr for none
  } fromRoot[] = {
      {"/main_session", "/main_session"},
      {"/main_session/AG1/A", "/main_session/AG1/A"},
      {"main_session/AG1", "/main_session/AG1"},
      {"/Main_session", nullptr},
      {"/", nullptr},
      {"", nullptr},
      {"/main_session/", nullptr},
      // A "/" inside a path restarts at the top-level ancestor.
      {"/main_session//AG1", "/main_session/AG1"},
      {"/main_session/AG1//A", nullptr},
      {"/main_session/AG1/C", nullptr},
  };
  for (const auto& c : fromRoot) {
    SCOPED_TRACE(c.path);
    TAEVarNode* node = heap().Find(c.path);
    if (c.found == nullptr) {
      EXPECT_EQ(node, nullptr);
    } else {
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->GetPath(), c.found);
    }
  }
  // From inside the tree a leading "/" starts at the top-level ancestor.
  EXPECT_EQ(group_->FindPath("/AG1/A"), a_);
  EXPECT_EQ(group_->FindPath("A"), a_);
  // From AG1 a leading '/' starts at main_session, so main_session is looked for as its own child
  // and nothing is found.
  EXPECT_EQ(group_->FindPath("/main_session/AG1/A"), nullptr);
}

// '/?' after a path lists the children as name=class in insertion order, so main_session comes
// before TestSession. 'text()' gives the node as XML. A path without a query, a node without
// children, or an unknown path answers an empty string, and an unnamed child is listed as '?'.
TEST_F(VarTreeTest, AnswersQueries) {
  EXPECT_EQ(heap().Root().Query("/main_session/?"), "AG1=TAudioGroup");
  EXPECT_EQ(heap().Root().Query("/main_session/AG1/?"), "A=TCountingVar,B=TCountingVar");
  EXPECT_EQ(heap().Root().Query("/main_session/AG1/text()"),
            "<TAudioGroup name=\"AG1\"></TAudioGroup>");
  EXPECT_EQ(heap().Root().Query("/main_session"), "");
  EXPECT_EQ(heap().Root().Query("/main_session/AG1/A/?"), "");
  EXPECT_EQ(heap().Root().Query("/nothing/?"), "");
  // Query uses the real root for a leading "/", even from inside the tree.
  EXPECT_EQ(a_->Query("/main_session/?"), "AG1=TAudioGroup");
  TAudioSession* test = engine_.OpenSession("TestSession", "");
  EXPECT_EQ(heap().Root().Query("/?"), "main_session=TAudioSession,TestSession=TAudioSession");
  engine_.CloseSession(test);
  auto unnamed = std::make_unique<TCountingVar>("");
  ASSERT_TRUE(a_->AddVar(unnamed));
  EXPECT_EQ(heap().Root().Query("/main_session/AG1/A/?"), "?=TCountingVar");
}

TEST_F(VarTreeTest, RefusesDuplicateNamesAndKeepsTheRefusedObject) {
  auto dup = std::make_unique<TCountingVar>("A");
  EXPECT_FALSE(group_->AddVar(dup));
  ASSERT_NE(dup, nullptr);  // still the caller's
  auto session = std::make_unique<TAudioSession>("main_session");
  EXPECT_FALSE(TAEVar::Register(session));
  EXPECT_NE(session, nullptr);
}

// SetTickMode refuses an unknown mode and a null node. Switching A to tmStd takes it off the fast
// chain, so each Tick call then reaches one node. Setting tmNone twice leaves B alone on the fast
// chain.
TEST_F(VarTreeTest, TickChainsFollowTheirMode) {
  EXPECT_TRUE(heap().SetTickMode(a_, tmFast));
  EXPECT_TRUE(heap().SetTickMode(b_, tmFast));
  EXPECT_FALSE(heap().SetTickMode(a_, 7));
  EXPECT_FALSE(heap().SetTickMode(nullptr, tmFast));
  EXPECT_EQ(heap().TickFast(), 2);
  EXPECT_EQ(heap().FastHead().TickNext(), b_);  // most recently linked first

  EXPECT_TRUE(heap().SetTickMode(a_, tmStd));
  EXPECT_EQ(heap().TickFast(), 1);
  EXPECT_EQ(heap().TickStd(), 1);
  EXPECT_EQ(a_->ticks[tkFast], 1);
  EXPECT_EQ(a_->ticks[tkStd], 1);

  EXPECT_TRUE(heap().SetTickMode(a_, tmNone));
  EXPECT_TRUE(heap().SetTickMode(a_, tmNone));  // twice: both chains intact
  EXPECT_EQ(heap().TickStd(), 0);
  EXPECT_EQ(heap().TickFast(), 1);
}

// Removing A unlinks it from the fast chain. Closing the session frees AG1 and B with it, so no
// chain still reaches them, and TickSessions counts only the sessions still open.
TEST_F(VarTreeTest, FreeingLeavesNoTraceInChains) {
  heap().SetTickMode(a_, tmFast);
  heap().SetTickMode(b_, tmFast);
  EXPECT_TRUE(group_->RemoveVar(a_));
  EXPECT_EQ(heap().TickFast(), 1);
  TAudioSession* other = engine_.OpenSession("other", "");
  EXPECT_EQ(engine_.TickSessions(), 2);
  EXPECT_EQ(engine_.CloseSession(session_), 1);  // frees AG1 and B
  EXPECT_EQ(heap().TickFast(), 0);
  EXPECT_EQ(engine_.TickSessions(), 1);
  EXPECT_EQ(heap().Find("/main_session"), nullptr);
  EXPECT_EQ(engine_.CloseSession(other), 1);
  EXPECT_EQ(engine_.TickSessions(), 0);
  EXPECT_EQ(engine_.CloseSession(nullptr), 0);
}

TEST_F(VarTreeTest, DumpsTheTree) {
  std::vector<std::string> lines;
  DumpTree(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"main_session", "  AG1", "    A", "    B"}));
  std::vector<std::string> paths;
  ListPaths(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{"/main_session", "/main_session/AG1",
                                             "/main_session/AG1/A", "/main_session/AG1/B"}));
}

// DeleteChild takes an index and answers how many nodes it freed, 0 when the index is out of
// range. DetachChild hands ownership back with the parent cleared, and answers null once the node
// is no longer a child. With A gone, index 0 is B.
TEST_F(VarTreeTest, DeleteChildAndDetach) {
  EXPECT_EQ(group_->DeleteChild(5), 0);
  auto detached = group_->DetachChild(a_);
  ASSERT_EQ(detached.get(), a_);
  EXPECT_EQ(a_->Parent(), nullptr);
  EXPECT_EQ(group_->DetachChild(a_), nullptr);
  EXPECT_EQ(group_->DeleteChild(0), 1);  // B
  EXPECT_EQ(group_->ChildCount(), 0);
}

}  // namespace
}  // namespace zova
