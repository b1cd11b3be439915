#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

namespace zova {

// Limits and settings of one HTTP transfer. Every transfer is bounded in time
// (connection, stalled transfer, whole transfer) and in size.
struct THttpOptions {
  static constexpr std::uint64_t kDefaultMaxBytes = 1024 * 1024;  // pages and playlists

  std::chrono::milliseconds connectTimeout{10000};
  // The whole transfer, redirects included; 0 means no overall limit (the
  // low-speed limit below still ends a stalled transfer).
  std::chrono::milliseconds timeout{60000};
  // A transfer slower than lowSpeedLimit bytes per second for lowSpeedTime
  // (waiting for the answer included) is abandoned.
  long lowSpeedLimit = 1;
  std::chrono::seconds lowSpeedTime{20};
  // Largest body accepted; a larger answer fails with THttpError::TooLarge.
  std::uint64_t maxBytes = kDefaultMaxBytes;
  // Agent name sent to the server; empty: the caller's default.
  std::string userAgent;
  // A stop request abandons the transfer (THttpError::Cancelled) within a
  // fraction of a second.
  std::stop_token stop;
};

// Why a transfer failed.
enum class THttpError {
  None,
  BadUrl,      // not an http or https address, or malformed
  Connect,     // host not found, connection refused, proxy unreachable
  Timeout,     // connection, stalled answer or whole transfer took too long
  TooLarge,    // body larger than THttpOptions::maxBytes
  HttpStatus,  // the server answered with a status of 400 or more
  Truncated,   // the connection ended before the announced end of the body
  Redirects,   // more than 10 redirections
  Tls,         // certificate or TLS failure
  Cancelled,   // stopped through THttpOptions::stop
  File,        // the local file could not be created or written
  Other,
};

// Outcome of a transfer. `message` is a French text for the user or the log;
// it never contains the address (which may carry credentials or keys).
struct THttpResult {
  THttpError error = THttpError::None;
  long status = 0;          // HTTP status of the final answer; 0 when none came
  std::uint64_t bytes = 0;  // body bytes received
  std::string contentType;  // of the final answer
  std::string message;      // empty on success

  bool Ok() const { return error == THttpError::None; }
};

}  // namespace zova
