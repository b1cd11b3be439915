// The readers of both library families held to one contract: the same sample
// files, modules, commands and Last.fm station run over the BASS family (on
// "No sound") and the FMOD family (on "WAV file"), each over its real library.
// What only one family does is tested beside its binding and driver
// (bass/BassTest.cpp, fmod/FModTest.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestKit.h"
#include "FakeLastFmService.h"
#include "TestSupport.h"
#include "common/Error.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/ARBassStream.h"
#include "engine/backends/fmod/ADFMod.h"
#include "engine/backends/fmod/ARFModStream.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoBassDriver.h"
#include "engine/config/zoFModDriver.h"
#include "engine/config/zoLastFM.h"
#include "engine/config/zoUser.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/CommandTokens.h"
#include "fixtures/WavFixture.h"
#include "media/AudioFile.h"

namespace zova {
namespace {

using namespace std::chrono_literals;
using test::TFixtureSet;

// What tells the two families apart in these tests.
struct TBassFamily {
  using TDriver = TADBass;
  using TStream = TARBassStream;
  // Expected ClassName() of the reader each family's driver makes for a sample file, a module and
  // a Last.fm station; the shared tests compare these strings exactly.
  static constexpr const char* kStreamClass = "TARBassStream";
  static constexpr const char* kModuleClass = "TARBassMod";
  static constexpr const char* kLastFmClass = "TARBassLastFM";
  // Exact text of the EZovaError the family raises when SetVol is given 256; it is checked with
  // the reader both closed and open.
  static constexpr const char* kVolumeError = "TBassChannel.SetVol : Valeur hors limite (0/255)";
  // Value the fixture puts in ZOVA_AUDIO_SINK for this family before any driver opens.
  static constexpr const char* kSink = "null";
  // Record of the BASS driver under the player's AG1 audio group; OpenDriver hands it to the
  // driver before Open.
  static std::string DriverPath() {
    return zoUser::Open("player")->AudioGroupPath("AG1") + "/zoBassDriver";
  }
};

// FMod counterpart: its driver record path is asked of the audio group rather than built from a
// fixed suffix.
struct TFModFamily {
  using TDriver = TADFMod;
  using TStream = TARFModStream;
  static constexpr const char* kStreamClass = "TARFModStream";
  static constexpr const char* kModuleClass = "TARFModMod";
  static constexpr const char* kLastFmClass = "TARFModLastFM";
  static constexpr const char* kVolumeError = "TFModChannel.SetPan : Valeur hors limite (0/255)";
  static constexpr const char* kSink = "wav";
  static std::string DriverPath() {
    return zoAudioGroup(zoUser::Open("player")->AudioGroupPath("AG1")).FModDriverPath();
  }
};

// Collects the events a reader tells its channel, and the thread they come on.
class TEvents {
 public:
  // The callback runs on the thread that delivers events, so each code is appended as a char and
  // the caller's thread id kept under the mutex; the thread kept is that of the latest event.
  void Attach(TAudioReader& reader) {
    reader.SetOnEvent([this](uint8_t code) {
      std::lock_guard lock(mutex_);
      codes_.push_back(static_cast<char>(code));
      thread_ = std::this_thread::get_id();
    });
  }
  std::string Codes() {
    std::lock_guard lock(mutex_);
    return codes_;
  }
  std::thread::id Thread() {
    std::lock_guard lock(mutex_);
    return thread_;
  }
  // Polls every 5 ms until the code appears or the timeout passes, so a 4 s wait makes at most
  // about 800 checks and returns false if the code never comes.
  bool WaitFor(char code, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (Codes().find(static_cast<char>(code)) != std::string::npos) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  // Guards codes_ and thread_, written by the delivering thread and read by the test thread.
  std::mutex mutex_;
  std::string codes_;
  std::thread::id thread_;
};

template <class TFamily>
class ReaderFamiliesTest : public ::testing::Test {
 protected:
  // The driver is dropped before the engine singletons are freed, so it is torn down while they
  // still exist.
  void TearDown() override {
    driver_.reset();
    TAudioEngine::FreeSingletons();
  }
  // Replaces any earlier driver; a failed Open is only reported, and the driver is still returned
  // so the test goes on with it.
  typename TFamily::TDriver& OpenDriver() {
    driver_ = std::make_unique<typename TFamily::TDriver>();
    driver_->SetConfigPath(TFamily::DriverPath());
    EXPECT_TRUE(driver_->Open());
    return *driver_;
  }
  // A reader of the driver for `name`, given it as its source (not opened).
  std::unique_ptr<TAudioReader> ReaderFor(const std::string& name) {
    // Shared because the reader keeps it through SetSource, while CreateReader only sees it by
    // reference to pick the reader class.
    auto file = std::make_shared<TAudioFile>(name);
    auto reader = driver_->CreateReader(*file);
    // A null reader is reported here but still returned, so each caller asserts on it before use.
    EXPECT_NE(reader, nullptr) << name;
    if (reader) reader->SetSource(file);
    return reader;
  }
  // Valid only for readers whose class is the family's stream type, hence used only with sample
  // files.
  static int BitsPerFrame(TAudioReader& reader) {
    return static_cast<typename TFamily::TStream&>(reader).BitsPerFrame();
  }

  // Members initialise in declaration order, so each TempDir is built before the ScopedEnv that
  // reads its path.
  test::TempDir home_;  // a fresh engine configuration for each test
  test::ScopedEnv homeEnv_{"ZOVA_HOME", home_.path().string()};
  test::TempDir wavDir_;
  test::ScopedEnv sink_{"ZOVA_AUDIO_SINK", TFamily::kSink};
  test::ScopedEnv wavFolder_{"ZOVA_WAV_DIR", wavDir_.path().string()};
  test::ScopedEnv libdir_{"ZOVA_LIBDIR", test::BinDir().string()};
  // Lets requests to a local service such as FakeLastFmService bypass any proxy set in the
  // environment.
  test::ScopedEnv noProxy_{"no_proxy", "127.0.0.1,localhost"};
  std::unique_ptr<typename TFamily::TDriver> driver_;
};

using TFamilies = ::testing::Types<TBassFamily, TFModFamily>;

// Names the typed instances "Bass" and "FMod" instead of numeric indices; the index argument is
// ignored.
class TFamilyNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, TBassFamily> ? "Bass" : "FMod";
  }
};

TYPED_TEST_SUITE(ReaderFamiliesTest, TFamilies, TFamilyNames);

TYPED_TEST(ReaderFamiliesTest, SampleFilesOpenPlayToTheirEndAndClose) {
  const auto& set = TFixtureSet::Get();
  struct Case {
    std::filesystem::path file;
    int channels;
  };
  this->OpenDriver();
  // Every sample lasts about 1.5 s; the two 44 kHz files are stereo and the 22 kHz ogg is mono.
  for (const Case& c : {Case{set.wav44, 2}, Case{set.mp344, 2}, Case{set.ogg22, 1}}) {
    SCOPED_TRACE(c.file.filename().string());
    auto reader = this->ReaderFor(c.file.string());
    ASSERT_TRUE(reader);
    EXPECT_STREQ(reader->ClassName(), TypeParam::kStreamClass);
    TEvents events;
    events.Attach(*reader);
    EXPECT_EQ(reader->Open(), AE_OK);
    // A second Open on an open reader is refused rather than reopening it.
    EXPECT_EQ(reader->Open(), AE_READER_OPEN_REFUSED);
    EXPECT_EQ(reader->State(), tcOpen);
    EXPECT_EQ(reader->ChannelCount(), c.channels);
    // 16 bits per channel: 2 * 16 = 32 for the stereo files, 1 * 16 = 16 for the ogg.
    EXPECT_EQ(this->BitsPerFrame(*reader), c.channels * 16);
    // Accepts any length from 1440 to 1560 ms.
    EXPECT_NEAR(static_cast<double>(reader->GetLengthMs()), 1500.0, 60.0);
    EXPECT_GT(reader->GetLength(), 0);
    EXPECT_EQ(reader->GetCaps(), kCapsFileStream);
    reader->SetVol(200);
    EXPECT_EQ(reader->GetVol(), 200);
    EXPECT_EQ(reader->Play(), AE_OK);
    EXPECT_EQ(reader->State(), tcPlaying);
    // Up to 4 s for a 1.5 s file before the end event is taken as lost.
    ASSERT_TRUE(events.WaitFor(kReaderEventEnd, 4s));
    EXPECT_EQ(reader->State(), tcPlaying);  // the end only tells
    EXPECT_GT(reader->GetPositionMs(), 1000);
    EXPECT_EQ(reader->Close(), AE_OK);
    // Closing twice reports the reader not open, and a closed reader gives a length of 0.
    EXPECT_EQ(reader->Close(), AE_READER_NOT_OPEN);
    EXPECT_EQ(reader->GetLength(), 0);
  }
}

TYPED_TEST(ReaderFamiliesTest, EndOfStreamReachesTheReaderOnTheDispatcherThread) {
  fixtures::TTone tone;
  tone.seconds = 0.25;
  // A 0.25 s tone, so the end event cannot be due sooner than about 250 ms after Play.
  const auto file = this->home_ / "end.wav";
  fixtures::MakeWav(file.string(), tone);
  this->OpenDriver();
  auto reader = this->ReaderFor(file.string());
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->Open(), AE_OK);
  TEvents events;
  events.Attach(*reader);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(reader->Play(), AE_OK);
  ASSERT_TRUE(events.WaitFor(kReaderEventEnd, 3s));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  EXPECT_EQ(events.Codes(), std::string(1, static_cast<char>(kReaderEventEnd)));
  // Lower bound 240 ms, 10 ms under the tone's length; the upper bound leaves 400 ms of slack.
  EXPECT_GE(ms, 240);
  EXPECT_LE(ms, 250 + 400);  // the latency itself is checked end to end
  // The callback ran on another thread than the test's, the one that dispatches queued events.
  EXPECT_NE(events.Thread(), std::this_thread::get_id());
  // The end changes no state, and nothing is heard any more.
  EXPECT_EQ(reader->State(), tcPlaying);
  // Gives the output time to drain before the level is read.
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(reader->GetLevel(), 0u);
  // An end posted for a closed reader is dropped.
  const uint32_t id = TReaderEventQueue::Instance().ReaderId(reader.get());
  ASSERT_NE(id, 0u);
  EXPECT_EQ(reader->Close(), AE_OK);
  TReaderEventQueue::Instance().PostReaderEvent(id, kReaderEventEnd);
  // Long enough for the dispatcher to deliver the posted event if it were going to.
  std::this_thread::sleep_for(120ms);
  EXPECT_EQ(events.Codes().size(), 1u);
}

TYPED_TEST(ReaderFamiliesTest, CommandsCheckTheirArgumentsOpenOrClosed) {
  this->OpenDriver();
  auto reader = this->ReaderFor(TFixtureSet::Get().wav44.string());
  ASSERT_TRUE(reader);
  // Each command must give the same answer closed or open: e.g. "256" is above the 0..255 volume
  // range, two arguments to SetVol are one too many, and tempo, extension and no-op commands are
  // unsupported by a file stream.
  const struct {
    uint8_t token;
    std::vector<std::string> args;
    TAEResult code;
  } cases[] = {
      {ctSetVol, {"256"}, AE_BAD_VALUE},        {ctSetVol, {"abc"}, AE_BAD_VALUE},
      {ctSetVol, {"1", "2"}, AE_BAD_ARG_COUNT}, {ctSetPan, {}, AE_BAD_ARG_COUNT},
      {ctSetPos, {"-1"}, AE_BAD_VALUE},         {ctSetBpm, {"120"}, AE_READER_UNSUPPORTED},
      {ctExt, {"SKIP"}, AE_READER_UNSUPPORTED}, {ctNop, {}, AE_READER_UNSUPPORTED},
  };
  // Closed first, then opened once, so the same reader is checked in tcInit and then in tcOpen.
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (open) {
      ASSERT_EQ(reader->Open(), AE_OK);
    }
    for (const auto& c : cases) EXPECT_EQ(reader->Execute(c.token, c.args), c.code);
    // The direct setters throw instead of returning a code, in both states.
    try {
      reader->SetVol(256);
      FAIL() << "no error";
    } catch (const EZovaError& e) {
      EXPECT_STREQ(e.what(), TypeParam::kVolumeError);
    }
    EXPECT_THROW(reader->SetPan(-1), EZovaError);
  }
  // The reader is open here; Execute parses "30" and GetPan may read it back off by one.
  EXPECT_EQ(reader->Execute(ctSetPan, {"30"}), AE_OK);
  EXPECT_NEAR(reader->GetPan(), 30, 1);
}

TYPED_TEST(ReaderFamiliesTest, ASecondFileOnTheSameReaderReportsItsOwnLengths) {
  this->OpenDriver();
  auto reader = this->ReaderFor(TFixtureSet::Get().wav44.string());
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->Open(), AE_OK);
  const int64_t first = reader->GetLength();
  // Giving a new source sends the reader back to tcInit with length 0; it must be opened again to
  // read the longer file, about 2000 ms.
  reader->SetSource(std::make_shared<TAudioFile>(TFixtureSet::Get().wavLong.string()));
  EXPECT_EQ(reader->State(), tcInit);
  EXPECT_EQ(reader->GetLength(), 0);
  ASSERT_EQ(reader->Open(), AE_OK);
  EXPECT_EQ(reader->Open(), AE_READER_OPEN_REFUSED);
  EXPECT_GT(reader->GetLength(), first);
  EXPECT_NEAR(static_cast<double>(reader->GetLengthMs()), 2000.0, 60.0);
  EXPECT_EQ(reader->Close(), AE_OK);
  EXPECT_EQ(reader->Close(), AE_READER_NOT_OPEN);
}

TYPED_TEST(ReaderFamiliesTest, ModulesPlayByTheClock) {
  const auto& set = TFixtureSet::Get();
  this->OpenDriver();
  // Bounds from the clock around each step, so a loaded machine cannot fail it.
  using Clock = std::chrono::steady_clock;
  // Milliseconds elapsed since t, used as the upper bound after each sleep, since a sleep never
  // ends early.
  auto since = [](Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
  };
  for (const auto& file : {set.mod, set.xm, set.it}) {
    SCOPED_TRACE(file.filename().string());
    auto reader = this->ReaderFor(file.string());
    ASSERT_TRUE(reader);
    EXPECT_STREQ(reader->ClassName(), TypeParam::kModuleClass);
    TEvents events;
    events.Attach(*reader);
    ASSERT_EQ(reader->Open(), AE_OK);
    EXPECT_EQ(reader->GetLength(), set.module.orders);
    EXPECT_EQ(reader->GetCaps(), kCapsModule);
    reader->SetVol(255);
    EXPECT_EQ(reader->GetVol(), 255);
    auto start = Clock::now();
    ASSERT_EQ(reader->Play(), AE_OK);
    std::this_thread::sleep_for(150ms);
    ASSERT_EQ(reader->Pause(), AE_OK);
    const int64_t paused = reader->GetPositionMs();
    // After 150 ms of play the position is at least 150 and at most the real time elapsed since
    // Play.
    EXPECT_GE(paused, 150);
    EXPECT_LE(paused, since(start));
    std::this_thread::sleep_for(150ms);
    // While paused the position must not move over another 150 ms.
    EXPECT_EQ(reader->GetPositionMs(), paused);
    EXPECT_EQ(reader->Pause(), AE_OK);
    start = Clock::now();
    ASSERT_EQ(reader->Play(), AE_OK);
    std::this_thread::sleep_for(100ms);
    const int64_t resumed = reader->GetPositionMs();
    // Playing again continues from the paused position, so it gains at least the 100 ms slept and
    // no more than the time elapsed.
    EXPECT_GE(resumed, paused + 100);
    EXPECT_LE(resumed, paused + since(start));
    EXPECT_EQ(reader->Stop(), AE_OK);
    start = Clock::now();
    // After Stop, Play starts over, so the position cannot exceed the time since this Play.
    EXPECT_EQ(reader->Play(), AE_OK);  // from the start again
    EXPECT_LE(reader->GetPositionMs(), since(start));
    EXPECT_EQ(reader->Close(), AE_OK);
    // No reader event is expected during this run of the module.
    EXPECT_EQ(events.Codes(), "");
  }
}

TYPED_TEST(ReaderFamiliesTest, LastFmReaderWithoutAStationOrAnAccount) {
  test::FakeLastFmService service;
  test::ScopedEnv host("ZOVA_LASTFM_HOST", service.Host());
  this->OpenDriver();
  TAudioFile station("lastfm://globaltags/jazz");
  auto reader = this->driver_->CreateReader(station);
  ASSERT_NE(reader, nullptr);
  EXPECT_STREQ(reader->ClassName(), TypeParam::kLastFmClass);
  EXPECT_EQ(reader->GetCaps(), kCapsLastFM);
  // CreateReader only picked the class; with no source set, Open is refused.
  EXPECT_EQ(reader->Open(), AE_READER_OPEN_REFUSED);  // no source yet
  EXPECT_EQ(reader->Execute(ctExt, {"SKIP"}), AE_LASTFM_NO_SESSION);
  // Extension names are matched case-sensitively: "skip" is unknown, while no name at all answers
  // end of list.
  EXPECT_EQ(reader->Execute(ctExt, {"skip"}), AE_READER_BAD_EXT);
  EXPECT_EQ(reader->Execute(ctExt, {}), AE_END_OF_LIST);
  EXPECT_EQ(reader->Execute(ctSetPos, {"0"}), AE_READER_UNSUPPORTED);
  // No account in the address and an empty password in the record: nothing
  // is sent.
  {
    // The account record is found from the driver's configuration; a login is saved with an empty
    // password.
    zoLastFM account(zoLastFM::PathFromDriver(*this->driver_->Config()));
    account.SetLogin("ann");
    account.SetPwd("");
    ASSERT_TRUE(account.Save());
  }
  reader->SetSource(std::make_shared<TAudioFile>("lastfm://globaltags/jazz"));
  EXPECT_EQ(reader->Open(), AE_LASTFM_NO_LOGIN);
  EXPECT_EQ(reader->State(), tcInit);
  // Open fails on the missing credentials before any request, so the fake service counts none.
  EXPECT_EQ(service.Server().RequestCount(), 0u);
}

}  // namespace
}  // namespace zova
