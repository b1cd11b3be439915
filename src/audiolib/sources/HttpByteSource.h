#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audiolib/core/AudioTypes.h"
#include "audiolib/sources/ByteSource.h"
#include "audiolib/sources/IcyMetadata.h"

namespace zova::audiolib {

struct THttpOptions {
  int connectTimeoutMs = 5000;
  // Longest wait for the next bytes while the reader wants some.
  int stallTimeoutMs = 5000;
  std::string userAgent = "ZOVA";
  // Asks internet radio servers for their titles ("Icy-MetaData: 1"); the
  // metadata blocks are taken out of the body, which stays plain audio.
  bool icyMetadata = true;
  // Called with each new "StreamTitle", on the thread that reads the source.
  std::function<void(const std::string&)> onTitle;
};

// The body of an HTTP or HTTPS answer, pulled by the reader: each Read that
// finds no bytes drives the transfer (libcurl's multi interface) until bytes
// arrive, the answer ends, a time-out passes or the source is aborted. The
// first bytes are kept so that format detection and decoder start-up can read
// them again; past them the source is read-once.
class THttpByteSource : public TByteSource {
 public:
  THttpByteSource(std::string url, THttpOptions options);
  ~THttpByteSource() override;
  THttpByteSource(const THttpByteSource&) = delete;
  THttpByteSource& operator=(const THttpByteSource&) = delete;

  // Starts the request and waits for the first byte of the body. False when
  // the server refused, answered an error or did not answer in time.
  bool Connect();
  TAudioError Error() const { return error_; }
  // Why, for people: "connection refused", "HTTP status 404", "timed out
  // (no answer within 5 s)"...; empty without an error.
  const std::string& ErrorText() const { return errorText_; }
  std::string ContentType() const;
  // The radio's current title (UTF-8), empty when it sent none.
  std::string StreamTitle() const;

  int64_t Read(void* buffer, int64_t count) override;
  bool Seek(int64_t offset) override;
  int64_t Tell() const override { return position_; }
  int64_t Size() const override;
  bool Seekable() const override { return false; }

  // Blanks, control characters and bytes from 0x80 written as %XX.
  static std::string EncodeUrl(const std::string& url);

 private:
  static size_t OnData(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  void Keep(const char* data, size_t bytes);
  void SetError(TAudioError error, std::string text);
  // Runs the transfer once (up to 50 ms); false when it is over.
  bool Pump(std::chrono::steady_clock::time_point waitStart);
  int64_t Available() const;

  std::string url_;
  THttpOptions options_;
  void* multi_ = nullptr;  // CURLM*
  void* easy_ = nullptr;   // CURL*
  bool finished_ = false;
  TAudioError error_ = TAudioError::None;
  std::string errorText_;
  char curlError_[256] = {};    // CURLOPT_ERRORBUFFER
  std::vector<char> retained_;  // the first bytes of the body
  std::vector<char> pending_;   // bytes after them, from offset streamBase_
  int64_t streamBase_ = 0;
  int64_t position_ = 0;
  std::chrono::steady_clock::time_point lastData_;
  void* headers_ = nullptr;   // curl_slist*: the request's own header lines
  void* aliases_ = nullptr;   // curl_slist*: status lines taken for "HTTP/1.0 200"
  uint32_t icyInterval_ = 0;  // the answer's "icy-metaint"
  std::unique_ptr<TIcyMetadata> icy_;
  std::string audio_;  // scratch: the audio of one piece of the body
  mutable std::mutex titleMutex_;
  std::string title_;
};

}  // namespace zova::audiolib
