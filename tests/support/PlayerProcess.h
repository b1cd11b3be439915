#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zova::test {

// Checks `done` until it holds or `timeoutMs` passed (a bounded wait, never
// a fixed sleep); answers whether it held. For tests without an event loop
// to run (programs in the background, files they write).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 10);

// A program running in the background for one test: `zova`, `zova-cli` or
// another program of the build tree (found in BinDir()), else a program on
// PATH. What still runs when the object ends is killed.
//
// Its standard output (and standard error with `withErrors`) is read into
// Output() as it comes, or, with a `log` file, appended there (both
// streams). Its standard input is a pipe the test writes with Keys().
class TPlayerProcess {
 public:
  struct TOptions {
    // "NAME=value" over this process's environment ("NAME" alone removes
    // it), e.g. TPlayerTestHome::Env().
    std::vector<std::string> env{};
    std::filesystem::path cwd{};  // empty: the test's own
    std::filesystem::path log{};  // empty: output read into Output()
    bool withErrors = false;    // standard error into Output() too
  };

  TPlayerProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const TOptions& options);
  ~TPlayerProcess();
  TPlayerProcess(const TPlayerProcess&) = delete;
  TPlayerProcess& operator=(const TPlayerProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit code once it ended (128 + signal when killed), or -1 when it
  // still runs after `timeoutMs`.
  int Wait(int timeoutMs = 15000);
  // Whether it ended by a signal rather than by itself.
  bool Killed() const { return killed_; }
  // Sends `signal`, waits up to `timeoutMs` for the end, then kills it;
  // answers the exit code as Wait does.
  int Stop(int signal, int timeoutMs = 10000);
  void Signal(int signal);
  // Writes to its standard input.
  void Keys(const std::string& keys);

  // Reads its output until it holds `text` after what the last call
  // matched; answers false after `timeoutMs`.
  bool WaitForOutput(const std::string& text, int timeoutMs = 15000);
  const std::string& Output() const { return output_; }
  // The log file's content (empty when there is none yet).
  std::string Log() const;

 private:
  bool ReadSome(int timeoutMs);
  bool Reap();

  std::filesystem::path log_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool ended_ = false, killed_ = false;
  int code_ = -1;
  std::string output_;
  size_t matched_ = 0;
};

}  // namespace zova::test
