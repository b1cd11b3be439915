#include "audiolib/sinks/NullSink.h"

namespace zova::audiolib {

TNullSink::TNullSink(int rate, int64_t startFrame) : TSink(rate) {
  written_ = startFrame;
  Anchor(startFrame, TClock::now(), false);
}

TSink::TWait TNullSink::WaitWritable(int frames, int64_t wakeFrame) {
  auto now = TClock::now();
  int64_t written = written_.load();
  if (!started_) {
    started_ = true;
    idle_ = false;
    Anchor(written, now, true);
    return TWait::Writable;
  }
  // The next block plays once everything written has played.
  auto due = TimeOfFrame(written);
  if (idle_) {
    idle_ = false;
    if (now > due) {  // the clock stood still while nothing played
      OnRestart((now - due) / std::chrono::microseconds(1) * rate_ / 1000000);
      Anchor(written, now, true);
      return TWait::Writable;
    }
  } else if (now - due > std::chrono::seconds(1)) {
    Anchor(written, now, true);  // far behind (a suspended machine): start again
    return TWait::Writable;
  }
  // Output that goes nowhere is mixed a little before the last block has
  // played, so that a late wake-up never holds the clock back.
  if (Discards()) due -= std::chrono::milliseconds(10);
  if (wakeFrame >= 0 && wakeFrame < written) {
    auto wake = TimeOfFrame(wakeFrame);
    if (wake < due) {
      SleepUntil(wake);
      return TWait::Woken;
    }
  }
  return SleepUntil(due) ? TWait::Woken : TWait::Writable;
}

bool TNullSink::SleepUntil(TClock::time_point until) {
  std::unique_lock lock(waitMutex_);
  bool interrupted = waitWake_.wait_until(lock, until, [this] { return interrupted_; });
  interrupted_ = false;
  return interrupted;
}

void TNullSink::Interrupt() {
  {
    std::lock_guard lock(waitMutex_);
    interrupted_ = true;
  }
  waitWake_.notify_all();
}

void TNullSink::TakeBack(int64_t frame) {
  if (frame < written_.load()) written_ = frame;
}

bool TNullSink::Write(const int16_t*, int frames, int) {
  written_ += frames;
  return true;
}

}  // namespace zova::audiolib
