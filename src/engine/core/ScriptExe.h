#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "common/Semaphore.h"
#include "engine/core/AudioInstruction.h"
#include "engine/core/ResultCodes.h"

namespace zova {

class TAudioSession;

// A session's executor: takes instruction text, keeps each instruction in
// the immediate or the scheduled queue on the session's millisecond clock
// and executes it when due.
//
// The scheduled queue keeps submission order and is never sorted: an
// instruction due later holds back every instruction submitted after it.
class TScriptExe {
 public:
  // Executed instructions whose result was not 0 are kept for inspection;
  // only the most recent ones, so a long-running player does not grow.
  static constexpr size_t kRetainedLimit = 1000;

  explicit TScriptExe(TAudioSession& session);
  ~TScriptExe();
  TScriptExe(const TScriptExe&) = delete;
  TScriptExe& operator=(const TScriptExe&) = delete;

  bool StartClock();
  TAEResult Submit(std::string_view text);
  void Tick();
  // True while an instruction waits in either queue.
  bool HasWork() const { return !immediate_.empty() || !scheduled_.empty(); }
  void RunImmediate();
  void RunScheduled();

  // Milliseconds since StartClock, never going backwards.
  int64_t ClockNow() const;
  bool Started() const { return started_; }
  // Stops for good: nothing more is accepted or executed.
  void Stop() { started_ = false; }

  size_t ImmediateCount() const { return immediate_.size(); }
  size_t ScheduledCount() const { return scheduled_.size(); }
  const std::deque<std::unique_ptr<TAudioInstruction>>& Retained() const { return retained_; }
  int64_t LastTime() const { return lastTime_; }
  int64_t LastDoneTime() const { return lastDoneTime_; }
  // Due time of the first scheduled instruction (the one that holds the
  // queue), or -1 when none waits.
  int64_t NextDueTime() const;

  // The clock source, in milliseconds on any steady scale; steady_clock by
  // default. Tests replace it; a started clock restarts at 0 on the new source.
  void SetClockSource(std::function<int64_t()> source) {
    clock_ = std::move(source);
    if (started_) startMs_ = clock_();
  }

 private:
  void Finish(std::unique_ptr<TAudioInstruction> instruction, TAEResult code, int64_t t);
  TAEResult Run(TAudioInstruction& instruction);

  TAudioSession& session_;
  TSemaphore guard_{1, 1};
  std::function<int64_t()> clock_;
  int64_t startMs_ = 0;
  bool started_ = false;
  std::deque<std::unique_ptr<TAudioInstruction>> immediate_;
  std::deque<std::unique_ptr<TAudioInstruction>> scheduled_;
  std::deque<std::unique_ptr<TAudioInstruction>> retained_;
  int64_t lastTime_ = 0;
  int64_t lastDoneTime_ = 0;
};

}  // namespace zova
