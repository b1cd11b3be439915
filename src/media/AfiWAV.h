/*
 * Adapts a TWAVfile reader to the sample-file interface. It overrides neither TagKind nor any tag
 * getter, so those keep the base class behavior, and the bit rate is computed in the .cpp from the
 * byte rate.
 */
#pragma once

#include "media/AudioFileSample.h"
#include "media/WAVfile.h"

namespace zova {

// A RIFF WAVE file (".wav"); no tags.
class TAfiWAV : public TAudioFileSample {
 public:
  TAfiWAV() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  bool IsValid() const override { return wav_.valid; }
  std::string GetChannelMode() const override { return wav_.ChannelModeName(); }
  double GetDuration() const override { return wav_.Duration(); }
  uint32_t GetSampleRate() const override { return wav_.sampleRate; }
  uint32_t GetBitRate() const override;

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  const TWAVfile& Reader() const { return wav_; }

 private:
  TWAVfile wav_;
};

}  // namespace zova
