#include "common/ExitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zova {

namespace {

// Shared with the handlers: only lock-free atomics and plain descriptors.
int gNotify[2] = {-1, -1};
std::atomic<int> gFirstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
unsigned gBoundSeconds = TExitSignals::kDefaultBoundSeconds;

// Ends the process by `signal` with its default action. Inside the handler
// of that signal it is blocked until the handler returns, which delivers it.
void EndBy(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::kill(::getpid(), signal);
}

void OnExitSignal(int signal) {
  const int saved = errno;
  if (gFirstSignal.exchange(signal) != 0) {
    EndBy(signal);
  } else {
    const char byte = static_cast<char>(signal);
    (void)!::write(gNotify[1], &byte, 1);
    ::alarm(gBoundSeconds);
  }
  errno = saved;
}

void OnBoundReached(int) {
  if (const int first = gFirstSignal.load(); first != 0) EndBy(first);
}

}  // namespace

bool TExitSignals::Install(unsigned boundSeconds) {
  if (gNotify[0] < 0 && ::pipe2(gNotify, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  gBoundSeconds = boundSeconds > 0 ? boundSeconds : 1;
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted calls restart (code that does not expect EINTR keeps
  // working); the bound makes sure a call that never returns cannot keep the
  // signal from acting.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
  struct sigaction bound {};
  bound.sa_handler = OnBoundReached;
  sigemptyset(&bound.sa_mask);
  bound.sa_flags = SA_RESTART;
  ::sigaction(SIGALRM, &bound, nullptr);
  // A signal blocked by whoever started us would never arrive.
  sigset_t mine;
  sigemptyset(&mine);
  sigaddset(&mine, SIGINT);
  sigaddset(&mine, SIGTERM);
  sigaddset(&mine, SIGHUP);
  sigaddset(&mine, SIGALRM);
  ::pthread_sigmask(SIG_UNBLOCK, &mine, nullptr);
  return true;
}

int TExitSignals::NotifyFd() {
  return gNotify[0];
}

void TExitSignals::Finished() {
  ::alarm(0);
}

}  // namespace zova
