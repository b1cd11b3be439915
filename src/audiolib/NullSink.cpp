#include "audiolib/NullSink.h"

#include <thread>

namespace zova {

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
  if (wakeFrame >= 0 && wakeFrame < written) {
    auto wake = TimeOfFrame(wakeFrame);
    if (wake < due) {
      std::this_thread::sleep_until(wake);
      return TWait::Woken;
    }
  }
  std::this_thread::sleep_until(due);
  return TWait::Writable;
}

bool TNullSink::Write(const int16_t*, int frames, int) {
  written_ += frames;
  return true;
}

}  // namespace zova
