#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "net/HttpOptions.h"

typedef void CURL;

namespace zova {

// One libcurl easy handle with the system's settings, for the HTTP helpers of
// this folder. Every transfer: http and https only (redirects included), at
// most 10 redirections, TLS certificates and host names verified, proxies
// taken from the environment (http_proxy, https_proxy, no_proxy), no signals,
// the limits of THttpOptions, and the address re-encoded by
// EncodeUrlForRequest. The handle keeps its connections between transfers.
class TCurlTransfer {
 public:
  // Receives the body of the final answer piece by piece; false abandons the
  // transfer (THttpError::File).
  using TSink = std::function<bool(const char* data, size_t size)>;

  TCurlTransfer();
  ~TCurlTransfer();
  TCurlTransfer(const TCurlTransfer&) = delete;
  TCurlTransfer& operator=(const TCurlTransfer&) = delete;

  bool Valid() const { return handle_ != nullptr; }

  // Fetches `url`. `noCache` asks caches and proxies for a fresh answer.
  // With `rejectHttpErrors` an answer of status 400 or more fails before any
  // of its body reaches the sink.
  THttpResult Perform(const std::string& url, const THttpOptions& options,
                      const std::string& defaultAgent, bool noCache, bool rejectHttpErrors,
                      const TSink& sink);

 private:
  CURL* handle_ = nullptr;
};

// The file name of the running program, the agent name of one-shot downloads.
std::string ProgramAgentName();

}  // namespace zova
