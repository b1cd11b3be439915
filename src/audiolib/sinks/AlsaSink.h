#pragma once

#include <memory>

#include "audiolib/sinks/Sink.h"

namespace zova::audiolib {

// Playback through ALSA's "default" device, the fallback when no PulseAudio
// server answers.
class TAlsaSink : public TSink {
 public:
  ~TAlsaSink() override;
  static std::unique_ptr<TAlsaSink> Open(int rate, int bufferMs, int periodMs);

  TWait WaitWritable(int frames, int64_t wakeFrame) override;
  bool Write(const int16_t* data, int frames, int audible) override;

 private:
  explicit TAlsaSink(int rate) : TSink(rate) {}
  void UpdateClock();

  void* pcm_ = nullptr;  // snd_pcm_t*
};

}  // namespace zova::audiolib
