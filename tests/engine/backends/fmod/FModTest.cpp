// The FMOD family: binding, driver and what only its readers do, against
// libzova-fmod.so on the "WAV file" device, and against a scripted fake of the
// library for the failure paths the real one never takes. The contract both
// families' readers share is tested in ReaderFamiliesTest.cpp.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestKit.h"
#include "FakeLastFmService.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "common/UserMessage.h"
#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/fmod/ADFMod.h"
#include "engine/backends/fmod/AEFMod.h"
#include "engine/backends/fmod/ARFModLastFM.h"
#include "engine/backends/fmod/ARFModMod.h"
#include "engine/backends/fmod/ARFModNet.h"
#include "engine/backends/fmod/ARFModStream.h"
#include "engine/config/zoAudioGroup.h"
#include "engine/config/zoLastFM.h"
#include "engine/config/zoUser.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/CommandTokens.h"
#include "media/AfiFLAC.h"
#include "media/AfiIT.h"
#include "media/AfiM4A.h"
#include "media/AfiMOD.h"
#include "media/AfiMP3.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiOGG.h"
#include "media/AfiOggFLAC.h"
#include "media/AfiOpus.h"
#include "media/AfiRadioLastFM.h"
#include "media/AfiWAV.h"
#include "media/AfiWMA.h"
#include "media/AfiXM.h"
#include "media/AudioFile.h"

namespace zova {
namespace {

using namespace std::chrono_literals;
using test::TFixtureSet;

std::string FModPath() {
  auto user = zoUser::Open("player");
  return zoAudioGroup(user->AudioGroupPath("AG1")).FModDriverPath();
}

// Collects the events a reader tells its channel.
class TEvents {
 public:
  void Attach(TAudioReader& reader) {
    reader.SetOnEvent([this](uint8_t code) {
      std::lock_guard lock(mutex_);
      codes_.push_back(static_cast<char>(code));
    });
  }
  std::string Codes() {
    std::lock_guard lock(mutex_);
    return codes_;
  }
  bool WaitFor(char code, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (Codes().find(code) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

 private:
  std::mutex mutex_;
  std::string codes_;
};

class FModBase : public ::testing::Test {
 protected:
  void TearDown() override {
    driver_.reset();
    TAudioEngine::FreeSingletons();
  }
  TADFMod& OpenDriver() {
    driver_ = std::make_unique<TADFMod>();
    driver_->SetConfigPath(FModPath());
    EXPECT_TRUE(driver_->Open());
    return *driver_;
  }
  std::unique_ptr<TAudioReader> ReaderFor(const std::shared_ptr<TAudioFile>& file) {
    auto reader = driver_->CreateReader(*file);
    if (reader) reader->SetSource(file);
    return reader;
  }

  test::TempDir home_;  // a fresh engine configuration for each test
  test::ScopedEnv homeEnv_{"ZOVA_HOME", home_.path().string()};
  test::TempDir wavDir_;
  test::ScopedEnv sink_{"ZOVA_AUDIO_SINK", "wav"};
  test::ScopedEnv wavFolder_{"ZOVA_WAV_DIR", wavDir_.path().string()};
  test::ScopedEnv noProxy_{"no_proxy", "127.0.0.1,localhost"};
  std::unique_ptr<TADFMod> driver_;
};

// ---- binding -------------------------------------------------------------

using FModBinding = FModBase;

TEST_F(FModBinding, EachBindingLoadsItsOwnCopyAndGuardsEveryCall) {
  TAEFMod unloaded;
  EXPECT_EQ(unloaded.CheckVersion(), 1);
  // Nothing bound: every call answers its failure value.
  EXPECT_FALSE(unloaded.Init(44100, 16, 0));
  EXPECT_EQ(unloaded.StreamOpen("x.wav", 0x131, 0, 0), nullptr);
  EXPECT_EQ(unloaded.StreamPlayEx(-1, nullptr, nullptr, true), -1);
  EXPECT_EQ(unloaded.StreamGetOpenState(nullptr), FSOUND_OPENSTATE_INVALID);
  EXPECT_EQ(unloaded.MusicGetPatternLength(nullptr, 1), -1);
  EXPECT_EQ(unloaded.GetDevices(nullptr), -1);
  unloaded.Close();

  std::string firstCopy;
  {
    TAEFMod a, b;
    ASSERT_TRUE(a.Load(""));
    ASSERT_TRUE(b.Load(""));
    EXPECT_NE(a.CopyPath(), b.CopyPath());
    EXPECT_TRUE(std::filesystem::exists(a.CopyPath()));
    EXPECT_EQ(a.CheckVersion(), 0);
    EXPECT_EQ(a.ShortName(), "fmod");
    EXPECT_EQ(a.Description(), "ZOVA - FMod 3.75");
    // Two instances: each keeps its own master volume.
    a.SetSFXMasterVolume(40);
    b.SetSFXMasterVolume(200);
    EXPECT_EQ(a.GetSFXMasterVolume(), 40);
    EXPECT_EQ(b.GetSFXMasterVolume(), 200);
    std::vector<std::string> devices;
    EXPECT_GE(a.GetDevices(&devices), 3);
    EXPECT_EQ(devices.front(), "No sound");
    EXPECT_EQ(devices.back(), "WAV file");
    firstCopy = a.CopyPath();
  }
  EXPECT_FALSE(std::filesystem::exists(firstCopy));
}

TEST_F(FModBinding, AMissingSymbolRaisesAndLeavesTheCopyLoadedUntilUnload) {
  const auto other = test::BinDir() / "libzova-testlib.so";
  ASSERT_TRUE(std::filesystem::exists(other));
  TAEFMod binding;
  try {
    binding.Load(other.string());
    FAIL() << "no error";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to find FSOUND_Init in " + binding.CopyPath());
  }
  EXPECT_TRUE(binding.Loaded());
  EXPECT_FALSE(binding.Init(44100, 16, 0));  // still guarded
  EXPECT_TRUE(binding.Unload());
}

// ---- driver --------------------------------------------------------------

using FModDriver = FModBase;

TEST_F(FModDriver, OpensClosesListsDevicesAndSetsTheMasterVolume) {
  TADFMod& driver = OpenDriver();
  EXPECT_EQ(driver.GetName(), "FMOD 3.75");
  EXPECT_DOUBLE_EQ(driver.GetVersion(), 3.75);
  EXPECT_EQ(driver.GetDriverFlags(), 3);
  EXPECT_EQ(driver.GetDevice(), 1);  // the default record's Interface
  driver.SetVolume(255);
  EXPECT_EQ(driver.GetVolume(), 255);
  driver.SetVolume(17);
  EXPECT_EQ(driver.GetVolume(), 17);

  std::vector<const TAfiClass*> classes;
  EXPECT_EQ(driver.GetSupportedFormats(&classes), 13);
  EXPECT_EQ(std::vector<const TAfiClass*>(classes.begin(), classes.begin() + 6),
            (std::vector<const TAfiClass*>{&TAfiOggFLAC::Class(), &TAfiM4A::Class(),
                                           &TAfiOpus::Class(), &TAfiFLAC::Class(),
                                           &TAfiWMA::Class(), &TAfiRadioLastFM::Class()}));
  EXPECT_EQ(classes.back(), &TAfiWAV::Class());

  driver.Close();
  EXPECT_FALSE(driver.Opened());
  EXPECT_EQ(driver.GetVolume(), 0);
  // Closed, the driver still lists the devices (initialising the library
  // around the enumeration) and answers its configured device.
  std::vector<std::string> devices;
  const int count = driver.GetDevices(&devices);
  EXPECT_GE(count, 3);
  EXPECT_EQ(static_cast<int>(devices.size()), count);
  EXPECT_EQ(devices.back(), "WAV file");
  EXPECT_EQ(driver.GetDevice(), 1);
  // An FMOD driver keeps its binding: it does not open again.
  EXPECT_FALSE(driver.Open());

  TADFMod never;
  EXPECT_EQ(never.GetDevices(nullptr), -1);
  EXPECT_EQ(never.GetDevice(), -1);
  EXPECT_EQ(never.GetName(), "FMOD 0.00");
}

TEST_F(FModDriver, ARefusedDeviceRaisesItsText) {
  {
    zoFModDriver record(FModPath());
    record.Load();
    record.SetInterface(99);
    ASSERT_TRUE(record.Save());
  }
  TADFMod driver;
  driver.SetConfigPath(FModPath());
  try {
    driver.Open();
    FAIL() << "no error";
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "TADFMod : Echec sur FSOUND_SetDriver");
  }
  EXPECT_FALSE(driver.Opened());
}

// ---- the scripted fake ----------------------------------------------------

class FModFake : public FModBase {
 protected:
  std::vector<std::string> Calls() { return test::SplitLines(test::ReadFile(log_)); }
  // The index of the first call of that name, -1 when none.
  int CallIndex(const std::string& name) {
    auto calls = Calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == name) return static_cast<int>(i);
    return -1;
  }

  test::TempDir fakeDir_;
  std::filesystem::path log_ = fakeDir_ / "calls.log";
  test::ScopedEnv libDir_{"ZOVA_LIBDIR", (test::BinDir() / "fake-fmod").string()};
  test::ScopedEnv logEnv_{"ZOVA_FAKE_FMOD_LOG", log_.string()};
};

TEST_F(FModFake, AnotherVersionShowsTheMessageThenRaises) {
  test::ScopedEnv script("ZOVA_FAKE_FMOD", "version=3.70");
  std::vector<std::string> shown;
  TUserMessage::SetHandler([&](const std::string& text, const std::string& caption) {
    shown = {text, caption};
  });
  TADFMod driver;
  driver.SetConfigPath(FModPath());
  EXPECT_THROW(
      {
        try {
          driver.Open();
        } catch (const EZovaError& e) {
          EXPECT_STREQ(e.what(), "Wrong FMod DLL ! Version expected : 3.75");
          throw;
        }
      },
      EZovaError);
  TUserMessage::SetHandler({});
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Wrong FMod DLL ! Version expected : 3.75", "AudioEngine"}));
}

TEST_F(FModFake, ARefusedInitialisationRaisesItsText) {
  test::ScopedEnv script("ZOVA_FAKE_FMOD", "init=0");
  TADFMod driver;
  driver.SetConfigPath(FModPath());
  try {
    driver.Open();
    FAIL() << "no error";
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "TADFMod : Erreur lors de l'initialisation du Système FMod !");
  }
}

TEST_F(FModFake, ARefusedEndCallbackFreesTheStreamBeforeTheErrorLeavesOpen) {
  test::ScopedEnv script("ZOVA_FAKE_FMOD", "endcb=0");
  OpenDriver();
  auto file = std::make_shared<TAudioFile>(TFixtureSet::Get().wav44.string());
  auto reader = ReaderFor(file);
  ASSERT_TRUE(reader);
  try {
    reader->Open();
    FAIL() << "no error";
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), "TFModChannel.SetCallBack : Erreur de création du point de synchro END");
  }
  EXPECT_EQ(reader->State(), tcInit);
  EXPECT_EQ(TReaderEventQueue::Instance().RegisteredCount(), 0u);
  const int refused = CallIndex("FSOUND_Stream_SetEndCallback");
  const int closed = CallIndex("FSOUND_Stream_Close");
  ASSERT_GE(refused, 0);
  EXPECT_GT(closed, refused);
  // Nothing is left to close; the reader opens again once the library accepts.
  EXPECT_EQ(reader->Close(), AE_READER_NOT_OPEN);
}

TEST_F(FModFake, TheNetworkOpenTellsEachStateOnceAndGivesUpAfterItsTimeOut) {
  auto url = std::make_shared<TAudioFile>("http://127.0.0.1:9/radio");
  ASSERT_TRUE(url->IsValid());
  {
    test::ScopedEnv script("ZOVA_FAKE_FMOD", "openstates=-4,-4,-2,-5,-5,0");
    OpenDriver();
    auto reader = ReaderFor(url);
    ASSERT_STREQ(reader->ClassName(), "TARFModNet");
    TEvents events;
    events.Attach(*reader);
    EXPECT_EQ(reader->Open(), AE_OK);
    EXPECT_EQ(events.Codes(), "BN");
    EXPECT_EQ(reader->GetCaps(), kCapsNetStream);
    EXPECT_EQ(reader->Execute(ctSetPos, {"0"}), AE_READER_UNSUPPORTED);
    EXPECT_EQ(reader->Close(), AE_OK);
    driver_.reset();
  }
  {
    test::ScopedEnv script("ZOVA_FAKE_FMOD", "openstates=-4,-2");
    std::filesystem::remove(log_);
    OpenDriver();
    auto reader = ReaderFor(url);
    static_cast<TARFModNet&>(*reader).SetOpenTimeout(150ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader->Open(), AE_STREAM_FAILED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(reader->State(), tcInit);
    EXPECT_GE(CallIndex("FSOUND_Stream_Close"), 0);
    EXPECT_EQ(CallIndex("FSOUND_Stream_PlayEx"), -1);
  }
}

TEST_F(FModFake, LevelsPackTheLeftSideInTheLowHalf) {
  test::ScopedEnv script("ZOVA_FAKE_FMOD", "levels=0.5,0.25");
  OpenDriver();
  auto reader = ReaderFor(std::make_shared<TAudioFile>(TFixtureSet::Get().wav44.string()));
  ASSERT_EQ(reader->Open(), AE_OK);
  EXPECT_EQ(reader->GetLevel(), 0u);  // not playing
  ASSERT_EQ(reader->Play(), AE_OK);
  EXPECT_EQ(reader->GetLevel(), 32767u | (16383u << 16));
}

// ---- readers on the real library -----------------------------------------

using FModReaders = FModBase;

TEST_F(FModReaders, VolumeAndPanningAreKeptOnlyWhileAChannelIsHeld) {
  OpenDriver();
  auto reader = ReaderFor(std::make_shared<TAudioFile>(TFixtureSet::Get().wav44.string()));
  reader->SetVol(200);
  EXPECT_EQ(reader->GetVol(), 128);
  ASSERT_EQ(reader->Open(), AE_OK);
  EXPECT_EQ(reader->Execute(ctSetPan, {"30"}), AE_OK);
  EXPECT_EQ(reader->GetPan(), 30);
}

TEST_F(FModReaders, ModulesHaveNoTempoCommandAndNeverTellTheirEnd) {
  const auto& set = TFixtureSet::Get();
  OpenDriver();
  for (const auto& file : {set.mod, set.xm, set.it}) {
    SCOPED_TRACE(file.filename().string());
    auto reader = ReaderFor(std::make_shared<TAudioFile>(file.string()));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->Open(), AE_OK);
    EXPECT_EQ(reader->Execute(ctSetBpm, {"120"}), AE_READER_UNSUPPORTED);
  }
  // Played to its end, a module still says nothing.
  auto reader = ReaderFor(std::make_shared<TAudioFile>(set.mod.string()));
  TEvents events;
  events.Attach(*reader);
  ASSERT_EQ(reader->Open(), AE_OK);
  ASSERT_EQ(reader->Play(), AE_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(
      static_cast<int>(fixtures::ModuleSeconds(set.module) * 1000) + 600));
  EXPECT_EQ(events.Codes(), "");
  EXPECT_EQ(reader->State(), tcPlaying);
}

TEST_F(FModReaders, AnHttpStreamFromASlowServerTellsConnectingThenBuffering) {
  const std::string body = test::ReadFile(TFixtureSet::Get().wavLong);
  test::LocalHttpServer server;
  server.Route("/slow.wav", [&](const test::HttpRequest&) {
    test::HttpResponse r = test::HttpResponse::Text(body, "audio/wav");
    r.delay = 300ms;
    r.chunkSize = 32 * 1024;
    r.chunkDelay = 60ms;
    return r;
  });
  server.Route("/stall.wav", [&](const test::HttpRequest&) {
    test::HttpResponse r = test::HttpResponse::Text(body, "audio/wav");
    r.stallAfter = 0;
    return r;
  });
  OpenDriver();
  auto source = std::make_shared<TAudioFile>(server.Url("/slow.wav"));
  ASSERT_TRUE(source->IsValid());
  auto reader = ReaderFor(source);
  ASSERT_STREQ(reader->ClassName(), "TARFModNet");
  TEvents events;
  events.Attach(*reader);
  ASSERT_EQ(reader->Open(), AE_OK);
  EXPECT_EQ(events.Codes().substr(0, 2), "BN");
  EXPECT_EQ(reader->GetLength(), 0);
  // What the stream's decoder found is the entry's information (the windows
  // show it); it told no length.
  EXPECT_EQ(source->Info()->GetSampleRate(), 44100u);
  EXPECT_EQ(source->Info()->GetChannelMode(), "Stereo");
  EXPECT_EQ(source->Info()->GetDuration(), 0.0);
  ASSERT_EQ(reader->Play(), AE_OK);
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(reader->GetPositionMs(), 0);
  EXPECT_EQ(reader->GetLengthMs(), reader->GetPositionMs());
  EXPECT_EQ(reader->Close(), AE_OK);

  auto stalled = ReaderFor(std::make_shared<TAudioFile>(server.Url("/stall.wav")));
  static_cast<TARFModNet&>(*stalled).SetOpenTimeout(400ms);
  EXPECT_EQ(stalled->Open(), AE_STREAM_FAILED);
  EXPECT_EQ(stalled->State(), tcInit);
}

TEST_F(FModReaders, LastFmStationsLogInTuneAndPlay) {
  test::FakeLastFmService service;
  service.AddAccount("ann", "secret");
  service.SetStreamBody(test::ReadFile(TFixtureSet::Get().mp344));
  test::ScopedEnv host("ZOVA_LASTFM_HOST", service.Host());
  OpenDriver();

  auto station = std::make_shared<TAudioFile>("lastfm://ann:secret@globaltags/rock");
  ASSERT_TRUE(station->IsValid());
  auto reader = ReaderFor(station);
  ASSERT_STREQ(reader->ClassName(), "TARFModLastFM");
  EXPECT_EQ(reader->Execute(ctExt, {"SKIP"}), AE_LASTFM_NO_SESSION);
  ASSERT_EQ(reader->Open(), AE_OK);
  EXPECT_EQ(reader->GetCaps(), kCapsLastFM);
  EXPECT_EQ(reader->Execute(ctExt, {}), AE_END_OF_LIST);
  EXPECT_EQ(reader->Execute(ctExt, {"skip"}), AE_READER_BAD_EXT);
  EXPECT_EQ(reader->Execute(ctExt, {"LOVE"}), AE_OK);
  EXPECT_EQ(reader->Execute(ctSetPos, {"0"}), AE_READER_UNSUPPORTED);
  EXPECT_EQ(reader->Play(), AE_OK);
  EXPECT_EQ(reader->Close(), AE_OK);
  EXPECT_EQ(reader->Execute(ctExt, {"SKIP"}), AE_LASTFM_NO_SESSION);
  auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].station, "lastfm://globaltags/rock");
  EXPECT_EQ(calls[2].command, "love");

  // A wrong password: the login fails.
  reader->SetSource(std::make_shared<TAudioFile>("lastfm://ann:wrong@globaltags/rock"));
  EXPECT_EQ(reader->Open(), AE_LASTFM_HANDSHAKE);
  // No account in the address and an empty password in the record: nothing is sent.
  {
    zoLastFM account(zoLastFM::PathFromDriver(*driver_->Config()));
    account.SetLogin("ann");
    account.SetPwd("");
    ASSERT_TRUE(account.Save());
  }
  const size_t before = service.Server().RequestCount();
  reader->SetSource(std::make_shared<TAudioFile>("lastfm://globaltags/rock"));
  EXPECT_EQ(reader->Open(), AE_LASTFM_NO_LOGIN);
  EXPECT_EQ(service.Server().RequestCount(), before);
  // The record's account is used when the address has none.
  {
    zoLastFM account(zoLastFM::PathFromDriver(*driver_->Config()));
    account.Load();
    account.SetPwd("secret");
    ASSERT_TRUE(account.Save());
  }
  EXPECT_EQ(reader->Open(), AE_OK);
}

}  // namespace
}  // namespace zova
