#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "audiolib/sinks/NullSink.h"

namespace zova::audiolib {

// "WAV file": the mix, paced in real time like "No sound", written to a
// 16-bit stereo WAV file. Silence while nothing plays is written when the next
// sound comes (so pauses show), never after the last sound.
class TWavFileSink : public TNullSink {
 public:
  ~TWavFileSink() override;
  static std::unique_ptr<TWavFileSink> Open(const std::string& path, int rate);

  bool Write(const int16_t* data, int frames, int audible) override;
  // The file is what is heard: blocks of one update period, as a device.
  int BlockFrames(int periodFrames) const override { return periodFrames; }
  // What is written is kept.
  bool Discards() const override { return false; }
  void TakeBack(int64_t) override {}

 protected:
  void OnRestart(int64_t gapFrames) override { pendingSilence_ += gapFrames; }

 private:
  TWavFileSink(int rate, std::FILE* file) : TNullSink(rate), file_(file) {}
  bool WriteHeader();

  std::FILE* file_;
  int64_t dataFrames_ = 0;
  int64_t pendingSilence_ = 0;
  int64_t framesSinceHeader_ = 0;
  bool failed_ = false;
};

}  // namespace zova::audiolib
