/*
 * Runs one program as a child with its standard input on a pipe, and its output either on a pipe
 * read into output_ or appended to a log file. Reap collects the exit status without blocking;
 * Running, Wait and Stop all go through it, and once it has run, ended_ stops any further signal.
 * ReadSome pulls whatever output is ready, so the waits keep the pipe drained.
 */
#include "PlayerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "TestSupport.h"

namespace zova::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // Checks once more past the deadline, so a condition that came true during the last sleep
    // still counts.
    if (Clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return true;
}

TPlayerProcess::TPlayerProcess(const std::string& program,
                               const std::vector<std::string>& arguments, const TOptions& options)
    : log_(options.log) {
  std::string executable = program;
  // A bare name found in the build tree runs from there; anything else goes to execvpe, which
  // searches PATH for a bare name.
  if (program.find('/') == std::string::npos && fs::exists(BinDir() / program))
    executable = (BinDir() / program).string();
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = MergedEnvironment(options.env);
  std::vector<char*> args, envp;
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  int in[2], out[2] = {-1, -1};
  if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // With a log file no output pipe is made and out stays {-1, -1}, so out_ ends as -1 and ReadSome
  // never reads.
  if (log_.empty() && ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    if (!log_.empty()) {
      const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    } else {
      ::dup2(out[1], 1);
      if (options.withErrors) ::dup2(out[1], 2);
    }
    // 126 marks a folder that could not be entered and 127 a program that could not be started,
    // both seen as Wait's exit code.
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  in_ = in[1];
  if (out[1] >= 0) ::close(out[1]);
  out_ = out[0];
  ::signal(SIGPIPE, SIG_IGN);
}

TPlayerProcess::~TPlayerProcess() {
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
}

bool TPlayerProcess::Reap() {
  if (ended_) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  ended_ = true;
  killed_ = WIFSIGNALED(status);
  code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Takes in output already in the pipe without waiting, so Output() is complete once the end is
  // known.
  while (ReadSome(0)) {
  }
  return true;
}

bool TPlayerProcess::Running() {
  return !Reap();
}

int TPlayerProcess::Wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // ReadSome(10) both reads and waits up to 10 ms; when nothing came or there is no pipe, a 5 ms
  // sleep keeps the loop from spinning.
  while (!Reap()) {
    if (Clock::now() > deadline) return -1;
    // Reading keeps a talkative program from blocking on a full pipe.
    if (!ReadSome(10) || out_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return code_;
}

int TPlayerProcess::Stop(int signal, int timeoutMs) {
  if (Reap()) return code_;
  Signal(signal);
  // A child that ignores `signal` gets SIGKILL and a second wait of the same length; -1 only if
  // even that does not end it.
  if (Wait(timeoutMs) >= 0) return code_;
  Signal(SIGKILL);
  return Wait(timeoutMs);
}

void TPlayerProcess::Signal(int signal) {
  if (!ended_) ::kill(pid_, signal);
}

// The write's result is discarded; with SIGPIPE ignored by the constructor, writing to a program
// that closed its input fails instead of ending the test process.
void TPlayerProcess::Keys(const std::string& keys) {
  (void)!::write(in_, keys.data(), keys.size());
}

bool TPlayerProcess::WaitForOutput(const std::string& text, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Searching from matched_ skips what earlier calls matched: with output "ready\nready\n", a
  // first call for "ready" sets matched_ to 6 and a second finds the later one, setting it to 12.
  while (output_.find(text, matched_) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !ReadSome(static_cast<int>(left))) return false;
  }
  matched_ = output_.find(text, matched_) + text.size();
  return true;
}

std::string TPlayerProcess::Log() const {
  std::error_code ec;
  if (log_.empty() || !fs::exists(log_, ec)) return {};
  try {
    return ReadFile(log_);
  } catch (const std::exception&) {
    return {};
  }
}

bool TPlayerProcess::ReadSome(int timeoutMs) {
  if (out_ < 0) return false;
  pollfd fd{out_, POLLIN, 0};
  // False on time-out, poll error or end of output (read returns 0 once the child's side is
  // closed); one read takes at most 4096 bytes.
  if (::poll(&fd, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace zova::test
