#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zova {

class TAudioSession;

// When an instruction runs (scheduling rules in TScriptExe).
enum TInstTiming : uint8_t {
  itDelay = 0,        // "*N": N ms after submission
  itChained = 1,      // "+N": N ms after the previous timed instruction
  itAbsolute = 2,     // "N": at N ms on the session clock
  itImmediate = 3,    // "*": at the next tick
  itSynchronous = 4,  // "I...": during the submission when the executor is free
};

// One engine instruction:
//   [id]time:target:command[:arg[:arg...]]
// The id is hexadecimal; the time field selects the timing; a target that
// begins with neither "/" nor "_" is relative to the owner's path ("*" is the
// owner itself); arguments are separated by ":" and may be quoted ("...") or
// escaped (\" \: \\ \n).
class TAudioInstruction {
 public:
  enum State : uint8_t { stNew = 0, stValid = 1, stFailed = 4 };

  explicit TAudioInstruction(TAudioSession* owner = nullptr);

  // True when the text is a valid instruction. An empty text changes nothing.
  bool Parse(std::string_view text);
  // Fills Args from the 1-based character position `start` to the end.
  void ParseArgs(std::string_view text, size_t start);
  void Reset();

  TAudioSession* Owner() const { return owner_; }
  uint8_t state() const { return state_; }
  bool hasId() const { return hasId_; }
  int32_t id() const { return id_; }
  TInstTiming timing() const { return timing_; }
  int64_t time() const { return time_; }
  const std::string& target() const { return target_; }
  const std::string& command() const { return command_; }
  const std::vector<std::string>& args() const { return args_; }

  // The executor turns delays and chains into absolute due times.
  void SetSchedule(TInstTiming timing, int64_t time) {
    timing_ = timing;
    time_ = time;
  }

 private:
  TAudioSession* owner_;
  uint8_t state_ = stNew;
  bool hasId_ = false;
  TInstTiming timing_ = itImmediate;
  int32_t id_ = -1;
  int64_t time_ = 0;
  std::string target_;
  std::string command_;
  std::vector<std::string> args_;
};

// Reads the number of a time field: optional sign, then decimal digits or "$"
// and hexadecimal digits; a signed 32-bit value; anything malformed gives 0.
int64_t ReadInstructionNumber(std::string_view text);

}  // namespace zova
