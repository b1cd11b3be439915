/*
 * Connects library instances to the WAV-recording sink and gives tests one-line setup for each
 * library. The environment runs before any test: it generates the fixtures and sets the two
 * variables that make each instance write a WAV file, named after its copy's stem, into one shared
 * temporary folder. Each player loads its own copy into that folder, finds the device or driver
 * named "WAV file" and initializes on it; Recording shuts the instance down so the file is
 * complete, then parses it. End notifications from either library reach a TEndWatch passed as user
 * data.
 */
#include "Players.h"

#include <string>

namespace zova::test {
namespace {

// The user pointer is the TEndWatch given to WatchEnd, which must outlive the sync.
void OnBassEnd(HSYNC, uint32_t, uint32_t, void* user) {
  static_cast<TEndWatch*>(user)->Hit();
}

// An end callback carries no audio, so the buffer is expected null and the length 0.
signed char OnFmodEnd(FSOUND_STREAM*, void* buffer, int length, void* user) {
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(length, 0);
  static_cast<TEndWatch*>(user)->Hit();
  return 1;
}

}  // namespace

void TWavSinkEnvironment::SetUp() {
  TFixtureSet::Get();
  // Set before any library copy loads and released again in TearDown.
  sink_ = std::make_unique<ScopedEnv>("ZOVA_AUDIO_SINK", "wav");
  wavDir_ = std::make_unique<ScopedEnv>("ZOVA_WAV_DIR", Folder().string());
}

void TWavSinkEnvironment::TearDown() {
  sink_.reset();
  wavDir_.reset();
}

const std::filesystem::path& TWavSinkEnvironment::Folder() {
  // A static TempDir gives one folder for the whole process, shared by every copy and its WAV
  // file.
  static TempDir dir;
  return dir.path();
}

TBassPlayer::TBassPlayer(uint32_t rate) {
  BASS_DEVICEINFO info{};
  uint32_t wav = 0;
  for (uint32_t i = 0; bass.BASS_GetDeviceInfo(i, &info); ++i)
    if (std::string(info.name) == "WAV file") wav = i;
  // wav stays 0 when no device has that name, which fails this check; the device list puts "WAV
  // file" after "No sound" and "Default output".
  EXPECT_GT(wav, 1u);
  EXPECT_TRUE(bass.BASS_Init(static_cast<int>(wav), rate, BASS_DEVICE_LATENCY, nullptr, nullptr))
      << bass.BASS_ErrorGetCode();
}

TBassPlayer::~TBassPlayer() {
  bass.BASS_Free();
}

TWavCapture TBassPlayer::Recording() {
  // Freeing the device ends the recording, so Load reads the finished file.
  bass.BASS_Free();
  return TWavCapture::Load(TWavSinkEnvironment::Folder() / (copy.Stem() + ".wav"));
}

HSTREAM TBassPlayer::Open(const std::filesystem::path& file, uint32_t flags) {
  return bass.BASS_StreamCreateFile(0, file.c_str(), 0, 0, flags);
}

HSYNC TBassPlayer::WatchEnd(uint32_t handle, TEndWatch& watch) {
  return bass.BASS_ChannelSetSync(handle, BASS_SYNC_END, 0, OnBassEnd, &watch);
}

TFmodPlayer::TFmodPlayer(int rate) {
  int wav = -1;
  for (int i = 0; i < fmod.FSOUND_GetNumDrivers(); ++i)
    if (std::string(fmod.FSOUND_GetDriverName(i)) == "WAV file") wav = i;
  EXPECT_GT(wav, 1);
  // Output, driver, mixer and window are all set before FSOUND_Init.
  EXPECT_TRUE(fmod.FSOUND_SetOutput(FSOUND_OUTPUT_SYSTEM));
  EXPECT_TRUE(fmod.FSOUND_SetDriver(wav));
  EXPECT_TRUE(fmod.FSOUND_SetMixer(FSOUND_MIXER_QUALITY_AUTODETECT));
  EXPECT_TRUE(fmod.FSOUND_SetHWND(nullptr));
  EXPECT_TRUE(fmod.FSOUND_Init(rate, 128, 0)) << fmod.FSOUND_GetError();
}

TFmodPlayer::~TFmodPlayer() {
  fmod.FSOUND_Close();
}

TWavCapture TFmodPlayer::Recording() {
  // Closing ends the recording before the file is read.
  fmod.FSOUND_Close();
  return TWavCapture::Load(TWavSinkEnvironment::Folder() / (copy.Stem() + ".wav"));
}

bool TFmodPlayer::WatchEnd(FSOUND_STREAM* stream, TEndWatch& watch) {
  return fmod.FSOUND_Stream_SetEndCallback(stream, OnFmodEnd, &watch) != 0;
}

}  // namespace zova::test
