/*
 * Plays an HTTP stream by decoding it on a worker thread into a ring buffer that Read drains on
 * the caller's side. Start launches Run, which connects, probes the format through
 * TFormatProbe::OpenStream and sizes the ring from the decoded format. It then loops, decoding
 * chunks and waiting for free room. mutex_ guards the ring, its counters and the error fields.
 * changed_ wakes the worker when Read frees space, and wakes waiters as the state moves from
 * Connecting through Buffering to Ready or Failed.
 */
#include "audiolib/decoders/NetStream.h"

#include <algorithm>

#include "audiolib/sources/ByteSourceRef.h"
#include "audiolib/sources/HttpByteSource.h"

namespace zova::audiolib {

TNetStream::TNetStream(std::string url, TNetSettings settings, TStreamOptions options)
    : url_(std::move(url)), settings_(std::move(settings)), options_(options) {}

// Setting stop_ and aborting under the lock lets a blocked read in the worker return. The join
// runs before the members go away, since the thread uses this.
TNetStream::~TNetStream() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    if (http_) http_->Abort();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TNetStream::Start() {
  thread_ = std::thread([this] { Run(); });
}

TAudioError TNetStream::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::string TNetStream::ErrorText() const {
  std::lock_guard lock(mutex_);
  return errorText_;
}

// True only for Ready.
bool TNetStream::WaitReady() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] {
    auto state = State();
    return state == TOpenState::Ready || state == TOpenState::Failed;
  });
  return State() == TOpenState::Ready;
}

void TNetStream::Fail(TAudioError error, std::string text) {
  {
    std::lock_guard lock(mutex_);
    // The first error is kept and later ones are dropped.
    if (error_ == TAudioError::None) {
      error_ = error;
      errorText_ = std::move(text);
    }
    // Once Ready, the stream stays Ready so buffered frames still play. eof_ makes Read end after
    // draining them.
    if (State() != TOpenState::Ready) {
      state_ = static_cast<int>(TOpenState::Failed);
    }
    eof_ = true;
  }
  changed_.notify_all();
}

void TNetStream::Run() {
  state_ = static_cast<int>(TOpenState::Connecting);
  THttpOptions http;
  http.connectTimeoutMs = settings_.timeoutMs;
  http.stallTimeoutMs = settings_.timeoutMs;
  http.userAgent = settings_.userAgent;
  http.onTitle = settings_.onTitle;
  {
    std::lock_guard lock(mutex_);
    // http_ is created under the lock, so the destructor either sees it and aborts it or has
    // already set stop_.
    if (stop_) return Fail(TAudioError::Unknown, "stopped");
    http_ = std::make_unique<THttpByteSource>(url_, http);
  }
  THttpByteSource* raw = http_.get();
  if (!raw->Connect()) return Fail(raw->Error(), raw->ErrorText());
  state_ = static_cast<int>(TOpenState::Buffering);
  changed_.notify_all();

  TAudioError error = TAudioError::None;
  // The decoder reads through a TByteSourceRef on raw while http_ keeps ownership, so the HTTP
  // error stays readable here.
  auto decoder = TFormatProbe::OpenStream(std::make_unique<TByteSourceRef>(*raw), options_, error);
  if (!decoder) {
    // An HTTP error takes precedence over the probe's error.
    if (raw->Error() != TAudioError::None) return Fail(raw->Error(), raw->ErrorText());
    return Fail(error, "not a stream of a known format");
  }
  {
    std::lock_guard lock(mutex_);
    decoder_ = std::move(decoder);
  }
  kind_ = decoder_->Kind();
  format_ = decoder_->Format();
  bitRate_ = decoder_->BitRate();
  length_ = decoder_->LengthFrames();
  const int channels = format_.channels;
  // Ring size in frames, at least a quarter second. bufferMs 5000 at 44100 Hz gives 220500, while
  // bufferMs 100 gives 4410, raised to 11025.
  capacity_ = std::max<size_t>(static_cast<size_t>(settings_.bufferMs) * format_.rate / 1000,
                               static_cast<size_t>(format_.rate) / 4);
  // The prebuffer is clamped to 1..capacity, so 50% of 220500 is 110250 and 0% still waits for one
  // frame.
  prebuffer_ = std::clamp<size_t>(capacity_ * std::clamp(settings_.prebufPercent, 0, 100) / 100, 1,
                                  capacity_);
  ring_.assign(capacity_ * channels, 0);

  std::vector<int16_t> chunk(static_cast<size_t>(2048) * channels);
  while (true) {
    // Decodes outside the lock, since a read may wait on the network.
    TRead got = decoder_->Read(chunk.data(), 2048);
    std::unique_lock lock(mutex_);
    if (stop_) return;
    // At the end an HTTP error is recorded if none was. Ready is set so waiters wake even when the
    // prebuffer was never reached.
    if (got.frames <= 0) {
      eof_ = true;
      if (raw->Error() != TAudioError::None && error_ == TAudioError::None) {
        error_ = raw->Error();
        errorText_ = raw->ErrorText();
      }
      state_ = static_cast<int>(TOpenState::Ready);
      lock.unlock();
      changed_.notify_all();
      return;
    }
    size_t frames = static_cast<size_t>(got.frames);
    // Waits until the consumer frees room for the whole chunk, or until stop.
    changed_.wait(lock, [&] { return stop_ || capacity_ - count_ >= frames; });
    if (stop_) return;
    for (size_t i = 0; i < frames; ++i) {
      // Appends after the unread frames, wrapping around the ring.
      size_t at = (head_ + count_ + i) % capacity_;
      std::copy_n(chunk.data() + i * channels, channels, ring_.data() + at * channels);
    }
    count_ += frames;
    if (State() != TOpenState::Ready && count_ >= prebuffer_) {
      state_ = static_cast<int>(TOpenState::Ready);
      lock.unlock();
      changed_.notify_all();
    }
  }
}

TDecoder::TRead TNetStream::Read(int16_t* out, int maxFrames) {
  TRead result;
  {
    std::lock_guard lock(mutex_);
    // After an underrun, Read holds back until the buffer is refilled to the prebuffer level,
    // unless the stream has ended.
    if (rebuffering_ && count_ < prebuffer_ && !eof_) {
      result.wouldBlock = true;
      return result;
    }
    rebuffering_ = false;
    const int channels = format_.channels;
    size_t frames = std::min(count_, static_cast<size_t>(maxFrames));
    for (size_t i = 0; i < frames; ++i)
      std::copy_n(ring_.data() + ((head_ + i) % capacity_) * channels, channels,
                  out + i * channels);
    // capacity_ is 0 until the worker sizes the ring. count_ is then 0 too, so nothing is copied.
    head_ = capacity_ ? (head_ + frames) % capacity_ : 0;
    count_ -= frames;
    result.frames = static_cast<int>(frames);
    // An empty buffer ends the stream when eof_ is set. Otherwise it reports wouldBlock and starts
    // rebuffering.
    if (frames == 0) {
      result.ended = eof_;
      result.wouldBlock = !eof_;
      rebuffering_ = !eof_;
    }
  }
  // Wakes the worker waiting for free space.
  if (result.frames > 0) changed_.notify_all();
  return result;
}

}  // namespace zova::audiolib
