#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace zova::audiolib {

// Where the mix goes: a device, a file or nowhere. Always 16-bit stereo at
// the instance's mixing rate. Only the mixer thread writes; PlayedFrames may
// be read from any thread.
class TSink {
 public:
  enum class TWait { Writable, Woken, Failed };

  explicit TSink(int rate) : rate_(rate) {}
  virtual ~TSink() = default;
  TSink(const TSink&) = delete;
  TSink& operator=(const TSink&) = delete;

  int Rate() const { return rate_; }

  // Waits until `frames` frames can be written, or earlier when frame
  // `wakeFrame` (>= 0) has been heard. Failed: the device is gone.
  virtual TWait WaitWritable(int frames, int64_t wakeFrame) = 0;
  // `audible` <= frames: how many of the frames carry a playing stream; the
  // rest is the silence after the last stream ended.
  virtual bool Write(const int16_t* data, int frames, int audible) = 0;
  // Nothing more to write for now: let the device run dry.
  virtual void Idle() {}
  // Frames to mix per block, given the instance's update period.
  virtual int BlockFrames(int periodFrames) const { return periodFrames; }

  // True when what is written goes nowhere: whatever was written ahead of the
  // clock can be taken back (TakeBack) and mixed again.
  virtual bool Discards() const { return false; }
  // Moves the written count back to `frame` (between played and written).
  // Only for sinks that discard; the mixer's lock is held.
  virtual void TakeBack(int64_t frame) {}
  // Ends the current or next WaitWritable early (it returns Woken).
  virtual void Interrupt() {}

  // Frames heard so far on this sink's timeline (never more than written).
  int64_t PlayedFrames() const;
  int64_t WrittenFrames() const { return written_.load(); }

 protected:
  using TClock = std::chrono::steady_clock;
  // The sink reports that frame `frame` was heard at `when`; with `running`
  // the count goes on with the clock (up to the frames written).
  void Anchor(int64_t frame, TClock::time_point when, bool running);
  TClock::time_point TimeOfFrame(int64_t frame) const;

  const int rate_;
  std::atomic<int64_t> written_{0};

 private:
  mutable std::mutex anchorMutex_;
  int64_t anchorFrame_ = 0;
  TClock::time_point anchorTime_ = TClock::now();
  bool running_ = false;
  mutable int64_t lastPlayed_ = 0;  // what PlayedFrames answered last: it never goes back
};

}  // namespace zova::audiolib
