// Audio groups and channels over a driver family of the tests' own (the real
// families are exercised end to end through zova-cli engine).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FakeDriver.h"
#include "TestSupport.h"
#include "engine/backends/AudioDriverFactory.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/core/AEEvtMgr.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "engine/objects/AudioGroup.h"
#include "engine/objects/Channel.h"
#include "media/AudioFileList.h"

namespace zova {
namespace {

using test::TempDir;
using test::TFakeCounts;
using test::TFakeDriver;
using test::TFakeReader;
using test::WriteFile;

// One user "tester" with the active group AG1 on the fake family, the
// inactive group AG3 on it too, and AG4 on a family nobody knows.
const char* const kConfig = R"(<?xml version="1.0" standalone="yes"?>
<zoRoot>
  <zoUsers name="main">
    <zoUser name="tester" pwd="####">
      <zoAudioGroup name="AG1" active="true" Driver="fake" Mute="false">
        <zoProperty name="Volume" value="180"/>
        <zoProperty name="Mute" value="false"/>
      </zoAudioGroup>
      <zoAudioGroup name="AG3" active="false" Driver="fake">
        <zoProperty name="Volume" value="90"/>
        <zoProperty name="Mute" value="true"/>
      </zoAudioGroup>
      <zoAudioGroup name="AG4" active="false" Driver="unknown"/>
    </zoUser>
  </zoUsers>
</zoRoot>
)";

// One delivered event: the path it was posted to and its letters.
struct Event {
  std::string path, letters;
};

// SetUp must write the configuration and register the fake family before OpenSession, because
// opening the session for tester loads the active group AG1 with that family's driver. The file
// list gives id 0 to an HTTP entry and ids 1 and 2 to two lastfm entries, which SETFILEID picks by
// index.
class AudioObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "zoAudioEngine.xml", kConfig);
    SetConfigFileName(dir_ / "zoAudioEngine.xml");
    RegisterAudioDriverFamily("fake", &TFakeDriver::Make);
    // These flags are static and outlive a test, so they are reset here.
    TFakeCounts::openFault = 0;
    TFakeCounts::readerAfterDriver = false;
    list_.Add("http://127.0.0.1:9/one.mp3");
    list_.Add("lastfm://artist/Somebody/similarartists");
    list_.Add("lastfm://globaltags/jazz");
    TAudioFileList::SetCurrentList(&list_);
    session_ = engine_.OpenSession("main_session", "tester");
    session_->SetOnResult(MakeResultProc<&AudioObjectsTest::OnResult>(this));
    engine_.Subscribe("/main_session", MakeEventProc<&AudioObjectsTest::OnEvent>(this));
  }
  void TearDown() override {
    // The singletons go first so the groups and channels release their readers and drivers. The
    // checks then require that none are left and that no reader was freed after its driver.
    TAudioEngine::FreeSingletons();
    TAudioFileList::SetCurrentList(nullptr);
    UnregisterAudioDriverFamily("fake");
    SetConfigFileName({});
    EXPECT_EQ(TFakeCounts::readers, 0);
    EXPECT_EQ(TFakeCounts::drivers, 0);
    EXPECT_FALSE(TFakeCounts::readerAfterDriver);
  }
  void OnResult(TAudioSession*, const std::string&, int32_t code) { codes_.push_back(code); }
  void OnEvent(const std::string& path, const std::string& letters, int, int) {
    events_.push_back({path, letters});
  }
  // Runs one instruction at once and answers its code.
  int32_t Run(const std::string& text) {
    codes_.clear();
    // The 'I:' prefix makes the instruction synchronous, so its result has arrived by the time
    // Submit returns. -1 means no result came.
    EXPECT_EQ(session_->Executor().Submit("I:" + text), AE_OK) << text;
    return codes_.empty() ? -1 : codes_.back();
  }
  // Dispatches the pending events and answers the letters delivered for path.
  std::string Letters(const std::string& path) {
    events_.clear();
    engine_.DispatchEvents();
    std::string all;
    // Events for other paths are skipped, so Letters with an empty path only drains the queue.
    for (const auto& e : events_)
      if (e.path == path) all += e.letters;
    return all;
  }
  TAudioGroup* Group(const std::string& path) {
    // dynamic_cast gives null when the path is missing or holds another class.
    return dynamic_cast<TAudioGroup*>(engine_.GetVarHeap().Find(path));
  }
  TChannel* Channel(const std::string& path) {
    return dynamic_cast<TChannel*>(engine_.GetVarHeap().Find(path));
  }

  TempDir dir_;
  TAudioEngine engine_;
  TAudioFileList list_;
  TAudioSession* session_ = nullptr;
  std::vector<int32_t> codes_;
  std::vector<Event> events_;
};

// AG1 takes its driver and its volume 180 from the configuration. The driver's own configuration
// sits under the group's path.
TEST_F(AudioObjectsTest, GroupOpensItsDriverFromTheConfiguration) {
  TAudioGroup* group = Group("/main_session/AG1");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->Driver(), nullptr);
  auto* value = static_cast<TAEVAudioGroup*>(engine_.GetVarValue("/main_session/AG1"));
  EXPECT_EQ(value->DriverName, "FAKE 1.50");
  EXPECT_EQ(value->DriverFlags, 5);
  // Last registered first.
  ASSERT_EQ(value->Formats.size(), 2u);
  EXPECT_EQ(value->Formats[0], &TAfiRadioLastFM::Class());
  EXPECT_EQ(value->Formats[1], &TAfiNetHTTP::Class());
  EXPECT_EQ(group->GetVolume(), 180);
  EXPECT_FALSE(group->Muted());
  EXPECT_EQ(group->Driver()->ConfigPath(), group->Config()->GetPath() + "/zoFakeDriver");
  // Only active groups are loaded; an inactive one is created by instruction
  // with its configured volume and mute.
  EXPECT_EQ(Group("/main_session/AG3"), nullptr);
  // AG3 is configured muted, so its volume reads 0 once it is created.
  EXPECT_EQ(Run("*:CREATEAUDIOGROUP:AG3"), AE_OK);
  EXPECT_TRUE(Group("/main_session/AG3")->Muted());
  EXPECT_EQ(Group("/main_session/AG3")->GetVolume(), 0);
  // An unknown family and a group missing from the configuration: no driver.
  for (const char* name : {"AG4", "AG5"}) {
    EXPECT_EQ(Run(std::string("*:CREATEAUDIOGROUP:") + name), AE_OK);
    TAudioGroup* bare = Group(std::string("/main_session/") + name);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Driver(), nullptr);
    EXPECT_EQ(bare->Value().DriverName, "");
    EXPECT_EQ(bare->GetVolume(), 0);
    EXPECT_EQ(Run(std::string("/main_session/") + name + ":CREATECHANNEL:A"), AE_OK);
    EXPECT_EQ(Run(std::string("/main_session/") + name + "/A:PLAY"), AE_NO_READER);
    EXPECT_EQ(Run(std::string("/main_session/") + name + "/A:SETFILEID:0"), AE_NO_READER);
  }
}

// The cases run in order on AG1, so the second CREATECHANNEL:A and the second FREE:A fail. SETVOL
// takes exactly one number, and 256, -1 and a word are refused. SETMUTE refuses 'yes', and a group
// accepts neither PLAY nor NOP.
TEST_F(AudioObjectsTest, GroupInstructions) {
  const struct {
    const char* text;
    int32_t code;
  } cases[] = {
      {"AG1:SETVOL:256", AE_BAD_VALUE},
      {"AG1:SETVOL:abc", AE_BAD_VALUE},
      {"AG1:SETVOL", AE_BAD_ARG_COUNT},
      {"AG1:SETVOL:0:1", AE_BAD_ARG_COUNT},
      {"AG1:SETVOL:-1", AE_BAD_VALUE},
      {"AG1:SETMUTE:yes", AE_BAD_VALUE},
      {"AG1:PLAY", AE_BAD_COMMAND},
      {"AG1:NOP", AE_BAD_COMMAND},
      {"AG1:CREATECHANNEL:A", AE_OK},
      {"AG1:CREATECHANNEL:A", AE_FAILED},
      {"AG1:CREATECHANNEL", AE_BAD_ARG_COUNT},
      {"AG1:FREE:A", AE_OK},
      {"AG1:FREE:A", AE_FAILED},
      {"AG1:FREE:A:B", AE_BAD_ARG_COUNT},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.text), c.code) << c.text;

  TAudioGroup* group = Group("/main_session/AG1");
  EXPECT_EQ(Run("AG1:SETVOL:100"), AE_OK);
  EXPECT_EQ(group->GetVolume(), 100);
  EXPECT_EQ(Run("AG1:SETMUTE:on"), AE_OK);
  EXPECT_EQ(group->GetVolume(), 0);
  EXPECT_EQ(Run("AG1:SETMUTE:ON"), AE_OK);  // nothing changes: still 100 saved
  // A volume set while muted is heard at once and replaced at the unmute.
  EXPECT_EQ(Run("AG1:SETVOL:200"), AE_OK);
  EXPECT_EQ(group->GetVolume(), 200);
  EXPECT_EQ(Run("AG1:SETMUTE:off"), AE_OK);
  EXPECT_EQ(group->GetVolume(), 100);
  EXPECT_FALSE(group->Muted());
}

// Without a reader, transport commands and even NOP answer AE_NO_READER, while volume and pan are
// checked and stored. SETFILEID answers AE_NO_FILE for an id outside the three-entry list, both 3
// and -1.
TEST_F(AudioObjectsTest, ChannelWithoutReader) {
  ASSERT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  TChannel* a = Channel("/main_session/AG1/A");
  ASSERT_NE(a, nullptr);
  // Drains the events posted when the channel was created.
  Letters("/main_session/AG1/A");
  EXPECT_EQ(a->GetState(), tcNone);
  const struct {
    const char* text;
    int32_t code;
  } cases[] = {
      {"AG1/A:PLAY", AE_NO_READER},          {"AG1/A:PAUSE", AE_NO_READER},
      {"AG1/A:STOP", AE_NO_READER},          {"AG1/A:SETPOS:0", AE_NO_READER},
      {"AG1/A:NOP", AE_NO_READER},           {"AG1/A:SETVOL:50", AE_OK},
      {"AG1/A:SETVOL:300", AE_BAD_VALUE},    {"AG1/A:SETVOL:x", AE_BAD_VALUE},
      {"AG1/A:SETPAN", AE_BAD_ARG_COUNT},    {"AG1/A:SETPAN:1:2", AE_BAD_ARG_COUNT},
      {"AG1/A:SETFILEID:3", AE_NO_FILE},     {"AG1/A:SETFILEID:-1", AE_NO_FILE},
      {"AG1/A:SETFILEID:one", AE_BAD_VALUE}, {"AG1/A:SETFILEID", AE_BAD_ARG_COUNT},
      {"AG1/A:MONITOR", AE_BAD_ARG_COUNT},   {"AG1/A:MONITOR:slow", AE_OK},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.text), c.code) << c.text;
  // Values are kept for the next reader, without events.
  EXPECT_EQ(a->Value().Volume, 50);
  EXPECT_EQ(Letters("/main_session/AG1/A"), "");
  // MONITOR:slow was accepted but left the channel off every tick chain.
  EXPECT_EQ(a->TickNext(), nullptr);
  // MONITOR puts the channel on a tick chain; OFF takes it off.
  EXPECT_EQ(Run("AG1/A:MONITOR:fast"), AE_OK);
  EXPECT_NE(a->TickPrev(), nullptr);
  // Mode words are not case-sensitive: Off works.
  EXPECT_EQ(Run("AG1/A:MONITOR:Off"), AE_OK);
  EXPECT_EQ(a->TickPrev(), nullptr);
}

// The channel's stored volume and pan go to each reader it opens. Opening posts 'O', playing 'S',
// pausing 's' and stopping 'P', and a volume and pan change post 'MV' between them.
TEST_F(AudioObjectsTest, ChannelReadersFollowTheFileKinds) {
  ASSERT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  TChannel* a = Channel("/main_session/AG1/A");
  const std::string path = "/main_session/AG1/A";
  EXPECT_EQ(Run("AG1/A:SETVOL:128"), AE_OK);  // unchanged: no event, stays dirty
  EXPECT_TRUE(a->VolumeDirty());
  EXPECT_EQ(Run("AG1/A:SETPAN:40"), AE_OK);

  // Id 0 is the HTTP entry, so an HTTP reader opens and the channel takes its caps and length from
  // it.
  EXPECT_EQ(Run("AG1/A:SETFILEID:0"), AE_OK);
  auto* first = dynamic_cast<TFakeReader*>(a->Reader());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(a->GetState(), tcOpen);
  EXPECT_EQ(first->pan, 40);  // the channel's values go to every reader
  EXPECT_EQ(first->vol, 128);
  EXPECT_EQ(a->Value().Caps, kCapsFileStream);
  EXPECT_EQ(a->Value().ReaderKind, tag_kind::kHttp);
  EXPECT_EQ(a->Value().LengthMs, 1000);
  EXPECT_EQ(Letters(path), "O");
  EXPECT_EQ(Run("AG1/A:PLAY"), AE_OK);
  EXPECT_EQ(Run("AG1/A:PLAY"), AE_OK);  // nothing changes, "S" posted anyway
  EXPECT_EQ(a->GetState(), tcPlaying);
  EXPECT_EQ(Letters(path), "S");
  EXPECT_EQ(Run("AG1/A:SETVOL:64"), AE_OK);
  EXPECT_EQ(Run("AG1/A:SETPAN:128"), AE_OK);
  EXPECT_EQ(Letters(path), "MV");
  EXPECT_EQ(first->vol, 64);
  // The reader's own commands, and what no reader handles.
  EXPECT_EQ(Run("AG1/A:SETPOS:2000"), AE_OK);
  EXPECT_EQ(a->GetPosition(), 2000);
  EXPECT_EQ(Run("AG1/A:SETPOS:-1"), AE_BAD_VALUE);
  // SETPOS goes to the reader, which handles it. NOP and unknown words also go to the reader and
  // come back unsupported.
  EXPECT_EQ(Run("AG1/A:NOP"), AE_READER_UNSUPPORTED);
  EXPECT_EQ(Run("AG1/A:BOGUS"), AE_READER_UNSUPPORTED);
  EXPECT_EQ(Run("AG1/A:PAUSE"), AE_OK);
  EXPECT_EQ(Run("AG1/A:STOP"), AE_OK);
  EXPECT_EQ(Letters(path), "sP");

  // Another kind: the old reader is closed and replaced.
  EXPECT_EQ(Run("AG1/A:SETFILEID:1"), AE_OK);
  auto* second = dynamic_cast<TFakeReader*>(a->Reader());
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->ClassName(), "TFakeRadioReader");
  EXPECT_EQ(TFakeCounts::readers, 1);
  EXPECT_EQ(a->Value().Caps, kCapsLastFM);
  EXPECT_EQ(Letters(path), "OC");
  // The same kind again: the reader is reused (it closes itself, quietly).
  EXPECT_EQ(Run("AG1/A:SETFILEID:2"), AE_OK);
  EXPECT_EQ(a->Reader(), second);
  EXPECT_EQ(second->opens, 2);
  EXPECT_EQ(Letters(path), "O");
}

// A tick copies reader data into the channel value only when the channel is monitored on that
// chain. The fast tick reads position, level and volume; the volume has been dirty since creation,
// so it is read back once and the flag clears. The standard tick leaves the position alone.
TEST_F(AudioObjectsTest, TicksRefreshTheValueOfMonitoredChannels) {
  ASSERT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  TChannel* a = Channel("/main_session/AG1/A");
  ASSERT_EQ(Run("AG1/A:SETFILEID:0"), AE_OK);
  ASSERT_EQ(Run("AG1/A:PLAY"), AE_OK);
  auto* reader = static_cast<TFakeReader*>(a->Reader());
  reader->position = 800;
  reader->vol = 33;  // as if the library changed it
  engine_.TickFast();
  EXPECT_EQ(a->Value().Position, 0);  // not monitored yet
  ASSERT_EQ(Run("AG1/A:MONITOR:FAST"), AE_OK);
  engine_.TickFast();
  EXPECT_EQ(a->Value().Position, 800);
  EXPECT_EQ(a->Value().PositionMs, 200);
  EXPECT_EQ(a->Value().Level, 0x20001000u);
  EXPECT_EQ(a->Value().Volume, 33);  // dirty since creation: read back once
  EXPECT_FALSE(a->VolumeDirty());
  ASSERT_EQ(Run("AG1/A:MONITOR:STD"), AE_OK);
  reader->position = 1200;
  engine_.TickStd();
  EXPECT_EQ(a->Value().Position, 800);  // the standard tick reads no position
}

// Only a monitored channel that plays gives the ticks work by itself.
TEST_F(AudioObjectsTest, APlayingMonitoredChannelKeepsTheEngineBusy) {
  ASSERT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  ASSERT_EQ(Run("AG1/A:SETFILEID:0"), AE_OK);
  ASSERT_EQ(Run("AG1/A:PLAY"), AE_OK);
  EXPECT_FALSE(engine_.IsIdle());  // its events wait for the dispatch
  Letters("");
  EXPECT_TRUE(engine_.IsIdle());  // not monitored: nobody reads it on ticks
  // A monitored, playing channel keeps the engine busy on either chain, and pausing, stopping or
  // freeing it lets the engine go idle.
  struct Step {
    const char* instruction;
    bool idle;
  } steps[] = {{"AG1/A:MONITOR:FAST", false}, {"AG1/A:PAUSE", true}, {"AG1/A:PLAY", false},
               {"AG1/A:MONITOR:STD", false},  {"AG1/A:STOP", true},  {"AG1/A:PLAY", false},
               {"AG1:FREE:A", true}};
  for (const Step& step : steps) {
    ASSERT_EQ(Run(step.instruction), AE_OK) << step.instruction;
    Letters("");
    EXPECT_EQ(engine_.IsIdle(), step.idle) << step.instruction;
  }
}

// Both readers end from another thread. A's event arrives asynchronously, so the loop polls up to
// 40 times at 10 ms. B is freed before its event is handed over, and the further 120 ms wait
// confirms that nothing arrives for it.
TEST_F(AudioObjectsTest, EndEventsFromALibraryThreadReachTheChannelPath) {
  ASSERT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  ASSERT_EQ(Run("AG1:CREATECHANNEL:B"), AE_OK);
  for (const char* c : {"A", "B"}) {
    ASSERT_EQ(Run(std::string("AG1/") + c + ":SETFILEID:0"), AE_OK);
    ASSERT_EQ(Run(std::string("AG1/") + c + ":PLAY"), AE_OK);
  }
  Letters("");
  auto* a = static_cast<TFakeReader*>(Channel("/main_session/AG1/A")->Reader());
  auto* b = static_cast<TFakeReader*>(Channel("/main_session/AG1/B")->Reader());
  a->EndFromLibraryThread();
  b->EndFromLibraryThread();
  // B goes before the dispatcher hands its event over: the event is dropped.
  EXPECT_EQ(Run("AG1:FREE:B"), AE_OK);
  std::string letters;
  for (int i = 0; i < 40 && letters.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    letters = Letters("/main_session/AG1/A");
  }
  EXPECT_EQ(letters, "E");
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(Letters("/main_session/AG1/B"), "");
  // The end changes no state.
  EXPECT_EQ(Channel("/main_session/AG1/A")->GetState(), tcPlaying);
}

// openFault makes the fake driver fail to open, so CREATEAUDIOGROUP fails with the driver's
// message in the error hook. Clearing the fault shows that the session, AG1 and its channels still
// work.
TEST_F(AudioObjectsTest, DriverErrorsWhileCreatingAGroupLeaveTheSessionUsable) {
  TFakeCounts::openFault = 1;
  std::vector<std::string> errors;
  session_->SetErrorHook([&](const std::string& text) { errors.push_back(text); });
  EXPECT_EQ(Run("*:CREATEAUDIOGROUP:AG3"), AE_FAILED);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("TFakeEngine : Erreur lors de l'initialisation !"), std::string::npos);
  TFakeCounts::openFault = 0;
  EXPECT_EQ(Run("__SYS__:NOP"), AE_OK);
  EXPECT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  EXPECT_EQ(Run("AG1/A:SETFILEID:0"), AE_OK);
}

// The same fault while opening a session for a user with an active group raises EZovaError out of
// OpenSession, carrying the driver's message.
TEST_F(AudioObjectsTest, DriverErrorsWhileOpeningASessionLeaveOpenSession) {
  TFakeCounts::openFault = 1;
  try {
    engine_.OpenSession("second", "tester");
    FAIL() << "no error raised";
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "TFakeEngine : Erreur lors de l'initialisation !");
  }
  TFakeCounts::openFault = 0;
}

// Init reinitialises the group: its channels lose their readers before the driver goes, which
// readerAfterDriver checks, and fall back to tcNone. SETFILEID then opens a new reader.
TEST_F(AudioObjectsTest, ReinitialisingAGroupDropsTheReadersOfItsChannels) {
  ASSERT_EQ(Run("AG1:CREATECHANNEL:A"), AE_OK);
  ASSERT_EQ(Run("AG1/A:SETFILEID:0"), AE_OK);
  ASSERT_EQ(Run("AG1/A:PLAY"), AE_OK);
  EXPECT_TRUE(Group("/main_session/AG1")->Init());
  EXPECT_FALSE(TFakeCounts::readerAfterDriver);
  TChannel* a = Channel("/main_session/AG1/A");
  EXPECT_EQ(a->GetState(), tcNone);
  EXPECT_EQ(Run("AG1/A:SETFILEID:0"), AE_OK);
  EXPECT_EQ(a->GetState(), tcOpen);
}

}  // namespace
}  // namespace zova
