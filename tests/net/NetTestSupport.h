#pragma once

#include <chrono>
#include <string>

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "net/HttpOptions.h"

namespace zova::test {

// Keeps a proxy from the environment away from the local test servers.
class NoProxyForLocal {
 public:
  NoProxyForLocal()
      : lower_("no_proxy", "127.0.0.1,localhost"), upper_("NO_PROXY", "127.0.0.1,localhost") {}

 private:
  ScopedEnv lower_, upper_;
};

// Short limits, so time-out tests take about a second.
inline THttpOptions QuickOptions() {
  THttpOptions options;
  options.connectTimeout = std::chrono::milliseconds(1000);
  options.timeout = std::chrono::milliseconds(3000);
  options.lowSpeedTime = std::chrono::seconds(1);
  return options;
}

}  // namespace zova::test
