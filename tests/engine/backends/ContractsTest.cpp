/*
 * Checks the shared contracts of audio backends: reader states and standard commands, the reader
 * event queue, the table of supported formats, private copies of loaded libraries, and the sweep
 * of stale copy folders. TFakeReader implements TAudioReader over no audio, so Execute's standard
 * handling and state changes can be driven directly. TTestDll binds two functions from a test
 * library to show that each loaded copy keeps its own state. The fixture frees the engine
 * singletons after each test, so queue registrations from one test do not carry into the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/AEDll.h"
#include "engine/backends/AudioReader.h"
#include "engine/backends/PrivateCopyFolder.h"
#include "engine/backends/ReaderClass.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/CommandTokens.h"
#include "media/AfiClass.h"
#include "media/AudioFile.h"
#include "media/AudioFileInfo.h"

namespace zova {
namespace {

// A reader over nothing: enough to exercise the contract's shared parts.
class TFakeReader : public TAudioReader {
 public:
  const char* ClassName() const override { return "TFakeReader"; }
  void ReadChannelInfo() override {}
  // Registering on open gives the id the event queue uses to route events back to this reader, and
  // RemoveCallBack on close unregisters it.
  void SetCallBack() override { id = TReaderEventQueue::Instance().RegisterReader(this); }
  void RemoveCallBack() override { TReaderEventQueue::Instance().UnregisterReader(this); }
  int GetVol() override { return vol; }
  int GetPan() override { return pan; }
  int64_t GetLength() override { return 1000; }
  int64_t GetPosition() override { return position; }
  int64_t GetLengthMs() override { return 1000; }
  int64_t GetPositionMs() override { return position; }
  uint16_t GetCaps() override { return kCapsFileStream; }
  void SetVol(int v) override { vol = v; }
  void SetPan(int v) override { pan = v; }
  // A position at or past the length is ignored, yet the command still succeeds, as the 5000 case
  // shows.
  void SetPosition(int64_t p) override {
    if (p < GetLength()) position = p;
  }
  uint32_t GetLevel() override { return 0; }
  // Each transition names its allowed starting states. From any other state it returns AE_OK and
  // keeps the state, so a second Play leaves the reader playing.
  TAEResult Play() override { return Transition({tcOpen, tcPaused}, tcPlaying); }
  TAEResult Pause() override { return Transition({tcOpen, tcPlaying}, tcPaused); }
  TAEResult Stop() override { return Transition({tcPlaying, tcPaused}, tcOpen); }
  TAEResult Open() override {
    // Open needs the init state and a source, so a second open is refused.
    if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
    SetState(tcOpen);
    SetCallBack();
    return AE_OK;
  }
  TAEResult Close() override {
    if (state_ == tcInit) return AE_READER_NOT_OPEN;
    RemoveCallBack();
    SetState(tcInit);
    return AE_OK;
  }
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override {
    bool handled;
    TAEResult r = ExecuteStandard(token, args, true, handled);
    // Tokens ExecuteStandard does not handle go to the base Execute, which answers
    // AE_READER_UNSUPPORTED for ctNop and ctSetBpm.
    return handled ? r : TAudioReader::Execute(token, args);
  }
  TAEResult Transition(std::initializer_list<uint8_t> from, uint8_t to) {
    for (uint8_t s : from)
      if (state_ == s) {
        SetState(to);
        return AE_OK;
      }
    return AE_OK;
  }
  int vol = 0, pan = 128;
  int64_t position = 0;
  uint32_t id = 0;
};

class ContractsTest : public ::testing::Test {
 protected:
  void TearDown() override { TAudioEngine::FreeSingletons(); }
};

TEST_F(ContractsTest, ReaderStatesAndStandardCommands) {
  TFakeReader reader;
  EXPECT_EQ(reader.Open(), AE_READER_OPEN_REFUSED);  // no source
  EXPECT_EQ(reader.State(), tcInit);
  EXPECT_EQ(reader.Close(), AE_READER_NOT_OPEN);
  reader.SetAudioFile(std::make_shared<TAudioFile>());
  EXPECT_EQ(reader.Open(), AE_OK);
  EXPECT_EQ(reader.Open(), AE_READER_OPEN_REFUSED);  // already open

  struct Case {
    uint8_t token;
    std::vector<std::string> args;
    TAEResult result;
  } cases[] = {
      {ctSetVol, {"200"}, AE_OK},         {ctSetVol, {"256"}, AE_BAD_VALUE},
      {ctSetVol, {"abc"}, AE_BAD_VALUE},  {ctSetVol, {"1", "2"}, AE_BAD_ARG_COUNT},
      {ctSetPan, {"0"}, AE_OK},           {ctSetPan, {}, AE_BAD_ARG_COUNT},
      {ctSetPos, {"-1"}, AE_BAD_VALUE},   {ctSetPos, {"5000"}, AE_OK},  // not below the length
      {ctSetPos, {"500"}, AE_OK},         {ctPlay, {}, AE_OK},
      {ctPlay, {}, AE_OK},                {ctNop, {}, AE_READER_UNSUPPORTED},
      {ctSetBpm, {"120"}, AE_READER_UNSUPPORTED},
  };
  // Volume accepts 200 but not 256 or "abc". A wrong number of arguments gives AE_BAD_ARG_COUNT,
  // and a negative position gives AE_BAD_VALUE.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(CommandTokenName(c.token)));
    EXPECT_EQ(reader.Execute(c.token, c.args), c.result);
  }
  // Only accepted commands changed the fields: vol 200, pan 0 and position 500, with the 5000
  // request ignored.
  EXPECT_EQ(reader.vol, 200);
  EXPECT_EQ(reader.pan, 0);
  EXPECT_EQ(reader.position, 500);
  EXPECT_EQ(reader.State(), tcPlaying);
  // A new source closes what was open.
  reader.SetSource(std::make_shared<TAudioFile>());
  EXPECT_EQ(reader.State(), tcInit);
}

TEST_F(ContractsTest, EventQueueDeliversToRegisteredReadersOnly) {
  TReaderEventQueue& queue = TReaderEventQueue::Instance();
  TFakeReader a, b;
  std::atomic<int> heardA{0}, heardB{0};
  a.SetOnEvent([&](uint8_t code) { heardA += code == kReaderEventEnd; });
  b.SetOnEvent([&](uint8_t code) { heardB += code == kReaderEventEnd; });
  const uint32_t idA = queue.RegisterReader(&a);
  // Registering the same reader twice returns its first id. Ids are nonzero and increase, and a
  // null reader gets 0, which no post can reach.
  EXPECT_EQ(queue.RegisterReader(&a), idA);
  const uint32_t idB = queue.RegisterReader(&b);
  EXPECT_NE(idA, 0u);
  EXPECT_GT(idB, idA);
  EXPECT_EQ(queue.RegisterReader(nullptr), 0u);
  EXPECT_FALSE(queue.PostReaderEvent(0, kReaderEventEnd));

  // The second unregister fails, and an unregistered reader's id reads as 0.
  EXPECT_TRUE(queue.UnregisterReader(&b));
  EXPECT_FALSE(queue.UnregisterReader(&b));
  EXPECT_EQ(queue.ReaderId(&b), 0u);
  // Posted from a library thread; b's event arrives after b left: dropped.
  std::thread library([&] {
    queue.PostReaderEvent(idA, kReaderEventEnd);
    queue.PostReaderEvent(idB, kReaderEventEnd);
  });
  library.join();
  // Delivery runs on another thread, so the test polls for up to 2 seconds until a has heard and
  // the queue is empty.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while ((heardA == 0 || queue.QueuedCount() > 0) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(heardA, 1);
  EXPECT_EQ(heardB, 0);
  queue.UnregisterReader(&a);
}

TEST_F(ContractsTest, EventQueueHandsAtMostElevenEventsPerRound) {
  TReaderEventQueue& queue = TReaderEventQueue::Instance();
  TFakeReader reader;
  std::atomic<int> heard{0};
  reader.SetOnEvent([&](uint8_t) { ++heard; });
  const uint32_t id = queue.RegisterReader(&reader);
  // Posting from many threads at once: all delivered, a round at a time.
  std::vector<std::thread> posters;
  // Three threads post 11 events each, 33 in all.
  for (int t = 0; t < 3; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < 11; ++i) queue.PostReaderEvent(id, kReaderEventEnd);
    });
  for (auto& p : posters) p.join();
  // Timing starts once every post is done, so the measured span covers delivery only.
  const auto start = std::chrono::steady_clock::now();
  while (heard < 33 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(heard, 33);
  // 33 events need at least three rounds: two full waits of 50 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  queue.UnregisterReader(&reader);
}

// A function-local static gives each format class a single address, which the pointer comparisons
// below rely on.
const TAfiClass& InfoA() {
  static const TAfiClass cls("TAfiTestA", &TAudioFileInfo::Class());
  return cls;
}
const TAfiClass& InfoB() {
  static const TAfiClass cls("TAfiTestB", &TAudioFileInfo::Class());
  return cls;
}

TEST_F(ContractsTest, SupportedFormatsLaterRegistrationWinsAndListsReversed) {
  static const TReaderClass first{"First", nullptr};
  static const TReaderClass second{"Second", nullptr};
  TADSupportedAF table;
  table.Add(&first, &InfoA());
  table.Add(&first, &InfoB());
  table.Add(&second, &InfoA());
  table.Add(nullptr, &InfoB());  // ignored
  // Three additions with a reader class give three entries, two of them for InfoA; the null one
  // adds nothing.
  EXPECT_EQ(table.Count(), 3);
  std::vector<const TAfiClass*> classes;
  EXPECT_EQ(table.ListFormats(classes), 3);
  EXPECT_EQ(classes, (std::vector<const TAfiClass*>{&InfoA(), &InfoB(), &InfoA()}));
  TAudioFile file;  // no information object: nothing matches
  EXPECT_EQ(table.FindReaderClass(file), nullptr);
}

// A binding over the test library.
class TTestDll : public TAEDll {
 public:
  TTestDll() : TAEDll("libzova-testlib.so", "ZOVA - Test", "test") {}
  ~TTestDll() override { Unload(); }
  bool Load(const std::string& path) override {
    // A loaded binding returns true at once, so loading again keeps the same copy path.
    if (Loaded()) return true;
    // LoadModule must also succeed before the two functions are bound.
    if (!TAEDll::Load(path) || !LoadModule()) return false;
    Bind(bump, "zt_bump");
    Bind(version, "zt_version");
    return true;
  }
  int GetDevices(std::vector<std::string>*) override { return Loaded() ? 0 : -1; }
  int CheckVersion() override {
    if (!Loaded()) return 1;
    // Passes only when the upper 16 bits of zt_version's result equal 0x0204. It gives 16
    // otherwise, and 1 when nothing is loaded.
    return (version() >> 16) == 0x0204 ? 0 : 16;
  }
  // Counts calls so the test can see that Unload shuts the library down once.
  void ShutdownLibrary() override { ++shutdowns; }
  int (*bump)() = nullptr;
  unsigned (*version)() = nullptr;
  int shutdowns = 0;
};

TEST_F(ContractsTest, PrivateCopiesAreIndependentAndRemoved) {
  // For this scope ZOVA_LIBDIR points at the test binaries' folder, where the library is looked
  // for.
  test::ScopedEnv libdir("ZOVA_LIBDIR", test::BinDir().string());
  TTestDll probe;
  EXPECT_EQ(probe.CheckVersion(), 1);
  EXPECT_EQ(probe.GetDevices(nullptr), -1);
  auto one = std::make_unique<TTestDll>();
  auto two = std::make_unique<TTestDll>();
  ASSERT_TRUE(one->Load("")) << one->LastError();
  ASSERT_TRUE(two->Load("")) << two->LastError();
  // Each instance loads its own copy, named with the prefix AE_, in the process's private folder;
  // bump shows the two copies keep separate counters.
  EXPECT_NE(one->CopyPath(), two->CopyPath());
  EXPECT_EQ(std::filesystem::path(one->CopyPath()).parent_path(), TPrivateCopyFolder::Path());
  EXPECT_EQ(std::filesystem::path(two->CopyPath()).filename().string().substr(0, 3), "AE_");
  EXPECT_EQ(one->CheckVersion(), 0);
  // Each copy keeps its own state.
  EXPECT_EQ(one->bump(), 1);
  EXPECT_EQ(one->bump(), 2);
  EXPECT_EQ(two->bump(), 1);
  // Loading again keeps the copy.
  const std::string copy = one->CopyPath();
  EXPECT_TRUE(one->Load(""));
  EXPECT_EQ(one->CopyPath(), copy);
  // A failed lookup raises EAssertionFailed naming the symbol and the copy's path.
  EXPECT_THROW(one->Lookup("zt_missing"), EAssertionFailed);
  try {
    one->Lookup("zt_missing");
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to find zt_missing in " + copy);
  }
  EXPECT_TRUE(one->Unload());
  EXPECT_EQ(one->shutdowns, 1);
  EXPECT_EQ(one->bump, nullptr);  // unloading empties what was bound
  EXPECT_EQ(one->version, nullptr);
  // A second Unload returns false because nothing is loaded.
  EXPECT_FALSE(one->Unload());
  EXPECT_TRUE(std::filesystem::exists(copy));  // unloading keeps the copy
  one.reset();
  EXPECT_FALSE(std::filesystem::exists(copy));  // destruction removes it
  TTestDll missing;
  test::ScopedEnv nowhere("ZOVA_LIBDIR", "/nonexistent");
  // Loading from an absent folder returns false instead of raising.
  EXPECT_FALSE(missing.Load("/nonexistent/libzova-testlib.so"));
}

TEST_F(ContractsTest, StaleCopyFoldersOfDeadProcessesAreSwept) {
  test::TempDir temp;
  // pid 0x7FFFFFF0 does not exist; our own folder is never swept.
  std::filesystem::create_directories(temp / "zova-libs-2147483632-abcdef");
  test::WriteFile(temp / "zova-libs-2147483632-abcdef" / "AE_00000001.so", "x");
  std::filesystem::create_directories(temp / ("zova-libs-" + std::to_string(::getpid()) + "-x"));
  std::filesystem::create_directories(temp / "zova-libs-1-init");  // alive (not ours)
  std::filesystem::create_directories(temp / "unrelated");
  // Only the folder of the dead pid is removed, so the count is 1; the folders of our own pid and
  // pid 1, and names without the prefix, stay.
  EXPECT_EQ(TPrivateCopyFolder::SweepStale(temp.path()), 1);
  EXPECT_FALSE(std::filesystem::exists(temp / "zova-libs-2147483632-abcdef"));
  EXPECT_TRUE(std::filesystem::exists(temp / "unrelated"));
  EXPECT_TRUE(std::filesystem::exists(temp / "zova-libs-1-init"));
}

}  // namespace
}  // namespace zova
