#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audiolib/decoders/Decoder.h"
#include "audiolib/decoders/FormatProbe.h"

namespace zova::audiolib {

class THttpByteSource;

struct TNetSettings {
  int timeoutMs = 5000;    // connecting, and waiting for more data
  int bufferMs = 5000;     // decoded audio held ahead
  int prebufPercent = 10;  // of the buffer, before playing starts (and after a stall)
  std::string userAgent = "ZOVA";
  // Called with each new radio title ("StreamTitle"), on the stream's thread.
  std::function<void(const std::string&)> onTitle;
};

// An HTTP stream decoded as it arrives. A worker thread connects, detects the
// format from the first bytes, decodes into a bounded buffer of PCM and waits
// while the buffer is full; the mixer takes PCM from the buffer without ever
// waiting for the network. Open states: connecting (-4) until the first byte,
// buffering (-5) until the pre-buffer is filled, then ready (0); failed (-3).
class TNetStream : public TDecoder {
 public:
  TNetStream(std::string url, TNetSettings settings, TStreamOptions options);
  ~TNetStream() override;
  TNetStream(const TNetStream&) = delete;
  TNetStream& operator=(const TNetStream&) = delete;

  void Start();
  TOpenState State() const { return static_cast<TOpenState>(state_.load()); }
  TAudioError Error() const;
  // Why it failed, for people ("connection refused", "HTTP status 404"...).
  std::string ErrorText() const;
  // Blocks until the stream is ready or failed; true when ready.
  bool WaitReady();

  TStreamKind Kind() const override { return kind_; }
  TPcmFormat Format() const override { return format_; }
  int64_t LengthFrames() const override { return length_; }
  TRead Read(int16_t* out, int maxFrames) override;
  int64_t Seek(int64_t) override { return -1; }
  int BitRate() const override { return bitRate_; }

 private:
  void Run();
  void Fail(TAudioError error, std::string text);

  const std::string url_;
  const TNetSettings settings_;
  const TStreamOptions options_;
  std::thread thread_;
  std::atomic<int> state_{static_cast<int>(TOpenState::Opening)};

  // Set by the worker before the state turns ready.
  TStreamKind kind_ = TStreamKind::Unknown;
  TPcmFormat format_;
  int bitRate_ = 0;
  int64_t length_ = -1;
  std::unique_ptr<THttpByteSource> http_;  // read by decoder_, aborted on stop (under mutex_)
  std::unique_ptr<TDecoder> decoder_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  TAudioError error_ = TAudioError::None;
  std::string errorText_;
  std::vector<int16_t> ring_;  // capacity_ frames
  size_t capacity_ = 0, head_ = 0, count_ = 0;
  size_t prebuffer_ = 0;
  bool eof_ = false;
  bool rebuffering_ = false;
};

}  // namespace zova::audiolib
