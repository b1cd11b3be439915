#include "audiolib/sources/HttpByteSource.h"

#define CURL_DISABLE_TYPECHECK  // the functions are reached through pointers
#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "audiolib/core/LazyLibrary.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h).
#define ZOVA_CURL_FUNCTIONS(X)                                                                \
  X(curl_global_init)                                                                         \
  X(curl_easy_init)                                                                           \
  X(curl_multi_init)                                                                          \
  X(curl_easy_setopt)                                                                         \
  X(curl_multi_add_handle)                                                                    \
  X(curl_multi_remove_handle) X(curl_easy_cleanup) X(curl_multi_cleanup) X(curl_easy_getinfo) \
      X(curl_multi_perform) X(curl_multi_info_read) X(curl_multi_poll)
struct TCurlApi {
  ZOVA_CURL_FUNCTIONS(ZOVA_LAZY_MEMBER)
  bool Bind(void* library) {
    bool ok = true;
    ZOVA_CURL_FUNCTIONS(ZOVA_LAZY_BIND)
    return ok;
  }
};
TLazyLibrary<TCurlApi> g_curl("libcurl.so.4");
const TCurlApi* Curl() {
  return g_curl.Get();
}

}  // namespace
}  // namespace zova::audiolib

#define curl_global_init ::zova::audiolib::Curl()->curl_global_init
#define curl_easy_init ::zova::audiolib::Curl()->curl_easy_init
#define curl_multi_init ::zova::audiolib::Curl()->curl_multi_init
#undef curl_easy_setopt  // curl.h names it as a macro too
#define curl_easy_setopt ::zova::audiolib::Curl()->curl_easy_setopt
#define curl_multi_add_handle ::zova::audiolib::Curl()->curl_multi_add_handle
#define curl_multi_remove_handle ::zova::audiolib::Curl()->curl_multi_remove_handle
#define curl_easy_cleanup ::zova::audiolib::Curl()->curl_easy_cleanup
#define curl_multi_cleanup ::zova::audiolib::Curl()->curl_multi_cleanup
#undef curl_easy_getinfo
#define curl_easy_getinfo ::zova::audiolib::Curl()->curl_easy_getinfo
#define curl_multi_perform ::zova::audiolib::Curl()->curl_multi_perform
#define curl_multi_info_read ::zova::audiolib::Curl()->curl_multi_info_read
#define curl_multi_poll ::zova::audiolib::Curl()->curl_multi_poll

namespace zova::audiolib {
namespace {

constexpr size_t kRetained = 256 * 1024;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string THttpByteSource::EncodeUrl(const std::string& url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

THttpByteSource::THttpByteSource(std::string url, THttpOptions options)
    : url_(EncodeUrl(url)), options_(std::move(options)) {}

THttpByteSource::~THttpByteSource() {
  if (multi_ && easy_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy_);
  if (easy_) curl_easy_cleanup(easy_);
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

size_t THttpByteSource::OnData(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<THttpByteSource*>(user);
  size_t bytes = size * count;
  self->lastData_ = std::chrono::steady_clock::now();
  size_t offset = 0;
  if (self->pending_.empty() && self->retained_.size() < kRetained) {
    offset = std::min(bytes, kRetained - self->retained_.size());
    self->retained_.insert(self->retained_.end(), data, data + offset);
    self->streamBase_ = static_cast<int64_t>(self->retained_.size());
  }
  self->pending_.insert(self->pending_.end(), data + offset, data + bytes);
  return bytes;
}

void THttpByteSource::SetError(TAudioError error, std::string text) {
  error_ = error;
  errorText_ = std::move(text);
}

bool THttpByteSource::Connect() {
  if (!Curl()) {
    SetError(TAudioError::Network, "libcurl is not installed");
    return false;
  }
  GlobalInit();
  if (url_.rfind("http://", 0) != 0 && url_.rfind("https://", 0) != 0) {
    SetError(TAudioError::FileOpen, "not an http or https address");
    return false;
  }
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  easy_ = easy;
  multi_ = multi;
  if (!easy || !multi) {
    SetError(TAudioError::Memory, "out of memory");
    return false;
  }
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_);
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &THttpByteSource::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_multi_add_handle(multi, easy);
  auto start = std::chrono::steady_clock::now();
  lastData_ = start;
  while (retained_.empty() && !finished_) {
    if (!Pump(start)) break;
  }
  if (retained_.empty()) {
    if (error_ == TAudioError::None) SetError(TAudioError::FileForm, "the server sent nothing");
    return false;
  }
  return true;
}

std::string THttpByteSource::ContentType() const {
  char* type = nullptr;
  if (easy_ &&
      curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_TYPE, &type) == CURLE_OK &&
      type)
    return type;
  return {};
}

int64_t THttpByteSource::Size() const {
  curl_off_t length = -1;
  if (easy_ && curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                 &length) == CURLE_OK)
    return length;
  return -1;
}

bool THttpByteSource::Pump(std::chrono::steady_clock::time_point waitStart) {
  if (finished_) return false;
  if (Aborted()) {
    finished_ = true;
    SetError(TAudioError::Unknown, "aborted");
    return false;
  }
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    finished_ = true;
    const CURLcode result = msg->data.result;
    const std::string detail = curlError_;
    if (result == CURLE_OK) {
      SetError(TAudioError::None, {});
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      SetError(TAudioError::Timeout, "timed out (no connection within " +
                                         std::to_string((options_.connectTimeoutMs + 999) / 1000) +
                                         " s)");
    } else if (result == CURLE_HTTP_RETURNED_ERROR) {
      long status = 0;
      curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status);
      SetError(TAudioError::Network, "HTTP status " + std::to_string(status));
    } else if (result == CURLE_COULDNT_CONNECT) {
      long osError = 0;
      curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_OS_ERRNO, &osError);
      SetError(TAudioError::Network,
               osError == ECONNREFUSED ? std::string("connection refused")
               : osError != 0
                   ? "cannot connect: " + std::string(std::strerror(static_cast<int>(osError)))
                   : "cannot connect");
    } else if (result == CURLE_COULDNT_RESOLVE_HOST) {
      SetError(TAudioError::Network, "unknown host");
    } else {
      SetError(
          TAudioError::Network,
          detail.empty() ? "network error " + std::to_string(static_cast<int>(result)) : detail);
    }
  }
  if (finished_) return false;
  auto now = std::chrono::steady_clock::now();
  auto since = std::max(waitStart, lastData_);
  if (now - since > std::chrono::milliseconds(options_.stallTimeoutMs)) {
    finished_ = true;
    SetError(TAudioError::Timeout, std::string(retained_.empty() ? "timed out (no answer within "
                                                                 : "timed out (no data for ") +
                                       std::to_string((options_.stallTimeoutMs + 999) / 1000) +
                                       " s)");
    return false;
  }
  curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  return true;
}

int64_t THttpByteSource::Available() const {
  return streamBase_ + static_cast<int64_t>(pending_.size());
}

int64_t THttpByteSource::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  auto waitStart = std::chrono::steady_clock::now();
  while (true) {
    if (Aborted()) return -1;
    auto retained = static_cast<int64_t>(retained_.size());
    if (position_ < retained) {
      int64_t n = std::min(count, retained - position_);
      std::memcpy(buffer, retained_.data() + position_, static_cast<size_t>(n));
      position_ += n;
      return n;
    }
    if (position_ < streamBase_) return -1;  // already dropped
    if (position_ < Available()) {
      int64_t offset = position_ - streamBase_;
      int64_t n = std::min(count, Available() - position_);
      std::memcpy(buffer, pending_.data() + offset, static_cast<size_t>(n));
      position_ += n;
      // Drop what was read once a good amount has piled up.
      int64_t consumed = position_ - streamBase_;
      if (consumed >= 64 * 1024) {
        pending_.erase(pending_.begin(), pending_.begin() + consumed);
        streamBase_ = position_;
      }
      return n;
    }
    if (!pending_.empty()) {  // a forward skip past everything held
      streamBase_ = Available();
      pending_.clear();
    }
    if (finished_) return error_ == TAudioError::None ? 0 : -1;
    Pump(waitStart);
  }
}

bool THttpByteSource::Seek(int64_t offset) {
  if (offset < 0) return false;
  if (offset <= static_cast<int64_t>(retained_.size()) || offset >= streamBase_) {
    position_ = offset;
    return true;
  }
  return false;
}

}  // namespace zova::audiolib
