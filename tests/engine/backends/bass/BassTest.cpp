// The BASS family below the engine objects: binding, driver and what only its
// readers do, over the real libzova-bass.so on its "No sound" and default
// devices (forced to no sound), and over a probe-only stand-in where only it
// shows a case. The contract both families' readers share is tested in
// ReaderFamiliesTest.cpp.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "common/UserMessage.h"
#include "engine/backends/PrivateCopyFolder.h"
#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "engine/backends/bass/ARBassLastFM.h"
#include "engine/backends/bass/ARBassMod.h"
#include "engine/backends/bass/ARBassStream.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/config/zoBassDriver.h"
#include "engine/config/zoUser.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/CommandTokens.h"
#include "fixtures/ModuleSpec.h"
#include "fixtures/WavFixture.h"
#include "fixtures/XmFixture.h"
#include "media/AfiFLAC.h"
#include "media/AfiM4A.h"
#include "media/AfiOggFLAC.h"
#include "media/AfiOpus.h"
#include "media/AfiRadioLastFM.h"
#include "media/AfiWMA.h"
#include "media/AudioFile.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

class BassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConfigFileName(dir_ / "zoAudioEngine.xml");  // written with its defaults
    driverPath_ = zoUser::Open("player")->AudioGroupPath("AG1") + "/zoBassDriver";
  }
  void TearDown() override {
    TAudioEngine::FreeSingletons();
    SetConfigFileName({});
    TUserMessage::SetHandler({});
  }
  std::unique_ptr<TADBass> OpenDriver() {
    auto driver = std::make_unique<TADBass>();
    driver->SetConfigPath(driverPath_);
    EXPECT_TRUE(driver->Open());
    return driver;
  }
  std::shared_ptr<TAudioFile> Wav(const std::string& name, double seconds) {
    fixtures::TTone tone;
    tone.seconds = seconds;
    fixtures::MakeWav((dir_ / name).string(), tone);
    return std::make_shared<TAudioFile>((dir_ / name).string());
  }
  // A reader of the driver for the file, opened.
  std::unique_ptr<TAudioReader> Open(TADBass& driver, std::shared_ptr<TAudioFile> file) {
    auto reader = driver.CreateReader(*file);
    EXPECT_NE(reader, nullptr);
    if (!reader) return nullptr;
    reader->SetAudioFile(file);
    EXPECT_EQ(reader->Open(), AE_OK);
    return reader;
  }
  void SetBassProperty(const char* name, const char* value) {
    zoBassDriver record(driverPath_);
    record.Load();
    record.SetProperty(name, value);
    ASSERT_TRUE(record.Save());
  }

  TempDir dir_;
  ScopedEnv sink_{"ZOVA_AUDIO_SINK", "null"};
  ScopedEnv libdir_{"ZOVA_LIBDIR", test::BinDir().string()};
  std::string driverPath_;
};

TEST_F(BassTest, ProbeBindingsUsePrivateIndependentCopies) {
  TAEBassTest first, second;
  EXPECT_EQ(first.CheckVersion(), 1);
  EXPECT_EQ(first.GetDevices(nullptr), -1);
  EXPECT_EQ(first.BASS_GetVersion(), 0u);  // nothing bound: the guard answers
  ASSERT_TRUE(first.Load(""));
  const std::string copy = first.CopyPath();
  EXPECT_EQ(fs::path(copy).parent_path(), TPrivateCopyFolder::Path());
  EXPECT_TRUE(first.Load(""));  // already loaded: no new copy
  EXPECT_EQ(first.CopyPath(), copy);
  ASSERT_TRUE(second.Load(""));
  EXPECT_NE(second.CopyPath(), copy);
  EXPECT_EQ(first.CheckVersion(), 0);
  std::vector<std::string> devices;
  EXPECT_GE(first.GetDevices(&devices), 3);
  EXPECT_EQ(devices.front(), "No sound");
  EXPECT_EQ(devices.back(), "WAV file");
  // Each copy is an instance of its own: both take device 0.
  EXPECT_TRUE(first.BASS_Init(0, 44100, 0));
  EXPECT_TRUE(second.BASS_Init(0, 44100, 0));
  EXPECT_EQ(second.BASS_GetDevice(), 0u);
  EXPECT_EQ(first.Description(), "ZOVA - BASS 2.40");
  EXPECT_EQ(first.ShortName(), "bass");
  EXPECT_TRUE(first.Unload());
  EXPECT_EQ(first.CheckVersion(), 1);
  EXPECT_TRUE(fs::exists(copy));  // Unload keeps the copy, destruction deletes it
  auto gone = std::make_unique<TAEBass>();
  ASSERT_TRUE(gone->Load(""));
  const std::string goneCopy = gone->CopyPath();
  ASSERT_TRUE(fs::exists(goneCopy));
  gone.reset();
  EXPECT_FALSE(fs::exists(goneCopy));
  EXPECT_FALSE(TAEBassTest().Load((dir_ / "missing.so").string()));
}

TEST_F(BassTest, ALibraryWithoutTheProbeFunctionsRaisesTheAssertion) {
  TAEBassTest probe;
  try {
    probe.Load((test::BinDir() / "libzova-testlib.so").string());
    FAIL() << "no error raised";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to find BASS_GetVersion in " + probe.CopyPath());
  }
  EXPECT_TRUE(probe.Loaded());  // released by Unload or destruction
}

TEST_F(BassTest, MissingOptionalFunctionsGiveFailureValuesNotCrashes) {
  TempDir libs;
  fs::copy_file(test::BinDir() / "libzova-fakebass.so", libs / "libzova-bass.so");
  ScopedEnv libdir("ZOVA_LIBDIR", libs.path().string());
  std::vector<std::string> messages;
  TUserMessage::SetHandler([&](const std::string& text, const std::string& caption) {
    messages.push_back(caption + ": " + text);
  });

  TADBass closed;
  EXPECT_EQ(closed.GetName(), "BASS 0.00");
  EXPECT_EQ(closed.GetDevice(), -1);
  EXPECT_EQ(closed.GetVolume(), 0);
  EXPECT_EQ(closed.GetDevices(nullptr), -1);

  auto driver = OpenDriver();
  EXPECT_EQ(driver->GetName(), "BASS 2.04");
  std::vector<std::string> devices;
  EXPECT_EQ(driver->GetDevices(&devices), 2);  // the disabled one is left out
  EXPECT_EQ(devices, (std::vector<std::string>{"Silence", "Speaker"}));
  EXPECT_EQ(driver->GetDevice(), 1);
  // No BASS_GetVolume / BASS_SetVolume: the driver's errors, no crash.
  try {
    driver->GetVolume();
    FAIL();
  } catch (const EZovaError& e) {
    EXPECT_STREQ(e.what(), TADBass::kVolumeReadFailed);
  }
  EXPECT_THROW(driver->SetVolume(10), EZovaError);
  // No stream functions: the reader answers AE_STREAM_FAILED and stays closed.
  auto file = Wav("a.wav", 0.2);
  auto reader = driver->CreateReader(*file);
  ASSERT_NE(reader, nullptr);
  reader->SetAudioFile(file);
  EXPECT_EQ(reader->Open(), AE_STREAM_FAILED);
  EXPECT_EQ(reader->State(), tcInit);
  EXPECT_EQ(reader->Play(), AE_OK);
  EXPECT_EQ(reader->Close(), AE_READER_NOT_OPEN);
  reader.reset();
  driver.reset();

  // Another version: the message, then the error.
  {
    ScopedEnv version("ZOVA_FAKE_BASS_VERSION", "02030000");
    TADBass wrong;
    wrong.SetConfigPath(driverPath_);
    try {
      wrong.Open();
      FAIL();
    } catch (const EZovaError& e) {
      EXPECT_STREQ(e.what(), "Wrong Bass DLL ! Version expected : 2.40");
    }
    EXPECT_EQ(messages,
              (std::vector<std::string>{"VirureVavuvo: Wrong Bass DLL ! Version expected : 2.40"}));
  }
  // A device that cannot start: the error; the binding stays until Close.
  {
    ScopedEnv init("ZOVA_FAKE_BASS_INIT", "0");
    TADBass failing;
    failing.SetConfigPath(driverPath_);
    try {
      failing.Open();
      FAIL();
    } catch (const EZovaError& e) {
      EXPECT_STREQ(e.what(), "TBassEngine : Erreur lors de l'initialisation du Système BASS !");
    }
    EXPECT_FALSE(failing.Opened());
    EXPECT_EQ(failing.GetVolume(), 0);
    EXPECT_EQ(failing.GetDevice(), 1);  // the configured one
    EXPECT_EQ(failing.CreateReader(*file), nullptr);
    EXPECT_FALSE(failing.Open());
    failing.Close();
    ScopedEnv works("ZOVA_FAKE_BASS_INIT", "1");
    EXPECT_TRUE(failing.Open());
  }
}

TEST_F(BassTest, DriverOverTheRealLibrary) {
  auto driver = OpenDriver();
  EXPECT_FALSE(driver->Open());  // opened already
  EXPECT_DOUBLE_EQ(driver->GetVersion(), 2.04);
  EXPECT_EQ(driver->GetName(), "BASS 2.04");
  EXPECT_EQ(driver->GetDriverFlags(), 7);
  EXPECT_EQ(driver->GetDevice(), 1);
  for (int v : {0, 64, 200, 255}) {
    driver->SetVolume(v);
    EXPECT_EQ(driver->GetVolume(), v);
  }
  std::vector<const TAfiClass*> formats;
  EXPECT_EQ(driver->GetSupportedFormats(&formats), 13);
  // Last registered first: the formats added after the original eight.
  EXPECT_EQ(std::vector<const TAfiClass*>(formats.begin(), formats.begin() + 6),
            (std::vector<const TAfiClass*>{&TAfiOggFLAC::Class(), &TAfiM4A::Class(),
                                           &TAfiOpus::Class(), &TAfiFLAC::Class(),
                                           &TAfiWMA::Class(), &TAfiRadioLastFM::Class()}));
  EXPECT_STREQ(formats.back()->Name(), "TAfiWAV");
  // Its record now exists, with the defaults.
  zoBassDriver record(driverPath_);
  EXPECT_TRUE(record.Load());
  EXPECT_EQ(record.GetMixRate(), 44100);
  // A second driver holds a second library instance.
  auto second = OpenDriver();
  EXPECT_NE(second->Library()->CopyPath(), driver->Library()->CopyPath());
  second->SetVolume(10);
  EXPECT_EQ(driver->GetVolume(), 255);
}

TEST_F(BassTest, StreamReaderCommandsValuesAndLengths) {
  auto driver = OpenDriver();
  auto shortFile = Wav("short.wav", 0.5);
  auto reader = Open(*driver, shortFile);
  ASSERT_NE(reader, nullptr);
  // Lengths in bytes of the decoded stream (the shared reader contract is in
  // ReaderFamiliesTest.cpp).
  EXPECT_EQ(reader->GetLength(), 88200);
  EXPECT_EQ(reader->GetLengthMs(), 500);
  EXPECT_EQ(reader->Execute(ctSetPos, {"88200"}), AE_OK);
  EXPECT_EQ(reader->GetPosition(), 0);  // SETPOS at the length was ignored
  for (int pan : {0, 64, 128, 255}) {
    reader->SetPan(pan);
    EXPECT_NEAR(reader->GetPan(), pan, 1) << pan;
  }
  reader->SetVol(77);
  EXPECT_EQ(reader->GetVol(), 77);
  // Playing twice or pausing twice changes nothing.
  EXPECT_EQ(reader->Play(), AE_OK);
  EXPECT_EQ(reader->Play(), AE_OK);
  EXPECT_EQ(reader->Pause(), AE_OK);
  EXPECT_EQ(reader->Pause(), AE_OK);
  EXPECT_EQ(reader->State(), tcPaused);
  EXPECT_EQ(reader->Stop(), AE_OK);
  EXPECT_EQ(reader->State(), tcOpen);

  // Pointed at another file, the reader applies the values given while
  // closed when it opens.
  reader->SetAudioFile(Wav("long.wav", 1.5));
  reader->SetVol(30);
  EXPECT_EQ(reader->Open(), AE_OK);
  EXPECT_EQ(reader->GetLengthMs(), 1500);
  EXPECT_EQ(reader->GetVol(), 30);
  EXPECT_EQ(reader->Close(), AE_OK);

  // With HiPosRes the stream is made with the pre-scan flag.
  SetBassProperty("HiPosRes", "TRUE");
  auto hiRes = OpenDriver();
  auto scanned = Open(*hiRes, shortFile);
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(
      hiRes->Library()->BASS_ChannelGetInfo(static_cast<TARBassStream&>(*scanned).Handle(), &info));
  EXPECT_EQ(info.flags & BASS_STREAM_PRESCAN, static_cast<uint32_t>(BASS_STREAM_PRESCAN));
}

TEST_F(BassTest, ModuleReaderTimeTempoAndFlags) {
  SetBassProperty("ModOption", "32768");  // 0x8000, a flag the reader adds too
  auto driver = OpenDriver();
  fixtures::TModuleSpec layout;  // 2 orders of 16 rows: 1.92 s
  fixtures::MakeXm((dir_ / "song.xm").string(), layout);
  auto song = std::make_shared<TAudioFile>((dir_ / "song.xm").string());
  auto reader = Open(*driver, song);
  ASSERT_NE(reader, nullptr);
  auto& mod = static_cast<TARBassMod&>(*reader);
  EXPECT_EQ(mod.GetCaps(), 63);
  EXPECT_EQ(mod.GetLength(), 2);  // orders
  // The duration of the song, not of its order count.
  EXPECT_NEAR(mod.GetLengthMs(), fixtures::ModuleSeconds(layout) * 1000, 25);
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(driver->Library()->BASS_ChannelGetInfo(mod.Handle(), &info));
  EXPECT_EQ(info.flags,
            static_cast<uint32_t>(BASS_MUSIC_POSRESET | BASS_MUSIC_STOPBACK | BASS_MUSIC_PRESCAN));

  EXPECT_EQ(mod.Execute(ctSetBpm, {"300"}), AE_BAD_VALUE);
  EXPECT_EQ(mod.Execute(ctSetBpm, {}), AE_BAD_ARG_COUNT);
  EXPECT_EQ(mod.Execute(ctSetBpm, {"120"}), AE_OK);
  EXPECT_EQ(mod.LastBPM(), 120);
  float tempo = 0;
  ASSERT_TRUE(
      driver->Library()->BASS_ChannelGetAttribute(mod.Handle(), BASS_ATTRIB_MUSIC_BPM, &tempo));
  EXPECT_NEAR(tempo * 255, 120, 0.01);  // the library takes n / 255 as n BPM
}

TEST_F(BassTest, LastFmPlaceholderAccountSendsNothing) {
  auto driver = OpenDriver();
  TAudioFile station("lastfm://globaltags/jazz");
  auto reader = driver->CreateReader(station);
  ASSERT_NE(reader, nullptr);
  // The default account record is the placeholder: nothing is sent.
  reader->SetAudioFile(std::make_shared<TAudioFile>("lastfm://globaltags/jazz"));
  EXPECT_EQ(reader->Open(), AE_LASTFM_NO_LOGIN);
  EXPECT_EQ(static_cast<TARBassLastFM&>(*reader).Client(), nullptr);
}

}  // namespace
}  // namespace zova
