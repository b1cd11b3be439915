/*
 * Turns the last anchor a sink reported into a running count of played frames, kept between the
 * previous answer and the frames written, and maps frames back to clock times.
 */
#include "audiolib/sinks/Sink.h"

#include <algorithm>

namespace zova::audiolib {

int64_t TSink::PlayedFrames() const {
  std::lock_guard lock(anchorMutex_);
  int64_t played = anchorFrame_;
  if (running_) {
    auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - anchorTime_);
    // Elapsed microseconds times the rate: 0.5 s at 48000 Hz adds 24000 frames.
    played += elapsed.count() * rate_ / 1000000;
  }
  played = std::clamp<int64_t>(played, lastPlayed_, std::max(lastPlayed_, written_.load()));
  lastPlayed_ = played;
  return played;
}

void TSink::Anchor(int64_t frame, TClock::time_point when, bool running) {
  std::lock_guard lock(anchorMutex_);
  anchorFrame_ = frame;
  anchorTime_ = when;
  running_ = running;
}

TSink::TClock::time_point TSink::TimeOfFrame(int64_t frame) const {
  std::lock_guard lock(anchorMutex_);
  return anchorTime_ + std::chrono::microseconds((frame - anchorFrame_) * 1000000 / rate_);
}

}  // namespace zova::audiolib
