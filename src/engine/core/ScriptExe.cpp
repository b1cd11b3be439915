#include "engine/core/ScriptExe.h"

#include <chrono>
#include <exception>
#include <new>

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "engine/core/ExecuteInstruction.h"

namespace zova {

namespace {

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TScriptExe::TScriptExe(TAudioSession& session) : session_(session), clock_(SteadyMs) {}

TScriptExe::~TScriptExe() {
  // Queued instructions are dropped without execution or callback.
  started_ = false;
  immediate_.clear();
  scheduled_.clear();
  retained_.clear();
}

bool TScriptExe::StartClock() {
  if (!started_) {
    startMs_ = clock_();
    started_ = true;
  }
  return true;
}

int64_t TScriptExe::ClockNow() const { return clock_() - startMs_; }

int64_t TScriptExe::NextDueTime() const {
  return scheduled_.empty() ? -1 : scheduled_.front()->time();
}

TAEResult TScriptExe::Submit(std::string_view text) {
  if (!started_) return AE_NOT_STARTED;
  std::unique_ptr<TAudioInstruction> instruction;
  try {
    instruction = std::make_unique<TAudioInstruction>(&session_);
  } catch (const std::bad_alloc&) {
    return AE_NO_INSTRUCTION;
  }
  if (!instruction->Parse(text)) return AE_BAD_INSTRUCTION;

  switch (instruction->timing()) {
    case itDelay: {
      const int64_t due = ClockNow() + instruction->time();
      lastTime_ = due;
      instruction->SetSchedule(itAbsolute, due);
      scheduled_.push_back(std::move(instruction));
      break;
    }
    case itChained: {
      const int64_t now = ClockNow();
      const int64_t step = instruction->time();
      int64_t due;
      if (lastTime_ >= now)
        due = lastTime_ + step;
      else if (lastDoneTime_ + step >= now)
        due = lastDoneTime_ + step;
      else
        due = now + step;
      lastTime_ = due;
      instruction->SetSchedule(itAbsolute, due);
      scheduled_.push_back(std::move(instruction));
      break;
    }
    case itAbsolute:
      scheduled_.push_back(std::move(instruction));
      break;
    case itImmediate:
      immediate_.push_back(std::move(instruction));
      lastTime_ = ClockNow();
      break;
    case itSynchronous: {
      immediate_.push_back(std::move(instruction));
      // Runs now unless a tick or another execution holds the executor (also
      // on this very thread, from inside a result callback).
      TAUVarHeap& heap = TAudioEngine::GetVarHeap();
      heap.EnterWalk();
      {
        TSemaphoreHold hold(guard_, TSemaphoreHold::kTry);  // the executor's guard
        if (hold.Held() && started_) RunImmediate();
      }
      // Leaving the walk may free this session when it was closed meanwhile:
      // nothing of this object is touched afterwards.
      heap.LeaveWalk();
      TAudioEngine::WakeHost();  // for what it left queued or started
      return AE_OK;
    }
  }
  // Once queued: a host that stopped ticking an idle engine ticks again and
  // finds it there.
  TAudioEngine::WakeHost();
  return AE_OK;
}

void TScriptExe::Tick() {
  if (!HasWork()) return;  // the usual tick: nothing queued, nothing to take
  TSemaphoreHold hold(guard_, TSemaphoreHold::kTry);
  if (!hold.Held()) return;
  if (started_) {
    RunImmediate();
    RunScheduled();
  }
}

TAEResult TScriptExe::Run(TAudioInstruction& instruction) {
  try {
    return ExecuteInstruction(instruction);
  } catch (const std::exception& e) {
    session_.ReportError(instruction.target() + ":" + instruction.command() + ": " + e.what());
  } catch (...) {
    session_.ReportError(instruction.target() + ":" + instruction.command() + ": unknown error");
  }
  return AE_FAILED;
}

void TScriptExe::Finish(std::unique_ptr<TAudioInstruction> instruction, TAEResult code,
                        int64_t t) {
  if (code != AE_OK) {
    retained_.push_back(std::move(instruction));
    if (retained_.size() > kRetainedLimit) retained_.pop_front();
  } else {
    lastDoneTime_ = t;
  }
}

void TScriptExe::RunImmediate() {
  if (immediate_.empty()) return;
  const int64_t t = ClockNow();
  // Instructions appended during the pass wait for the next one.
  for (size_t n = immediate_.size(); n > 0 && started_ && !immediate_.empty(); --n) {
    std::unique_ptr<TAudioInstruction> instruction = std::move(immediate_.front());
    immediate_.pop_front();
    const TAEResult code = Run(*instruction);
    instruction->SetSchedule(instruction->timing(), t);
    Finish(std::move(instruction), code, t);
  }
}

void TScriptExe::RunScheduled() {
  if (scheduled_.empty()) return;
  const int64_t t = ClockNow();
  for (size_t n = scheduled_.size(); n > 0 && started_ && !scheduled_.empty(); --n) {
    if (t < scheduled_.front()->time()) break;
    std::unique_ptr<TAudioInstruction> instruction = std::move(scheduled_.front());
    scheduled_.pop_front();
    instruction->SetSchedule(instruction->timing(), t);
    const TAEResult code = Run(*instruction);
    Finish(std::move(instruction), code, t);
  }
}

}  // namespace zova
