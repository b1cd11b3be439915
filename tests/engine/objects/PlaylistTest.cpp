// Playlist channels and playlists over the tests' own driver family (HTTP
// addresses and Last.fm stations are valid sources without any network; the
// real families play playlists end to end through zova-cli engine).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDriver.h"
#include "TestSupport.h"
#include "engine/backends/AudioDriverFactory.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/core/AEEvtMgr.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "engine/objects/AEVPlayList.h"
#include "engine/objects/ChannelPLS.h"
#include "fixtures/WavFixture.h"
#include "media/AudioFile.h"

namespace zova {
namespace {

using test::TempDir;
using test::TFakeCounts;
using test::TFakeDriver;
using test::TFakeReader;
using test::WriteFile;

const char* const kConfig = R"(<?xml version="1.0" standalone="yes"?>
<zoRoot>
  <zoUsers name="main">
    <zoUser name="tester" pwd="####">
      <zoAudioGroup name="AG1" active="true" Driver="fake" Mute="false"/>
    </zoUser>
  </zoUsers>
</zoRoot>
)";

const std::string kUrl0 = "http://127.0.0.1:9/zero.mp3";
const std::string kUrl1 = "http://127.0.0.1:9/one.mp3";
const std::string kUrl2 = "http://127.0.0.1:9/two.mp3";
const std::string kStation = "lastfm://globaltags/jazz";
const std::string kB = "/main_session/AG1/B";

// A source name as an instruction argument: its colons escaped.
std::string A(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ':' || c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

struct Event {
  std::string path, letters;
  int high, low;
};

class PlaylistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "zoAudioEngine.xml", kConfig);
    SetConfigFileName(dir_ / "zoAudioEngine.xml");
    RegisterAudioDriverFamily("fake", &TFakeDriver::Make);
    session_ = engine_.OpenSession("main_session", "tester");
    session_->SetOnResult(MakeResultProc<&PlaylistTest::OnResult>(this));
    engine_.Subscribe("/main_session", MakeEventProc<&PlaylistTest::OnEvent>(this));
    ASSERT_EQ(Run("AG1:CREATECHNPLS:B"), AE_OK);
    Letters();
  }
  void TearDown() override {
    TAudioEngine::FreeSingletons();
    UnregisterAudioDriverFamily("fake");
    SetConfigFileName({});
    EXPECT_EQ(TFakeCounts::readers, 0);
  }
  void OnResult(TAudioSession*, const std::string&, int32_t code) { codes_.push_back(code); }
  void OnEvent(const std::string& path, const std::string& letters, int high, int low) {
    events_.push_back({path, letters, high, low});
  }
  int32_t Run(const std::string& text) {
    codes_.clear();
    EXPECT_EQ(session_->Executor().Submit("I:" + text), AE_OK) << text;
    return codes_.empty() ? -1 : codes_.back();
  }
  // The letters delivered for the channel since the last call, oldest first.
  std::string Letters() {
    events_.clear();
    engine_.DispatchEvents();
    std::string all;
    for (const auto& e : events_)
      if (e.path == kB) all = e.letters + all;  // each delivery lists the newest first
    return std::string(all.rbegin(), all.rend());
  }
  TChannelPLS& Channel() { return *dynamic_cast<TChannelPLS*>(engine_.GetVarHeap().Find(kB)); }
  TAEVPlayList& List(const std::string& sub = "") {
    return *dynamic_cast<TAEVPlayList*>(engine_.GetVarHeap().Find(kB + "/PLS" + sub));
  }
  // The name of the source the channel's reader holds.
  std::string Playing() {
    TAudioReader* reader = Channel().Reader();
    if (!reader || !reader->Source()) return {};
    return reader->Source()->Url().Url;
  }
  std::string M3U(const std::string& name, const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& e : entries) text += e + "\n";
    WriteFile(dir_ / name, text);
    return (dir_ / name).string();
  }

  TempDir dir_;
  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
  std::vector<int32_t> codes_;
  std::vector<Event> events_;
};

TEST_F(PlaylistTest, InstructionsAndTheirCodes) {
  const struct {
    std::string text;
    int32_t code;
  } cases[] = {
      {"AG1/B/PLS:ADD", AE_BAD_ARG_COUNT},
      {"AG1/B/PLS:NEXT", AE_END_OF_LIST},  // empty
      {"AG1/B/PLS:PREV", AE_END_OF_LIST},
      {"AG1/B/PLS:EXT:SETFIRST", AE_OK},  // also on an empty playlist
      {"AG1/B/PLS:EXT", AE_BAD_ARG_COUNT},
      {"AG1/B/PLS:EXT:LOOP", AE_BAD_ARG_COUNT},
      {"AG1/B/PLS:EXT:FOO", AE_PLS_BAD_COMMAND},
      {"AG1/B/PLS:EXT:setfirst", AE_PLS_BAD_COMMAND},
      {"AG1/B/PLS:NOP", AE_PLS_BAD_COMMAND},
      {"AG1/B/PLS:REMOVE", AE_BAD_ARG_COUNT},
      {"AG1/B/PLS:REMOVE:0", AE_PLS_REMOVE_FAILED},
      {"AG1/B:SETFILEID:0", AE_CHANNEL_BAD_COMMAND},
      {"AG1/B:NOP", AE_CHANNEL_BAD_COMMAND},
      {"AG1/B:PLAY", AE_NO_READER},
      {"AG1/B:SETVOL:50", AE_OK},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.text), c.code) << c.text;
  // An invalid source is refused while the valid ones are added.
  EXPECT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":/no/such/file.mp3:" + A(kUrl1)), AE_PLS_ADD_FAILED);
  EXPECT_EQ(List().Count(), 2);
  EXPECT_EQ(List().Current(), -1);  // adding selects nothing
  EXPECT_EQ(Channel().GetState(), tcNone);
  EXPECT_EQ(Run("AG1/B/PLS:EXT:LOOP:ON"), AE_OK);
  EXPECT_TRUE(List().Loop());
  EXPECT_EQ(Run("AG1/B/PLS:EXT:LOOP:on"), AE_OK);  // only "ON" switches it on
  EXPECT_FALSE(List().Loop());
}

TEST_F(PlaylistTest, SelectionsOpenTheItemAndKeepPlaying) {
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":" + A(kUrl1)), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(Letters(), "O");
  EXPECT_EQ(Playing(), kUrl0);
  EXPECT_EQ(Channel().Value().Volume, 128);
  EXPECT_EQ(Run("AG1/B:PLAY"), AE_OK);
  EXPECT_EQ(Letters(), "S");
  // Same kind: the reader is reused (no "C"), opened on the next item and
  // started again.
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(Letters(), "OS");
  EXPECT_EQ(Playing(), kUrl1);
  EXPECT_EQ(Channel().GetState(), tcPlaying);
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_END_OF_LIST);
  EXPECT_EQ(Run("AG1/B/PLS:EXT:LOOP:ON"), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(Playing(), kUrl0);
  EXPECT_EQ(Run("AG1/B/PLS:PREV"), AE_OK);  // wraps to the last
  EXPECT_EQ(Playing(), kUrl1);
  // Another kind: the old reader is closed and a new one plays on.
  EXPECT_EQ(Run("AG1/B/PLS:ADD:" + A(kStation)), AE_OK);
  Letters();
  EXPECT_EQ(Run("AG1/B/PLS:EXT:SETLAST"), AE_OK);
  EXPECT_EQ(Letters(), "COS");
  EXPECT_STREQ(Channel().Reader()->ClassName(), "TFakeRadioReader");
  EXPECT_EQ(Channel().GetState(), tcPlaying);
  EXPECT_EQ(Run("AG1/B/PLS:EXT:SETFIRST"), AE_OK);
  EXPECT_EQ(Playing(), kUrl0);
}

TEST_F(PlaylistTest, PrevWithoutCurrentItemSelectsTheOneBeforeTheLast) {
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":" + A(kUrl1) + ":" + A(kUrl2)), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:PREV"), AE_OK);
  EXPECT_EQ(List().Current(), 1);
  // Item 2 first, then item 1, on the same reader.
  EXPECT_EQ(static_cast<TFakeReader*>(Channel().Reader())->opens, 2);
  EXPECT_EQ(Playing(), kUrl1);
}

TEST_F(PlaylistTest, RemovingKeepsAValidCurrentIndexAndTheSourcesAlive) {
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":" + A(kUrl1) + ":" + A(kUrl2)), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:5:0"), AE_PLS_REMOVE_FAILED);
  EXPECT_EQ(List().Count(), 3);
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:x"), AE_PLS_REMOVE_FAILED);
  // 'REMOVE:1:1' removes the second item, then the one that was third.
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:1:1"), AE_OK);
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().ItemAt(0)->Url().Url, kUrl0);

  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl1) + ":" + A(kUrl2)), AE_OK);
  ASSERT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  ASSERT_EQ(Run("AG1/B:PLAY"), AE_OK);
  Letters();
  // The current item removed: its successor takes its index and plays on.
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:0"), AE_OK);
  EXPECT_EQ(List().Current(), 0);
  EXPECT_EQ(Playing(), kUrl1);
  EXPECT_EQ(Letters(), "OS");
  // Removing an item before the current one moves the index with it.
  ASSERT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:0"), AE_OK);
  EXPECT_EQ(List().Current(), 0);
  EXPECT_EQ(Playing(), kUrl2);
  // The last current item removed, no loop: nothing is current; the reader
  // keeps the source it plays, which outlives the playlist's item.
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0)), AE_OK);
  ASSERT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  Letters();
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:1"), AE_OK);
  EXPECT_EQ(List().Current(), -1);
  EXPECT_EQ(Letters(), "");
  EXPECT_EQ(Playing(), kUrl0);
  EXPECT_EQ(Channel().GetState(), tcPlaying);
  // With the loop flag the list wraps to its first item instead.
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl1)), AE_OK);
  ASSERT_EQ(Run("AG1/B/PLS:EXT:LOOP:ON"), AE_OK);
  ASSERT_EQ(Run("AG1/B/PLS:EXT:SETLAST"), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:1"), AE_OK);
  EXPECT_EQ(List().Current(), 0);
  EXPECT_EQ(Playing(), kUrl2);
  // Removing the only item tells "no item": the reader stays as it was.
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:0"), AE_OK);
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(List().Current(), -1);
  EXPECT_EQ(Playing(), kUrl2);
  EXPECT_EQ(Channel().GetState(), tcPlaying);

  // CLEAR while playing: the reader still holds a live source.
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":" + A(kUrl1)), AE_OK);
  ASSERT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(Run("AG1/B/PLS:CLEAR"), AE_OK);
  EXPECT_EQ(List().Current(), -1);
  EXPECT_EQ(Playing(), kUrl0);
  EXPECT_EQ(Run("AG1/B:STOP"), AE_OK);
}

TEST_F(PlaylistTest, PlaylistFilesNestAndAreSteppedThroughByTheirOwnPath) {
  const std::string inner = M3U("inner.m3u", {kUrl1, kUrl2, kStation});
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":" + A(inner) + ":" + A(kUrl0)), AE_OK);
  ASSERT_EQ(List().Count(), 3);
  TAEVPlayList& nested = List("/PLS-1");
  EXPECT_EQ(nested.Count(), 3);
  EXPECT_EQ(nested.SourceName(), inner);
  EXPECT_EQ(List().NestedAt(1), &nested);

  ASSERT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  ASSERT_EQ(Run("AG1/B:PLAY"), AE_OK);
  // NEXT onto the nested playlist opens its first entry.
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(Playing(), kUrl1);
  // Its own entries are stepped through by its path, and heard.
  EXPECT_EQ(Run("AG1/B/PLS/PLS-1:NEXT"), AE_OK);
  EXPECT_EQ(Playing(), kUrl2);
  EXPECT_EQ(Run("AG1/B/PLS/PLS-1:NEXT"), AE_OK);
  EXPECT_STREQ(Channel().Reader()->ClassName(), "TFakeRadioReader");
  EXPECT_EQ(Run("AG1/B/PLS/PLS-1:NEXT"), AE_END_OF_LIST);
  // The top playlist moves past the nested one as one item, and back onto
  // its last entry.
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  EXPECT_EQ(List().Current(), 2);
  EXPECT_EQ(Run("AG1/B/PLS:PREV"), AE_OK);
  EXPECT_EQ(nested.Current(), 2);
  EXPECT_EQ(Playing(), kStation);
  EXPECT_EQ(Channel().GetState(), tcPlaying);
  // Removing the nested playlist frees it from the tree.
  EXPECT_EQ(Run("AG1/B/PLS:REMOVE:1"), AE_OK);
  EXPECT_EQ(engine_.GetVarHeap().Find(kB + "/PLS/PLS-1"), nullptr);
  EXPECT_EQ(Playing(), kUrl0);
  // A second playlist file gets the next number.
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(inner)), AE_OK);
  EXPECT_NE(engine_.GetVarHeap().Find(kB + "/PLS/PLS-2"), nullptr);
}

TEST_F(PlaylistTest, PlaylistFilesThatNameThemselvesAreRefused) {
  const std::string self = (dir_ / "self.m3u").string();
  M3U("self.m3u", {kUrl0, self});
  const std::string a = (dir_ / "a.m3u").string(), b = (dir_ / "b.m3u").string();
  M3U("a.m3u", {kUrl1, b});
  M3U("b.m3u", {kUrl2, a});
  EXPECT_EQ(Run("AG1/B/PLS:ADD:" + A(self)), AE_PLS_ADD_FAILED);
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List("/PLS-1").Count(), 1);  // the valid entry only
  EXPECT_EQ(Run("AG1/B/PLS:ADD:" + A(a)), AE_PLS_ADD_FAILED);
  EXPECT_EQ(List("/PLS-2").Count(), 2);
  EXPECT_EQ(List("/PLS-2/PLS-1").Count(), 1);  // b.m3u without its way back to a.m3u

  // A chain of distinct files stops at the nesting limit.
  const int files = TAEVPlayList::kMaxNesting + 3;
  for (int i = 0; i < files; ++i)
    M3U("chain" + std::to_string(i) + ".m3u",
        {kUrl0, (dir_ / ("chain" + std::to_string(i + 1) + ".m3u")).string()});
  M3U("chain" + std::to_string(files) + ".m3u", {kUrl0});
  EXPECT_EQ(Run("AG1/B/PLS:ADD:" + (dir_ / "chain0.m3u").string()), AE_PLS_ADD_FAILED);
  std::string path = "/PLS-3";
  int depth = 1;
  while (engine_.GetVarHeap().Find(kB + "/PLS" + path + "/PLS-1")) {
    path += "/PLS-1";
    ++depth;
  }
  EXPECT_EQ(depth, TAEVPlayList::kMaxNesting);
}

TEST_F(PlaylistTest, AnItemThatCannotBeOpenedIsToldByEventT) {
  // A WAV file is a valid source, but the tests' family has no reader for it.
  const auto wav = dir_ / "tone.wav";
  fixtures::MakeWav(wav.string(), {44100, 2, 0.2, 440.0, 0.5});
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + wav.string()), AE_OK);
  events_.clear();
  EXPECT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);  // the selection itself succeeds
  engine_.DispatchEvents();
  bool told = false;
  for (const auto& e : events_)
    if (e.path == kB && e.letters.find('t') != std::string::npos) {
      told = true;
      EXPECT_EQ(e.high, 0);
      EXPECT_EQ(e.low, AE_NO_READER);
    }
  EXPECT_TRUE(told);
  EXPECT_EQ(Channel().GetState(), tcNone);
}

TEST_F(PlaylistTest, FreeingTheChannelFreesItsPlaylist) {
  ASSERT_EQ(Run("AG1/B/PLS:ADD:" + A(kUrl0) + ":" + A(M3U("l.m3u", {kUrl1}))), AE_OK);
  ASSERT_EQ(Run("AG1/B/PLS:NEXT"), AE_OK);
  ASSERT_EQ(Run("AG1/B:PLAY"), AE_OK);
  EXPECT_EQ(Run("AG1:CREATECHNPLS:B"), AE_FAILED);  // the name is taken
  EXPECT_EQ(Run("AG1:FREE:B"), AE_OK);
  EXPECT_EQ(engine_.GetVarHeap().Find(kB + "/PLS"), nullptr);
  EXPECT_EQ(TFakeCounts::readers, 0);
}

}  // namespace
}  // namespace zova
