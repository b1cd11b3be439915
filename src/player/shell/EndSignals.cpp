/*
 * Routes SIGTERM, SIGINT and SIGHUP to the Qt event loop through a self-pipe. The handler writes
 * the signal number as one byte into a process-wide non-blocking pipe. Once Watch has run, a
 * socket notifier on the read end calls OnReadable, which emits EndRequested once per byte. The
 * pipe is made on the first construction and kept after that.
 */
#include "player/shell/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace zova {

namespace {

int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signal) {
  // Async-signal-safe only: the next one of these signals ends the process.
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  for (int s : kSignals) ::sigaction(s, &dflt, nullptr);
  // errno is saved and restored because write may change it under the interrupted code.
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

TEndSignals::TEndSignals(QObject* parent) : QObject(parent) {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gPipe[0] = gPipe[1] = -1;
    return;
  }
  installed_ = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

TEndSignals::~TEndSignals() {
  // Back to the defaults: nothing is left to end in order.
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  if (installed_)
    for (int s : kSignals) ::sigaction(s, &dflt, nullptr);
}

void TEndSignals::Watch() {
  if (!installed_ || notifier_) return;
  notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TEndSignals::OnReadable);
}

// The read end is non-blocking, so the loop drains every queued byte and stops at an empty pipe
// instead of waiting.
void TEndSignals::OnReadable() {
  char byte = 0;
  while (::read(gPipe[0], &byte, 1) == 1) emit EndRequested(static_cast<unsigned char>(byte));
}

}  // namespace zova
