#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AudioTestKit.h"
#include "BassApi.h"
#include "FmodApi.h"
#include "TestSupport.h"
#include "WavAnalysis.h"

namespace zova::test {

// Makes every library instance of the test program record to WAV files in
// one private folder (ZOVA_AUDIO_SINK=wav, ZOVA_WAV_DIR), and generates the
// fixtures first.
class TWavSinkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  static const std::filesystem::path& Folder();

 private:
  std::unique_ptr<ScopedEnv> sink_, wavDir_;
};

// One libzova-bass.so instance on its "WAV file" device.
struct TBassPlayer {
  TLibCopy copy{"libzova-bass.so", TWavSinkEnvironment::Folder()};
  TBassApi bass{copy};

  explicit TBassPlayer(uint32_t rate = 44100);
  ~TBassPlayer();
  // The recording, complete: frees the device first.
  TWavCapture Recording();
  HSTREAM Open(const std::filesystem::path& file, uint32_t flags = 0);
  HSYNC WatchEnd(uint32_t handle, TEndWatch& watch);
};

// One libzova-fmod.so instance on its "WAV file" driver.
struct TFmodPlayer {
  TLibCopy copy{"libzova-fmod.so", TWavSinkEnvironment::Folder()};
  TFmodApi fmod{copy};

  explicit TFmodPlayer(int rate = 44100);
  ~TFmodPlayer();
  TWavCapture Recording();
  bool WatchEnd(FSOUND_STREAM* stream, TEndWatch& watch);
};

}  // namespace zova::test
