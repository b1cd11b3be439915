#pragma once

#include <cstdint>
#include <string>

#include "media/AudioFileSample.h"

namespace zova::test {

// A tiny audio format for tests, so that the information, source and list
// code can be exercised with real files before and besides the real format
// readers. A ".zft" file is "ZFT1", the sample rate (32-bit little-endian),
// the duration in milliseconds (32-bit little-endian), then the title; a
// title "tags:A|B|C|N" gives title A, artist B, album C and track N (the
// last ones optional) and marks the file as tagged. Registered for the extension "zft" by
// RegisterFakeFormat().
class TAfiFakeTone : public TAudioFileSample {
 public:
  TAfiFakeTone() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  bool LoadFromSource(TByteSource& source) override;
  bool IsValid() const override { return valid_; }
  std::string GetChannelMode() const override { return valid_ ? "Mono" : ""; }
  double GetDuration() const override { return durationMs_ / 1000.0; }
  uint32_t GetSampleRate() const override { return sampleRate_; }
  uint32_t GetBitRate() const override { return valid_ ? sampleRate_ * 16 / 1000 : 0; }
  bool HasTags() const override { return tagged_; }
  std::string GetTitle() const override { return title_; }
  std::string GetArtist() const override { return artist_; }
  std::string GetAlbum() const override { return album_; }
  int GetTrack() const override { return track_; }

 private:
  bool valid_ = false;
  bool tagged_ = false;
  uint32_t sampleRate_ = 0;
  uint32_t durationMs_ = 0;
  int track_ = 0;
  std::string title_, artist_, album_;
};

// The bytes of a ".zft" file.
std::string FakeToneBytes(uint32_t sampleRate, uint32_t durationMs, const std::string& title = {});

// Registers "zft" in the process-wide format registry (once).
void RegisterFakeFormat();

}  // namespace zova::test
