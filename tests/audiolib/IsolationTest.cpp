// Each loaded copy of a library is its own instance: the libraries export
// only their C interface, bind their own symbols first and have no symbol a
// second copy would share; two copies hold separate devices, volumes and
// streams.

#include <gtest/gtest.h>

#include <thread>

#include "Players.h"

namespace zova::test {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::vector<std::string>& command) {
  ProcessResult r = RunProcess(command);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return SplitLines(r.out);
}

TEST(Isolation, LibrariesExportOnlyTheirInterfaceAndShareNothing) {
  if (!HaveProgram("nm") || !HaveProgram("readelf")) GTEST_SKIP() << "binutils are not installed";
  for (const std::string library : {"libzova-bass.so", "libzova-fmod.so"}) {
    SCOPED_TRACE(library);
    std::string path = (BinDir() / library).string();
    int exported = 0;
    for (const std::string& line : Lines({"nm", "-D", "--defined-only", path})) {
      std::string type = line.substr(line.find(' ') + 1, 1);
      std::string name = line.substr(line.rfind(' ') + 1);
      EXPECT_NE(type, "u") << "unique symbol shared between copies: " << name;
      bool api = name.rfind("BASS_", 0) == 0 || name.rfind("FSOUND_", 0) == 0 ||
                 name.rfind("FMUSIC_", 0) == 0;
      EXPECT_TRUE(api) << "exported: " << name;
      ++exported;
    }
    // BASS's functions, BASS_ErrorGetText and BASS_ChannelGetStreamTitle;
    // FMOD's functions, the two radio title functions and
    // FSOUND_Stream_GetFormat.
    EXPECT_EQ(exported, library == "libzova-bass.so" ? 34 : 47);
    bool symbolic = false;
    for (const std::string& line : Lines({"readelf", "-d", path}))
      if (line.find("SYMBOLIC") != std::string::npos) symbolic = true;
    EXPECT_TRUE(symbolic) << "not linked with -Bsymbolic";
  }
}

TEST(Isolation, TwoCopiesHoldTheirOwnDevicesVolumesAndStreams) {
  TempDir dir;
  ScopedEnv sink("ZOVA_AUDIO_SINK", "null");
  TLibCopy first("libzova-fmod.so", dir.path()), second("libzova-fmod.so", dir.path());
  TFmodApi a(first), b(second);
  ASSERT_TRUE(a.FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
  ASSERT_TRUE(a.FSOUND_Init(22050, 8, 0));
  ASSERT_TRUE(b.FSOUND_SetDriver(2));
  ASSERT_TRUE(b.FSOUND_Init(44100, 8, 0));
  EXPECT_EQ(a.FSOUND_GetDriver(), 0);
  EXPECT_EQ(b.FSOUND_GetDriver(), 2);
  a.FSOUND_SetSFXMasterVolume(10);
  b.FSOUND_SetSFXMasterVolume(250);
  EXPECT_EQ(a.FSOUND_GetSFXMasterVolume(), 10);
  EXPECT_EQ(b.FSOUND_GetSFXMasterVolume(), 250);
  const TFixtureSet& fx = TFixtureSet::Get();
  FSOUND_STREAM* s = a.FSOUND_Stream_Open(fx.wav22.c_str(), 0x131, 0, 0);
  ASSERT_NE(s, nullptr);
  int channel = a.FSOUND_Stream_Play(FSOUND_FREE, s);
  ASSERT_GE(channel, 0);
  EXPECT_EQ(b.FSOUND_Stream_GetOpenState(s), FSOUND_OPENSTATE_INVALID);
  EXPECT_FALSE(b.FSOUND_SetPaused(channel, 1));
  a.FSOUND_Close();  // the second copy plays on
  FSOUND_STREAM* t = b.FSOUND_Stream_Open(fx.wav22.c_str(), 0x131, 0, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_GE(b.FSOUND_Stream_Play(FSOUND_FREE, t), 0);
  std::this_thread::sleep_for(100ms);
  EXPECT_GT(b.FSOUND_Stream_GetTime(t), 0);
  b.FSOUND_Close();
}

TEST(Isolation, UnloadingACopyThatWasNotClosedStopsItsThreads) {
  TempDir dir;
  ScopedEnv sink("ZOVA_AUDIO_SINK", "null");
  for (int i = 0; i < 3; ++i) {
    TLibCopy copy("libzova-bass.so", dir.path());
    TBassApi bass(copy);
    ASSERT_TRUE(bass.BASS_Init(0, 44100, 0, nullptr, nullptr));
    HSTREAM h = bass.BASS_StreamCreateFile(0, TFixtureSet::Get().wav44.c_str(), 0, 0, 0);
    ASSERT_TRUE(bass.BASS_ChannelPlay(h, 1));
    std::this_thread::sleep_for(30ms);
    // No BASS_Free: dlclose must not leave a mixer thread running unmapped code.
  }
}

}  // namespace
}  // namespace zova::test
