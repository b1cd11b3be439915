/*
 * Streams an http or https body through libcurl, loaded at first use, into buffers a decoder reads
 * like a file. Connect puts one easy handle on a multi handle and pumps until the first body bytes
 * arrive; later Reads pump again when they need more. Keep stores the first 256 KiB in retained_
 * for good, so a decoder can seek back to the start, and queues the rest in pending_, whose first
 * byte is at offset streamBase_. With ICY metadata asked for, OnData strips metadata blocks and
 * stores titles under titleMutex_.
 */
#include "audiolib/sources/HttpByteSource.h"

#define CURL_DISABLE_TYPECHECK  // the functions are reached through pointers
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "audiolib/core/LazyLibrary.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h).
#define ZOVA_CURL_FUNCTIONS(X)                                                          \
  X(curl_global_init)                                                                   \
  X(curl_easy_init)                                                                     \
  X(curl_multi_init)                                                                    \
  X(curl_easy_setopt)                                                                   \
  X(curl_multi_add_handle)                                                              \
  X(curl_multi_remove_handle)                                                           \
  X(curl_easy_cleanup) X(curl_multi_cleanup) X(curl_easy_getinfo) X(curl_multi_perform) \
      X(curl_multi_info_read) X(curl_multi_poll) X(curl_slist_append) X(curl_slist_free_all)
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

// From here each curl call in this file goes through the loaded pointer, so it needs Curl() to be
// non-null, which Connect checks before any other call.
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
#define curl_slist_append ::zova::audiolib::Curl()->curl_slist_append
#define curl_slist_free_all ::zova::audiolib::Curl()->curl_slist_free_all

namespace zova::audiolib {
namespace {

constexpr size_t kRetained = 256 * 1024;

void GlobalInit() {
  static std::once_flag once;
  // Runs once per process, on the first Connect that found the library.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string THttpByteSource::EncodeUrl(const std::string& url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    // Control bytes, space and every non-ASCII byte are percent-encoded in uppercase hex while all
    // others, '%' included, pass unchanged: a space becomes %20, the byte 0xC3 becomes %C3.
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
  if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
  if (aliases_) curl_slist_free_all(static_cast<curl_slist*>(aliases_));
}

size_t THttpByteSource::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<THttpByteSource*>(user);
  const size_t bytes = size * count;
  std::string_view line(data, bytes);
  // A new status line (a redirection followed): its own headers count.
  if (line.rfind("HTTP/", 0) == 0 || line.rfind("ICY ", 0) == 0) self->icyInterval_ = 0;
  static constexpr std::string_view kName = "icy-metaint:";
  // Needs at least one byte after the colon; the name is compared case-insensitively with the
  // lowercase kName and the rest goes to ParseInterval.
  if (line.size() > kName.size()) {
    bool same = true;
    for (size_t i = 0; i < kName.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(line[i])) == kName[i];
    if (same) self->icyInterval_ = TIcyMetadata::ParseInterval(line.substr(kName.size()));
  }
  return bytes;
}

size_t THttpByteSource::OnData(char* data, size_t size, size_t count, void* user) {
  auto* self = static_cast<THttpByteSource*>(user);
  size_t bytes = size * count;
  self->lastData_ = std::chrono::steady_clock::now();
  if (!self->options_.icyMetadata) {
    self->Keep(data, bytes);
    return bytes;
  }
  // The headers are all in when the body starts.
  if (!self->icy_) self->icy_ = std::make_unique<TIcyMetadata>(self->icyInterval_);
  if (!self->icy_->Active()) {
    self->Keep(data, bytes);
    return bytes;
  }
  self->audio_.clear();
  // Feed puts the audio bytes into audio_ and calls back with each title, which is stored under
  // the lock for StreamTitle callers on other threads; onTitle runs outside the lock, on the
  // pumping thread.
  self->icy_->Feed(data, bytes, self->audio_, [self](const std::string& title) {
    {
      std::lock_guard lock(self->titleMutex_);
      self->title_ = title;
    }
    if (self->options_.onTitle) self->options_.onTitle(title);
  });
  self->Keep(self->audio_.data(), self->audio_.size());
  return bytes;
}

void THttpByteSource::Keep(const char* data, size_t bytes) {
  size_t offset = 0;
  // Bytes go to retained_ only while nothing is pending, so the two stay one contiguous run: 300
  // KiB arriving at once puts 256 KiB in retained_ and 44 KiB in pending_, with streamBase_
  // 262144.
  if (pending_.empty() && retained_.size() < kRetained) {
    offset = std::min(bytes, kRetained - retained_.size());
    retained_.insert(retained_.end(), data, data + offset);
    streamBase_ = static_cast<int64_t>(retained_.size());
  }
  pending_.insert(pending_.end(), data + offset, data + bytes);
}

std::string THttpByteSource::StreamTitle() const {
  std::lock_guard lock(titleMutex_);
  return title_;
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
  // Stored before the check so the destructor frees whichever handle was made.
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
  // With FAILONERROR an HTTP status of 400 or more ends the transfer as CURLE_HTTP_RETURNED_ERROR,
  // which Pump reports as "HTTP status N".
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &THttpByteSource::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &THttpByteSource::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  if (options_.icyMetadata) {
    headers_ = curl_slist_append(nullptr, "Icy-MetaData: 1");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
  }
  // Older radio servers answer "ICY 200 OK" in place of an HTTP status line.
  aliases_ = curl_slist_append(nullptr, "ICY 200 OK");
  curl_easy_setopt(easy, CURLOPT_HTTP200ALIASES, static_cast<curl_slist*>(aliases_));
  curl_multi_add_handle(multi, easy);
  auto start = std::chrono::steady_clock::now();
  lastData_ = start;
  // Returns once body bytes are in, or the transfer ended or failed; a body with no bytes counts
  // as failure.
  while (retained_.empty() && !finished_) {
    if (!Pump(start)) break;
  }
  if (retained_.empty()) {
    // A transfer that ended well but sent nothing has no error from Pump, so it is reported here.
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
  // -1 when libcurl knows no length, as with a chunked or endless radio stream.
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
  // OnHeader and OnData run inside this call, on the calling thread, filling retained_ and
  // pending_.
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
  if (finished_) {
    // What the metadata parser still held at the end is flushed as audio before Read sees
    // finished_.
    if (icy_) {  // what it still held is audio
      audio_.clear();
      icy_->Finish(audio_);
      Keep(audio_.data(), audio_.size());
    }
    return false;
  }
  auto now = std::chrono::steady_clock::now();
  // Measured from the later of the wait's start and the last data, so a Read that starts after a
  // long pause still gets the full stall time.
  auto since = std::max(waitStart, lastData_);
  if (now - since > std::chrono::milliseconds(options_.stallTimeoutMs)) {
    finished_ = true;
    // The text says "no answer" while nothing at all has arrived, "no data" once the body had
    // started; (2500 + 999) / 1000 shows 2500 ms as 3 s.
    SetError(TAudioError::Timeout, std::string(retained_.empty() ? "timed out (no answer within "
                                                                 : "timed out (no data for ") +
                                       std::to_string((options_.stallTimeoutMs + 999) / 1000) +
                                       " s)");
    return false;
  }
  // Waits up to 50 ms for socket activity, so Read loops without spinning.
  curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  return true;
}

int64_t THttpByteSource::Available() const {
  // One past the last byte received: streamBase_ 262144 with 1000 pending bytes gives 263144.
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
    // Between the retained prefix and streamBase_ the bytes were dropped, so this read fails.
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
    // A position past everything received drops all pending bytes and moves streamBase_ to their
    // end; bytes arriving before position_ are dropped the same way until the stream reaches it.
    if (!pending_.empty()) {  // a forward skip past everything held
      streamBase_ = Available();
      pending_.clear();
    }
    // A finished transfer gives 0, the end, when it ended well, and -1 after an error, an abort or
    // a stall.
    if (finished_) return error_ == TAudioError::None ? 0 : -1;
    Pump(waitStart);
  }
}

bool THttpByteSource::Seek(int64_t offset) {
  if (offset < 0) return false;
  // Allowed anywhere in the retained prefix up to its end, or at or after streamBase_, even past
  // the data received; only the dropped stretch between them is refused.
  if (offset <= static_cast<int64_t>(retained_.size()) || offset >= streamBase_) {
    position_ = offset;
    return true;
  }
  return false;
}

}  // namespace zova::audiolib
