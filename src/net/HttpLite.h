#pragma once

#include <memory>
#include <string>

#include "net/HttpOptions.h"

namespace zova {

class TCurlTransfer;

// A reusable HTTP client that reads answers into memory as text (the Last.fm
// radio client uses one). Get sends the request and receives the answer,
// whatever its status (an error page is read as a body like any other: check
// GetStatus); ReadAll then hands the received body over. The connection is
// kept between requests. Agent name "ZOVA HTTP DRV"; answers always come
// fresh from the server. One thread at a time; calls block until the
// transfer ends, within the limits of the options (1 MiB by default).
class THttpLite {
 public:
  static constexpr const char* kAgentName = "ZOVA HTTP DRV";

  THttpLite();
  explicit THttpLite(THttpOptions options);
  ~THttpLite();
  THttpLite(const THttpLite&) = delete;
  THttpLite& operator=(const THttpLite&) = delete;

  // Prepares the connection machinery on first use; true when it is ready.
  bool OpenInternet();
  // Drops the previous request, then fetches `url`. True when an answer came
  // whole (any HTTP status); false when none came, or it was cut, too large,
  // too slow or not an http/https address (LastResult says which).
  bool Get(const std::string& url);
  // False when no request is open. Otherwise replaces the body with the
  // answer of the last Get (handed over once: a second call reads nothing)
  // and answers whether the body is not empty.
  bool ReadAll();
  const std::string& GetBody() const { return body_; }

  // HTTP status of the last Get (0 when no answer came).
  long GetStatus() const { return result_.status; }
  const THttpResult& LastResult() const { return result_; }

  THttpOptions& Options() { return options_; }

 private:
  THttpOptions options_;
  std::unique_ptr<TCurlTransfer> transfer_;
  bool requestOpen_ = false;
  std::string pending_;
  std::string body_;
  THttpResult result_;
};

}  // namespace zova
