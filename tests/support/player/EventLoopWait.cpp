/*
 * Runs a nested event loop that polls a condition until it holds or a timer quits the loop.
 */
#include "EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

namespace zova::test {

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  poll.start(pollMs);
  loop.exec();
  // Tested again after the loop ends, so a timeout still answers the final state.
  return done();
}

}  // namespace zova::test
