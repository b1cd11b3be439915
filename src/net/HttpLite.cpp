#include "net/HttpLite.h"

#include "net/CurlTransfer.h"

namespace zova {

THttpLite::THttpLite() = default;

THttpLite::THttpLite(THttpOptions options) : options_(std::move(options)) {}

THttpLite::~THttpLite() = default;

bool THttpLite::OpenInternet() {
  if (!transfer_) {
    auto transfer = std::make_unique<TCurlTransfer>();
    if (transfer->Valid()) transfer_ = std::move(transfer);
  }
  return transfer_ != nullptr;
}

bool THttpLite::Get(const std::string& url) {
  if (!OpenInternet()) return false;
  requestOpen_ = false;
  pending_.clear();
  result_ = transfer_->Perform(url, options_, kAgentName, true, false,
                               [this](const char* data, size_t size) {
                                 pending_.append(data, size);
                                 return true;
                               });
  if (!result_.Ok()) {
    pending_.clear();
    return false;
  }
  requestOpen_ = true;
  return true;
}

bool THttpLite::ReadAll() {
  if (!requestOpen_) return false;
  body_ = std::move(pending_);
  pending_.clear();
  return !body_.empty();
}

}  // namespace zova
