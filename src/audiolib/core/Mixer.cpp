#include "audiolib/core/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "audiolib/sinks/NullSink.h"

namespace zova::audiolib {

void TMixer::Start() {
  state_.mutex.AssertHeld();
  mixer_ = std::thread([this] { MixerLoop(); });
  notifier_ = std::thread([this] { NotifierLoop(); });
}

void TMixer::Join() {
  Wake();
  notifierWake_.notify_all();
  mixer_.join();
  notifier_.join();
  TAnnotatedLock lock(state_.mutex);
  notices_.clear();
}

bool TMixer::OnItsThreads() const {
  return std::this_thread::get_id() == notifier_.get_id() ||
         std::this_thread::get_id() == mixer_.get_id();
}

bool TMixer::OnNotificationThread() const {
  return std::this_thread::get_id() == notifier_.get_id();
}

void TMixer::Wake() {
  mixerWake_.notify_all();
}

void TMixer::ForgetNotices(uint32_t stream) {
  state_.mutex.AssertHeld();
  std::erase_if(notices_, [&](const TNotice& n) { return n.stream == stream; });
}

void TMixer::AwaitNotification(uint32_t stream, TAnnotatedLock& lock) {
  state_.mutex.AssertHeld();
  if (OnNotificationThread()) return;
  while (callbackStream_ == stream) callbackDone_.wait(lock.Native());
}

bool TMixer::AnyMixing() const {
  for (auto& [id, stream] : state_.streams)
    if (stream->Playing() && !stream->Draining() && stream->Ready(state_.rate)) return true;
  return false;
}

int64_t TMixer::EarliestMark() const {
  int64_t mark = -1;
  for (auto& [id, stream] : state_.streams)
    if (stream->Playing() && stream->Draining() && (mark < 0 || stream->EndMark() < mark))
      mark = stream->EndMark();
  return mark;
}

void TMixer::FireDueEnds(int64_t played) {
  bool any = false;
  for (auto& [id, stream] : state_.streams) {
    if (!stream->Playing() || !stream->Draining() || stream->EndMark() > played) continue;
    stream->MarkEnded();
    notices_.push_back({id});
    any = true;
  }
  if (any) notifierWake_.notify_all();
}

int TMixer::MixBlock(int frames, int64_t deviceFrame) {
  const float master = state_.master;
  outBuffer_.resize(static_cast<size_t>(frames) * 2);
  // One stream alone at full volume, and the master volume at full: its
  // samples go out exactly as decoded, with no mixing at all.
  TMixStream* alone = nullptr;
  int playing = 0;
  for (auto& [id, stream] : state_.streams) {
    if (!stream->Playing() || stream->Draining() || !stream->Ready(state_.rate)) continue;
    ++playing;
    alone = stream.get();
  }
  if (playing == 1 && master == 1.0f && masterApplied_ == 1.0f && alone->CanPassThrough()) {
    TMixStream::TMixResult result = alone->PassThrough(outBuffer_.data(), frames, deviceFrame);
    std::fill(outBuffer_.begin() + 2 * static_cast<size_t>(result.produced), outBuffer_.end(), 0);
    return result.stalled ? frames : result.produced;
  }
  mixBuffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  int audible = 0;
  for (auto& [id, stream] : state_.streams) {
    if (!stream->Playing() || stream->Draining() || !stream->Ready(state_.rate)) continue;
    TMixStream::TMixResult result = stream->Mix(mixBuffer_.data(), frames, deviceFrame);
    audible = std::max(audible, result.stalled ? frames : result.produced);
  }
  if (state_.sink->Discards()) {  // nobody hears the sum
    masterApplied_ = master;
    return audible;
  }
  // Master volume (ramped from the last block's when it changed), then 16
  // bits, rounded to nearest, with clipping.
  const float from = masterApplied_ * 32768.0f, to = master * 32768.0f;
  const float* in = mixBuffer_.data();
  int16_t* out = outBuffer_.data();
  const int samples = 2 * frames;
  if (from == to) {
    for (int i = 0; i < samples; ++i) {
      float v = std::clamp(in[i] * to, -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(v + std::copysign(0.5f, v));
    }
  } else {
    const float step = (to - from) / frames;
    for (int i = 0; i < samples; ++i) {
      float v =
          std::clamp(in[i] * (from + step * static_cast<float>(i / 2 + 1)), -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(v + std::copysign(0.5f, v));
    }
  }
  masterApplied_ = master;
  return audible;
}

// --- working ahead of the clock ---
//
// On a sink that discards its output ("No sound"), what matters is only what
// the mix tells: positions, levels and ends. The mixer then works ahead of
// the clock in runs that double in length, up to kMaxAheadMs, and sleeps in
// between: a few wake-ups a minute instead of several a second. The records
// of every stream map the device's clock back to its position and level, so
// nothing is seen early, and an end is known before it is heard. A change
// that must be heard at once (a start, a pause, a stop, a seek) takes back
// what was mixed ahead: the streams' decoders go back to the frame heard now,
// and mixing starts again from there with a short run. The runs double from
// one update period, so what a take-back throws away is never more than the
// time since the previous one: frequent changes cost no more than twice the
// decoding. Streams that cannot go back exactly (network streams, modules,
// loops) keep the mixer to blocks of the usual length.

bool TMixer::MayWorkAhead() const {
  if (!state_.sink->Discards()) return false;
  for (auto& [id, stream] : state_.streams)
    if (stream->Playing() && !stream->CanTakeBack()) return false;
  return true;
}

void TMixer::TakeBackAhead(TMixStream* only) {
  state_.mutex.AssertHeld();
  TSink* sink = state_.sink.get();
  if (!sink || !sink->Discards()) return;
  const int64_t played = sink->PlayedFrames();
  if (sink->WrittenFrames() <= played) return;
  FireDueEnds(played);  // ends already heard first
  if (only) {
    // One stream leaves the mix: the others go on as mixed.
    if (only->Playing() && only->CanTakeBack()) only->TakeBack(played);
    return;
  }
  // Blocks with a stream that cannot go back are short: they play out.
  if (!MayWorkAhead()) return;
  for (auto& [id, stream] : state_.streams)
    if (stream->Playing()) stream->TakeBack(played);
  sink->TakeBack(played);
  aheadLeft_ = 0;
  nextRun_ = 0;
  sink->Interrupt();
}

void TMixer::FallBackToNull(const char* why) {
  std::fprintf(stderr, "zova audio (%s): %s; going on without sound\n", name_.c_str(), why);
  int64_t written = state_.sink->WrittenFrames();
  state_.sink = std::make_unique<TNullSink>(state_.rate, written);
  aheadLeft_ = 0;
  nextRun_ = 0;
}

void TMixer::MixerLoop() {
  TAnnotatedLock lock(state_.mutex);
  bool idle = true;
  const int rate = state_.rate;
  const int64_t maxAhead = static_cast<int64_t>(rate) * TMixStream::kMaxAheadMs / 1000;
  while (!state_.quit) {
    FireDueEnds(state_.sink->PlayedFrames());
    int64_t mark = EarliestMark();
    if (!AnyMixing()) {
      idle = true;
      aheadLeft_ = 0;
      if (mark >= 0) {
        int64_t left = mark - state_.sink->PlayedFrames();
        auto wait = std::chrono::microseconds(std::max<int64_t>(left, 1) * 1000000 / rate);
        // A device's clock is read again at least every 100 ms; the steady
        // clock of a sink that discards needs no such checks.
        if (!state_.sink->Discards())
          wait = std::min<std::chrono::microseconds>(wait, std::chrono::milliseconds(100));
        mixerWake_.wait_for(lock.Native(), wait);
      } else {
        state_.sink->Idle();
        mixerWake_.wait(lock.Native());
      }
      continue;
    }
    TSink* sink = state_.sink.get();
    const int block = sink->BlockFrames(state_.period);
    if (aheadLeft_ <= 0) {
      lock.Unlock();
      TSink::TWait wait = sink->WaitWritable(block, mark);
      lock.Lock();
      if (state_.quit) break;
      if (wait == TSink::TWait::Failed) {
        FallBackToNull("the output device is gone");
        continue;
      }
      if (wait == TSink::TWait::Woken) continue;
      if (MayWorkAhead()) {
        aheadLeft_ = nextRun_ > 0 ? nextRun_ : state_.period;
        nextRun_ = std::min(2 * aheadLeft_, maxAhead);
      } else {
        aheadLeft_ = block;
        nextRun_ = 0;
      }
    }
    // A run ahead goes in blocks of at least 200 ms (one record each).
    const int frames = static_cast<int>(std::min<int64_t>(aheadLeft_, std::max(block, rate / 5)));
    aheadLeft_ -= frames;
    // After silence the master volume applies at once; while playing, a
    // change is ramped over one block.
    if (idle) masterApplied_ = state_.master;
    idle = false;
    int audible = MixBlock(frames, sink->WrittenFrames());
    bool written;
    if (sink->Discards()) {
      // Under the lock: a take-back finds every block mixed counted as written.
      written = sink->Write(outBuffer_.data(), frames, audible);
    } else {
      lock.Unlock();
      written = sink->Write(outBuffer_.data(), frames, audible);
      lock.Lock();
    }
    if (!written) {
      FallBackToNull("the output device failed");
    } else if (aheadLeft_ > 0) {
      // Between the blocks of a run, callers get the lock: a call never waits
      // for a whole run to be mixed.
      lock.Unlock();
      std::this_thread::yield();
      lock.Lock();
    }
  }
}

void TMixer::NotifierLoop() {
  TAnnotatedLock lock(state_.mutex);
  while (true) {
    while (!state_.quit && notices_.empty()) notifierWake_.wait(lock.Native());
    if (state_.quit) break;
    TNotice notice = notices_.front();
    notices_.pop_front();
    TMixStream* stream = state_.Find(notice.stream);
    if (!stream) continue;
    std::vector<uint32_t> ids;
    for (auto& sync : stream->Syncs()) ids.push_back(sync.id);
    for (uint32_t syncId : ids) {
      // Each call checks again: an earlier callback may have freed the stream
      // or removed this notification.
      stream = state_.quit ? nullptr : state_.Find(notice.stream);
      if (!stream) break;
      auto& syncs = stream->Syncs();
      auto it = std::find_if(syncs.begin(), syncs.end(),
                             [&](const TMixStream::TSync& s) { return s.id == syncId; });
      if (it == syncs.end()) continue;
      TMixStream::TCallback call = it->callback;
      if (it->oneTime) syncs.erase(it);
      callbackStream_ = notice.stream;
      lock.Unlock();
      call(syncId);
      lock.Lock();
      callbackStream_ = 0;
      callbackDone_.notify_all();
    }
  }
}

}  // namespace zova::audiolib
