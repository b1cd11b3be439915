#pragma once

#include <condition_variable>
#include <mutex>

#include "audiolib/sinks/Sink.h"

namespace zova::audiolib {

// "No sound": the mix goes nowhere, paced by the steady clock so that
// positions advance and streams end in real time.
class TNullSink : public TSink {
 public:
  // `startFrame`: where the timeline starts (a sink taking over from a lost
  // device continues its count).
  explicit TNullSink(int rate, int64_t startFrame = 0);

  TWait WaitWritable(int frames, int64_t wakeFrame) override;
  bool Write(const int16_t* data, int frames, int audible) override;
  void Idle() override { idle_ = true; }
  // Nothing is heard: larger blocks mean fewer wake-ups. Positions and ends
  // still follow the clock exactly.
  int BlockFrames(int periodFrames) const override { return 4 * periodFrames; }
  bool Discards() const override { return true; }
  void TakeBack(int64_t frame) override;
  void Interrupt() override;

 protected:
  // Called when the clock starts again after an idle time of `gapFrames`.
  virtual void OnRestart(int64_t gapFrames) {}

 private:
  // Sleeps until `until` or an interruption; true when interrupted.
  bool SleepUntil(TClock::time_point until);

  bool started_ = false;
  bool idle_ = false;
  std::mutex waitMutex_;
  std::condition_variable waitWake_;
  bool interrupted_ = false;
};

}  // namespace zova::audiolib
