#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AudioEngine.h"

namespace zova {
class TAudioFileList;
class TAudioSession;
}  // namespace zova

namespace zova::cli {

// Drives the engine at the player's cadence and prints what it answers:
//   R<TAB>ms<TAB>target:command<TAB>code       a result
//   E<TAB>ms<TAB>path<TAB>letters<TAB>high<TAB>low   an event delivery
//   X<TAB>ms<TAB>text<TAB>code                 a text refused at submission
// Codes are "0x" + upper-case hexadecimal (followed by their names with
// Options::namedCodes); times are ms since the host started.
class EngineHost {
 public:
  struct Options {
    std::string session = "main_session";
    std::string user = "player";
    std::vector<std::string> subscriptions;  // besides the session and "__SYS__"
    int64_t untilMs = -1;                    // run until then; -1: until idle
    bool dump = false;
    std::string configFile;          // engine configuration; empty: the user's
    std::vector<std::string> files;  // the file list that SETFILEID indexes
    bool namedCodes = false;         // codes followed by their names (for people)
  };

  // Fills the process's file list, then opens the session (which loads its
  // user's audio groups and so opens their drivers): errors raised there
  // (an unreadable configuration, a driver that cannot start) leave the
  // constructor with their text.
  EngineHost(Options options, FILE* out);
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  // Submits one line (empty lines and "#" comments are skipped).
  void SubmitLine(std::string line);
  // One 10 ms cycle: fast tick, event dispatch, session tick, and every
  // second cycle the standard tick.
  void Cycle();
  // True when nothing waits: no instruction queued and no event pending.
  bool Idle() const;
  int64_t NowMs() const;
  void PrintDump();

  TAudioSession* Session() const { return session_; }
  TAudioFileList& Files() { return *files_; }
  TAudioEngine& Engine() { return engine_; }

 private:
  void OnResult(TAudioSession* session, const std::string& text, int32_t code);
  void OnEvent(const std::string& path, const std::string& letters, int high, int low);

  Options options_;
  FILE* out_;
  std::unique_ptr<TAudioFileList> files_;
  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
  std::vector<std::string> subscribed_;
  std::chrono::steady_clock::time_point start_;
  uint64_t cycles_ = 0;
};

// "0x" + upper-case hexadecimal of the 32-bit value; with `named`, followed
// by a blank and the name of its low 16 bits when it has one
// ("0x51011 AE_NO_TARGET").
std::string FormatCode(int32_t code, bool named = false);

}  // namespace zova::cli
