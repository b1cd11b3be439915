/*
 * Holds one stream's decoder and play state and mixes it into the device's blocks. A decoder is
 * set directly or opened on a background thread, and Ready then adopts it and fixes the channel
 * count and the resampling once. Each block comes from either Mix or PassThrough. Mix converts
 * 16-bit PCM to float, resamples when needed, ramps the gains and adds the result into a stereo
 * float mix. PassThrough writes 16-bit stereo as decoded. Both keep ring buffers of spans (device
 * frames to source position) and peaks, which SourceAt, PositionFrames, Level and TakeBack read to
 * answer for the frame actually heard.
 */
#include "audiolib/core/MixStream.h"

#include <algorithm>
#include <cmath>

#include "audiolib/decoders/NetStream.h"
#include "audiolib/sources/ByteSourceRef.h"

namespace zova::audiolib {

TMixStream::TMixStream(uint32_t id, bool module, uint32_t userFlags, std::string path)
    : id_(id), module_(module), userFlags_(userFlags), path_(std::move(path)) {}

// If the open thread is still running, the source is aborted so the thread can finish, and it is
// joined before pending_, which that thread writes, is destroyed.
TMixStream::~TMixStream() {
  if (opener_.joinable()) {
    if (source_) source_->Abort();
    opener_.join();
  }
  // The decoders read through source_: they go first.
  pending_.reset();
  decoder_.reset();
}

void TMixStream::SetDecoder(std::unique_ptr<TDecoder> decoder) {
  decoder_ = std::move(decoder);
}

// net_ is a second, non-owning pointer to the object that decoder_ owns.
void TMixStream::SetNetStream(std::unique_ptr<TNetStream> net) {
  net_ = net.get();
  decoder_ = std::move(net);
}

// The open reads through a TByteSourceRef, so source_ stays owned here. pending_ and openError_
// are written before the state is stored with release, and readers load the state with acquire
// before they touch either one.
void TMixStream::OpenInBackground(std::unique_ptr<TByteSource> source, TOpener open) {
  source_ = std::move(source);
  openState_ = static_cast<int>(TOpenState::Opening);
  opener_ = std::thread([this, open = std::move(open)] {
    TAudioError error = TAudioError::None;
    auto decoder = open(std::make_unique<TByteSourceRef>(*source_), error);
    bool ok = decoder != nullptr;
    pending_ = std::move(decoder);
    openError_ = ok ? TAudioError::None : error;
    openState_.store(static_cast<int>(ok ? TOpenState::Ready : TOpenState::Failed),
                     std::memory_order_release);
  });
}

// A network stream reports its own error; otherwise openError_ counts only once the state reads
// Failed.
TAudioError TMixStream::OpenError() const {
  if (net_) return net_->Error();
  return static_cast<TOpenState>(openState_.load(std::memory_order_acquire)) == TOpenState::Failed
             ? openError_
             : TAudioError::None;
}

TOpenState TMixStream::OpenState() const {
  if (net_) return net_->State();
  return static_cast<TOpenState>(openState_.load(std::memory_order_acquire));
}

// Answers false until a decoder is usable: a background decoder is adopted only once its state is
// Ready, and a network stream must also be Ready. The format is fixed on the first success, so a
// later call with another mixRate keeps the first. For example, a 44100 Hz file with a 48000 Hz
// mix configures the resampler.
bool TMixStream::Ready(int mixRate) {
  if (!decoder_) {
    if (static_cast<TOpenState>(openState_.load(std::memory_order_acquire)) != TOpenState::Ready ||
        !pending_)
      return false;
    decoder_ = std::move(pending_);
  }
  if (net_ && net_->State() != TOpenState::Ready) return false;
  if (!prepared_) {
    TPcmFormat format = decoder_->Format();
    mixRate_ = mixRate;
    channels_ = format.channels;
    if (format.rate != mixRate) resampler_.Configure(format.rate, mixRate, channels_);
    prepared_ = true;
  }
  return true;
}

// Stalled is a Playing stream whose last block ran short of data without reaching its end.
TChannelState TMixStream::State() const {
  switch (state_) {
    case TPlay::Playing:
      return stalled_ ? TChannelState::Stalled : TChannelState::Playing;
    case TPlay::Paused:
      return TChannelState::Paused;
    case TPlay::Stopped:
      break;
  }
  return TChannelState::Stopped;
}

// Rewinds when asked, or when a stopped stream had played to its end; Seek answers the frame
// reached, and a negative answer leaves the position as it was. A start from Stopped counts a new
// serial and sets the gains to -1, so the first Mix takes the target gains without a ramp.
void TMixStream::Play(bool restart, bool paused) {
  if (restart || (state_ == TPlay::Stopped && atEnd_)) {
    int64_t reached = decoder_ ? decoder_->Seek(0) : -1;
    if (reached >= 0) Repositioned(reached);
  }
  if (state_ == TPlay::Stopped) {
    ++playSerial_;
    gainLeft_ = gainRight_ = -1.0f;
  }
  state_ = paused ? TPlay::Paused : TPlay::Playing;
  atEnd_ = false;
}

void TMixStream::Pause() {
  state_ = TPlay::Paused;
  draining_ = false;
  endMark_ = -1;
  stalled_ = false;
}

void TMixStream::Stop() {
  state_ = TPlay::Stopped;
  draining_ = false;
  endMark_ = -1;
  stalled_ = false;
}

// atEnd_ is set after Stop, so the next Play rewinds.
void TMixStream::MarkEnded() {
  Stop();
  atEnd_ = true;
}

// The span and peak records and the resampler's history belong to the old position, so a seek
// drops them.
void TMixStream::Repositioned(int64_t frame) {
  position_ = static_cast<double>(frame);
  if (resampler_.Active()) resampler_.Reset();
  ClearTracks();
  draining_ = false;
  endMark_ = -1;
  atEnd_ = false;
}

void TMixStream::ClearTracks() {
  spanCount_ = spanNext_ = 0;
  peakCount_ = peakNext_ = 0;
}

// Scales the samples by 1/32768, so -32768 becomes -1.0 and 16384 becomes 0.5. A read of zero
// frames is an end when the decoder says so and a stall otherwise.
int TMixStream::PullDecoded(float* out, int max, bool& ended, bool& stalled) {
  pcm_.resize(static_cast<size_t>(max) * channels_);
  TDecoder::TRead read = decoder_->Read(pcm_.data(), max);
  int samples = read.frames * channels_;
  const float scale = 1.0f / 32768.0f;
  for (int i = 0; i < samples; ++i) out[i] = pcm_[i] * scale;
  ended = read.frames == 0 && read.ended;
  if (read.frames == 0 && !read.ended) stalled = true;
  return read.frames;
}

// Fills up to `frames` output frames. position_ advances in source frames: with 44100 decoded and
// 48000 mixed, 480 output frames add 441. When looping, an end seeks to 0 and the loop goes on;
// otherwise the stream ends, and position_ snaps to the length when that is known. A stall, or a
// pass that gives nothing, ends the block early.
int TMixStream::Produce(float* out, int frames, bool& ended, bool& stalled) {
  int produced = 0;
  bool wrappedEmpty = false;
  const double ratio =
      resampler_.Active() ? static_cast<double>(decoder_->Format().rate) / mixRate_ : 1.0;
  while (produced < frames) {
    bool end = false, stall = false;
    int n;
    if (resampler_.Active()) {
      n = resampler_.Process(
          out + static_cast<size_t>(produced) * channels_, frames - produced,
          [&](float* dst, int max, bool& inputEnd) {
            return PullDecoded(dst, max, inputEnd, stall);
          },
          end);
    } else {
      n = PullDecoded(out + static_cast<size_t>(produced) * channels_, frames - produced, end,
                      stall);
    }
    produced += n;
    position_ += n * ratio;
    if (n > 0) wrappedEmpty = false;
    if (end) {
      // wrappedEmpty stops an endless rewind when a stream reaches its end again before giving a
      // single frame.
      if (loop_ && !wrappedEmpty) {
        int64_t reached = decoder_->Seek(0);
        if (reached >= 0) {
          position_ = static_cast<double>(reached);
          if (resampler_.Active()) resampler_.Reset();
          wrappedEmpty = true;
          continue;
        }
      }
      ended = true;
      int64_t length = decoder_->LengthFrames();
      if (length > 0 && !loop_) position_ = static_cast<double>(length);
      break;
    }
    if (stall || n == 0) {
      stalled = true;
      break;
    }
  }
  return produced;
}

// Returns an empty result before Ready succeeds, and again once an end has been mixed (draining_).
// The mix is always interleaved stereo: a mono sample goes to both sides through their gains.
TMixStream::TMixResult TMixStream::Mix(float* mix, int frames, int64_t deviceFrame) {
  TMixResult result;
  if (!prepared_ || draining_) return result;
  floats_.resize(static_cast<size_t>(frames) * channels_);
  double before = position_;
  bool ended = false, stalled = false;
  int n = Produce(floats_.data(), frames, ended, stalled);
  stalled_ = stalled && !ended;

  float targetLeft, targetRight;
  TargetGains(targetLeft, targetRight);
  // Negative gains mark a new play: start at the target, with no ramp.
  if (gainLeft_ < 0) {
    gainLeft_ = targetLeft;
    gainRight_ = targetRight;
  }
  // A short ramp from the last gains avoids clicks when they change.
  const float stepLeft = n > 0 ? (targetLeft - gainLeft_) / n : 0.0f;
  // The ramp is linear over the block: going from 0.5 to 1.0 over 480 frames steps by about
  // 0.00104 a frame.
  const float stepRight = n > 0 ? (targetRight - gainRight_) / n : 0.0f;
  // At 48000 Hz each level record covers 480 frames; any rate below 100 gives records of 1 frame.
  const int sub = std::max(1, mixRate_ / 100);  // level records every 10 ms
  const float* in = floats_.data();
  for (int start = 0; start < n; start += sub) {
    const int end = std::min(n, start + sub);
    float peakLeft = 0, peakRight = 0, rawLeft = 0, rawRight = 0;
    if (stepLeft == 0.0f && stepRight == 0.0f) {  // steady gains: the common case
      // The gains are not negative: the peak of the scaled samples is the
      // scaled peak.
      const float gl = gainLeft_, gr = gainRight_;
      if (channels_ == 2) {
        for (int i = start; i < end; ++i) {
          float l = in[2 * i], r = in[2 * i + 1];
          mix[2 * i] += l * gl;
          mix[2 * i + 1] += r * gr;
          rawLeft = std::max(rawLeft, std::fabs(l));
          rawRight = std::max(rawRight, std::fabs(r));
        }
      } else {
        for (int i = start; i < end; ++i) {
          mix[2 * i] += in[i] * gl;
          mix[2 * i + 1] += in[i] * gr;
          rawLeft = std::max(rawLeft, std::fabs(in[i]));
        }
        rawRight = rawLeft;
      }
      peakLeft = rawLeft * gl;
      peakRight = rawRight * gr;
    } else {
      for (int i = start; i < end; ++i) {
        float gl = gainLeft_ + stepLeft * static_cast<float>(i);
        float gr = gainRight_ + stepRight * static_cast<float>(i);
        float sl = channels_ == 2 ? in[2 * i] : in[i];
        float sr = channels_ == 2 ? in[2 * i + 1] : in[i];
        mix[2 * i] += sl * gl;
        mix[2 * i + 1] += sr * gr;
        peakLeft = std::max(peakLeft, std::fabs(sl * gl));
        peakRight = std::max(peakRight, std::fabs(sr * gr));
        rawLeft = std::max(rawLeft, std::fabs(sl));
        rawRight = std::max(rawRight, std::fabs(sr));
      }
    }
    // One record per sub-block, in device frames, so Level can pick the records already heard.
    AddPeak(deviceFrame + start, deviceFrame + end, peakLeft, peakRight, rawLeft, rawRight);
  }
  // The ramp has reached the target, so the next block starts from it.
  gainLeft_ = targetLeft;
  gainRight_ = targetRight;
  Track(deviceFrame, n, before, ended);
  result.produced = n;
  result.ended = ended;
  result.stalled = stalled_;
  return result;
}

// Each span maps device frames [deviceFrame, deviceFrame+n) to source frames before..position_;
// the ring overwrites its oldest span. An end marks draining_ and the device frame after the last
// frame mixed.
void TMixStream::Track(int64_t deviceFrame, int n, double before, bool ended) {
  if (n > 0) {
    spans_[spanNext_] = {deviceFrame, deviceFrame + n, before, position_};
    spanNext_ = (spanNext_ + 1) % spans_.size();
    spanCount_ = std::min(spanCount_ + 1, spans_.size());
  }
  if (ended) {
    draining_ = true;
    endMark_ = deviceFrame + n;
  }
}

// Allowed only when the output equals the decoded samples. Current gains of 1 are needed too, so
// after a new play (gains -1) one Mix must run first.
bool TMixStream::CanPassThrough() const {
  return prepared_ && !draining_ && !loop_ && !resampler_.Active() && volume_ == 1.0f &&
         pan_ == 0.0f && gainLeft_ == 1.0f && gainRight_ == 1.0f;
}

// Overwrites `out` rather than adding to it; a mono sample is copied to both sides. Without
// resampling, each output frame is one source frame.
TMixStream::TMixResult TMixStream::PassThrough(int16_t* out, int frames, int64_t deviceFrame) {
  TMixResult result;
  const double before = position_;
  int produced = 0;
  bool ended = false;
  stalled_ = false;
  while (produced < frames) {
    TDecoder::TRead read;
    if (channels_ == 2) {
      read = decoder_->Read(out + 2 * static_cast<size_t>(produced), frames - produced);
    } else {
      pcm_.resize(static_cast<size_t>(frames - produced));
      read = decoder_->Read(pcm_.data(), frames - produced);
      for (int i = 0; i < read.frames; ++i)
        out[2 * (produced + i)] = out[2 * (produced + i) + 1] = pcm_[static_cast<size_t>(i)];
    }
    produced += read.frames;
    if (read.frames == 0) {
      ended = read.ended;
      // Zero frames without an end flag is a stall.
      stalled_ = !read.ended;
      break;
    }
  }
  position_ += produced;
  if (ended) {
    int64_t length = decoder_->LengthFrames();
    if (length > 0) position_ = static_cast<double>(length);
  }
  // Levels from the samples themselves (gains are 1).
  const int sub = std::max(1, mixRate_ / 100);
  for (int start = 0; start < produced; start += sub) {
    const int end = std::min(produced, start + sub);
    int peakLeft = 0, peakRight = 0;
    for (int i = start; i < end; ++i) {
      peakLeft = std::max(peakLeft, std::abs(static_cast<int>(out[2 * i])));
      peakRight = std::max(peakRight, std::abs(static_cast<int>(out[2 * i + 1])));
    }
    // Gains are 1, so the scaled and raw peaks are the same values.
    const float left = peakLeft / 32768.0f, right = peakRight / 32768.0f;
    AddPeak(deviceFrame + start, deviceFrame + end, left, right, left, right);
  }
  Track(deviceFrame, produced, before, ended);
  result.produced = produced;
  result.ended = ended;
  result.stalled = stalled_;
  return result;
}

void TMixStream::AddPeak(int64_t devStart, int64_t devEnd, float left, float right, float rawLeft,
                         float rawRight) {
  peaks_[peakNext_] = {devStart, devEnd, left, right, rawLeft, rawRight};
  peakNext_ = (peakNext_ + 1) % peaks_.size();
  peakCount_ = std::min(peakCount_ + 1, peaks_.size());
}

// Pan lowers only the far side: volume 0.8 at pan 0.5 gives left 0.4 and right 0.8. Values out of
// range are clamped first.
void TMixStream::TargetGains(float& left, float& right) const {
  float volume = std::clamp(volume_, 0.0f, 1.0f);
  float pan = std::clamp(pan_, -1.0f, 1.0f);
  left = volume * std::min(1.0f, 1.0f - pan);
  right = volume * std::min(1.0f, 1.0f + pan);
}

// Frames are taken back by seeking to an interpolated source frame, which needs exact seeks.
// Looping is excluded because a wrap inside a block breaks the straight line a span assumes, and
// network streams are excluded as well.
bool TMixStream::CanTakeBack() const {
  return prepared_ && !loop_ && !net_ && decoder_ && decoder_->SeeksExactly();
}

void TMixStream::TakeBack(int64_t played) {
  // Nothing mixed past `played`: nothing to take back.
  if (spanCount_ == 0 || spans_[(spanNext_ + spans_.size() - 1) % spans_.size()].devEnd <= played)
    return;
  const double source = SourceAt(played);
  int64_t reached = decoder_->Seek(static_cast<int64_t>(source));
  if (reached >= 0) {
    position_ = static_cast<double>(reached);
    if (resampler_.Active()) resampler_.Reset();
  }
  // The records stop at `played`.
  while (spanCount_ > 0) {
    TSpan& last = spans_[(spanNext_ + spans_.size() - 1) % spans_.size()];
    if (last.devStart < played) {
      last.devEnd = std::min(last.devEnd, played);
      last.srcEnd = source;
      break;
    }
    spanNext_ = (spanNext_ + spans_.size() - 1) % spans_.size();
    --spanCount_;
  }
  while (peakCount_ > 0) {
    TPeak& last = peaks_[(peakNext_ + peaks_.size() - 1) % peaks_.size()];
    if (last.devStart < played) {
      last.devEnd = std::min(last.devEnd, played);
      break;
    }
    peakNext_ = (peakNext_ + peaks_.size() - 1) % peaks_.size();
    --peakCount_;
  }
  draining_ = false;
  endMark_ = -1;
}

// Walks from the oldest span to the first one that has not ended by `played`. Before that span's
// start it answers the span's srcStart; inside the span it interpolates linearly. With no records,
// or past all of them, it answers position_.
double TMixStream::SourceAt(int64_t played) const {
  if (spanCount_ == 0) return position_;
  size_t oldest = (spanNext_ + spans_.size() - spanCount_) % spans_.size();
  for (size_t k = 0; k < spanCount_; ++k) {
    const TSpan& span = spans_[(oldest + k) % spans_.size()];
    if (played >= span.devEnd) continue;
    if (played <= span.devStart) return span.srcStart;
    double part = static_cast<double>(played - span.devStart) / (span.devEnd - span.devStart);
    return span.srcStart + part * (span.srcEnd - span.srcStart);
  }
  return position_;
}

// Truncates the interpolated source position to a whole frame.
int64_t TMixStream::PositionFrames(int64_t played) const {
  return static_cast<int64_t>(SourceAt(played));
}

// The window is the last 20 ms heard: 960 frames at 48000 Hz. With liveGains, the raw peaks are
// scaled by the current target gains, so a volume or pan change shows at once instead of after the
// blocks already mixed are heard.
void TMixStream::Level(int64_t played, int rate, bool liveGains, float& left, float& right) const {
  left = right = 0;
  const int64_t from = played - rate / 50;  // the last 20 ms heard
  // The records are in device order: find the first one that ends after
  // `from`, then take those that start by `played`.
  const size_t size = peaks_.size();
  const size_t oldest = (peakNext_ + size - peakCount_) % size;
  auto at = [&](size_t k) -> const TPeak& { return peaks_[(oldest + k) % size]; };
  size_t lo = 0, hi = peakCount_;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (at(mid).devEnd <= from)
      lo = mid + 1;
    else
      hi = mid;
  }
  float rawLeft = 0, rawRight = 0;
  // Stops at the first record that starts after `played`, leaving out audio that was mixed but not
  // yet heard.
  for (size_t k = lo; k < peakCount_ && at(k).devStart <= played; ++k) {
    const TPeak& peak = at(k);
    left = std::max(left, peak.left);
    right = std::max(right, peak.right);
    rawLeft = std::max(rawLeft, peak.rawLeft);
    rawRight = std::max(rawRight, peak.rawRight);
  }
  if (liveGains) {
    float gainLeft, gainRight;
    TargetGains(gainLeft, gainRight);
    left = rawLeft * gainLeft;
    right = rawRight * gainRight;
  }
  // The level is capped at 1.0.
  left = std::min(left, 1.0f);
  right = std::min(right, 1.0f);
}

// When the counter wraps it skips 0, so 0 is not handed out after a wrap.
uint32_t TMixStream::AddSync(bool oneTime, TCallback callback) {
  uint32_t id = nextSync_++;
  if (nextSync_ == 0) nextSync_ = 1;
  syncs_.push_back({id, oneTime, std::move(callback)});
  return id;
}

// Removes the first sync with that id and answers false when there is none.
bool TMixStream::RemoveSync(uint32_t id) {
  auto it = std::find_if(syncs_.begin(), syncs_.end(), [&](const TSync& s) { return s.id == id; });
  if (it == syncs_.end()) return false;
  syncs_.erase(it);
  return true;
}

}  // namespace zova::audiolib
