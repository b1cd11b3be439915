#pragma once

#include <functional>

namespace zova::test {

// Runs a nested Qt event loop until `done` holds (checked every `pollMs`)
// or `timeoutMs` passed; answers whether it held. For players built inside
// the test program: their timer, engine notifications and windows all need
// the loop running (deferred deletions included, unlike processEvents).
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 2);

}  // namespace zova::test
