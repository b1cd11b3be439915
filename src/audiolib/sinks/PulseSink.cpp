/*
 * Plays 16-bit stereo through a PulseAudio stream whose private mainloop is polled on the caller's
 * thread, with libpulse loaded lazily as in the ALSA sink. ConnectContext, RunOnce and Release are
 * shared by sink listing and stream opening. Open stores the loop, context and stream in the sink
 * as soon as each exists, so any early return frees them through the destructor. Only WaitWritable
 * and Write pump the loop, so server callbacks and timing updates happen during those calls and
 * nowhere else. UpdateClock anchors the shared clock on the stream time the server reports.
 */
#include "audiolib/sinks/PulseSink.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>

#include "audiolib/core/LazyLibrary.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h).
#define ZOVA_PULSE_FUNCTIONS(X)                                                         \
  X(pa_context_connect)                                                                 \
  X(pa_context_disconnect)                                                              \
  X(pa_context_get_sink_info_list)                                                      \
  X(pa_context_get_state) X(pa_context_new) X(pa_context_unref) X(pa_mainloop_dispatch) \
      X(pa_mainloop_free) X(pa_mainloop_get_api) X(pa_mainloop_new) X(pa_mainloop_poll) \
          X(pa_mainloop_prepare) X(pa_operation_unref) X(pa_stream_connect_playback)    \
              X(pa_stream_disconnect) X(pa_stream_get_state) X(pa_stream_get_time)      \
                  X(pa_stream_is_corked) X(pa_stream_new) X(pa_stream_unref)            \
                      X(pa_stream_writable_size) X(pa_stream_write) X(pa_usec_to_bytes)
struct TPulseApi {
  ZOVA_PULSE_FUNCTIONS(ZOVA_LAZY_MEMBER)
  bool Bind(void* library) {
    bool ok = true;
    ZOVA_PULSE_FUNCTIONS(ZOVA_LAZY_BIND)
    return ok;
  }
};
TLazyLibrary<TPulseApi> g_pulse("libpulse.so.0");
const TPulseApi* Pulse() {
  return g_pulse.Get();
}

}  // namespace
}  // namespace zova::audiolib

#define pa_context_connect ::zova::audiolib::Pulse()->pa_context_connect
#define pa_context_disconnect ::zova::audiolib::Pulse()->pa_context_disconnect
#define pa_context_get_sink_info_list ::zova::audiolib::Pulse()->pa_context_get_sink_info_list
#define pa_context_get_state ::zova::audiolib::Pulse()->pa_context_get_state
#define pa_context_new ::zova::audiolib::Pulse()->pa_context_new
#define pa_context_unref ::zova::audiolib::Pulse()->pa_context_unref
#define pa_mainloop_dispatch ::zova::audiolib::Pulse()->pa_mainloop_dispatch
#define pa_mainloop_free ::zova::audiolib::Pulse()->pa_mainloop_free
#define pa_mainloop_get_api ::zova::audiolib::Pulse()->pa_mainloop_get_api
#define pa_mainloop_new ::zova::audiolib::Pulse()->pa_mainloop_new
#define pa_mainloop_poll ::zova::audiolib::Pulse()->pa_mainloop_poll
#define pa_mainloop_prepare ::zova::audiolib::Pulse()->pa_mainloop_prepare
#define pa_operation_unref ::zova::audiolib::Pulse()->pa_operation_unref
#define pa_stream_connect_playback ::zova::audiolib::Pulse()->pa_stream_connect_playback
#define pa_stream_disconnect ::zova::audiolib::Pulse()->pa_stream_disconnect
#define pa_stream_get_state ::zova::audiolib::Pulse()->pa_stream_get_state
#define pa_stream_get_time ::zova::audiolib::Pulse()->pa_stream_get_time
#define pa_stream_is_corked ::zova::audiolib::Pulse()->pa_stream_is_corked
#define pa_stream_new ::zova::audiolib::Pulse()->pa_stream_new
#define pa_stream_unref ::zova::audiolib::Pulse()->pa_stream_unref
#define pa_stream_writable_size ::zova::audiolib::Pulse()->pa_stream_writable_size
#define pa_stream_write ::zova::audiolib::Pulse()->pa_stream_write
#define pa_usec_to_bytes ::zova::audiolib::Pulse()->pa_usec_to_bytes

namespace zova::audiolib {
namespace {

using TClock = std::chrono::steady_clock;

pa_mainloop* ML(void* p) {
  return static_cast<pa_mainloop*>(p);
}
pa_context* CX(void* p) {
  return static_cast<pa_context*>(p);
}
pa_stream* ST(void* p) {
  return static_cast<pa_stream*>(p);
}

// Runs the loop once, waiting at most `timeoutMs`; false when the loop failed.
bool RunOnce(pa_mainloop* loop, int timeoutMs) {
  // The timeout is passed in microseconds. Prepare, poll and dispatch together make one loop
  // iteration.
  if (pa_mainloop_prepare(loop, timeoutMs * 1000) < 0) return false;
  if (pa_mainloop_poll(loop) < 0) return false;
  return pa_mainloop_dispatch(loop) >= 0;
}

// A connected context on a fresh loop, or false after `timeoutMs`.
bool ConnectContext(pa_mainloop*& loop, pa_context*& context, const std::string& name,
                    int timeoutMs) {
  // On failure the loop and context may already exist; callers always pass both to Release.
  loop = pa_mainloop_new();
  if (!loop) return false;
  context = pa_context_new(pa_mainloop_get_api(loop), name.c_str());
  if (!context) return false;
  // NOAUTOSPAWN keeps this from starting a server when none runs, so "Default output" can move on
  // to ALSA.
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  while (TClock::now() < deadline) {
    pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) return true;
    // The state counts as not good once the context has failed or terminated.
    if (!PA_CONTEXT_IS_GOOD(state)) return false;
    if (!RunOnce(loop, 50)) return false;
  }
  return false;
}

// Frees the stream first, then the context, then the loop; any of them may be null.
void Release(pa_mainloop* loop, pa_context* context, pa_stream* stream) {
  if (stream) {
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
  }
  if (context) {
    pa_context_disconnect(context);
    pa_context_unref(context);
  }
  if (loop) pa_mainloop_free(loop);
}

}  // namespace

TPulseSink::~TPulseSink() {
  Release(ML(mainloop_), CX(context_), ST(stream_));
}

std::vector<TPulseSinkInfo> TPulseSink::ListSinks(int timeoutMs) {
  std::vector<TPulseSinkInfo> sinks;
  if (!Pulse()) return sinks;  // no client library: no server either
  pa_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  // Release below runs whether or not the connection succeeded, freeing whatever was created.
  if (ConnectContext(loop, context, "ZOVA device list", timeoutMs)) {
    struct TState {
      std::vector<TPulseSinkInfo>* sinks;
      bool done = false;
    } state{&sinks};
    pa_operation* op = pa_context_get_sink_info_list(
        context,
        [](pa_context*, const pa_sink_info* info, int eol, void* user) {
          auto* s = static_cast<TState*>(user);
          // The callback runs once per sink and then once with a nonzero eol. A sink without a
          // description is listed under its name.
          if (eol) {
            s->done = true;
            return;
          }
          s->sinks->push_back(
              {info->name ? info->name : "", info->description ? info->description : info->name});
        },
        &state);
    auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    while (op && !state.done && TClock::now() < deadline)
      if (!RunOnce(loop, 50)) break;
    if (op) pa_operation_unref(op);
    // If the list did not finish before the deadline, any partial result is dropped, so the caller
    // gets all sinks or none.
    if (!state.done) sinks.clear();
  }
  Release(loop, context, nullptr);
  return sinks;
}

std::unique_ptr<TPulseSink> TPulseSink::Open(const std::string& sinkName, int rate, int bufferMs,
                                             int periodMs, const std::string& clientName) {
  if (!Pulse()) return nullptr;
  std::unique_ptr<TPulseSink> sink(new TPulseSink(rate));
  pa_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  bool connected = ConnectContext(loop, context, clientName, 2000);
  sink->mainloop_ = loop;
  sink->context_ = context;
  if (!connected) return nullptr;
  // Two 16-bit channels make 4 bytes per frame.
  pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, static_cast<uint32_t>(rate), 2};
  pa_stream* stream = pa_stream_new(context, "ZOVA playback", &sampleFormat, nullptr);
  sink->stream_ = stream;
  if (!stream) return nullptr;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  // tlength is the target queue: at 44100 Hz, 200 ms is 8820 frames, or 35280 bytes. Playback
  // starts once prebuf is filled (50 ms is 8820 bytes), and the server asks for more in minreq
  // steps of that same size. The -1 fields take the server's defaults.
  attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(uint64_t(bufferMs) * 1000, &sampleFormat));
  attr.prebuf = static_cast<uint32_t>(pa_usec_to_bytes(uint64_t(periodMs) * 1000, &sampleFormat));
  attr.minreq = attr.prebuf;
  attr.fragsize = static_cast<uint32_t>(-1);
  // ADJUST_LATENCY makes the server size its latency from tlength. The timing flags let
  // pa_stream_get_time give an interpolated position between server updates.
  auto flags = static_cast<pa_stream_flags_t>(
      PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
  if (pa_stream_connect_playback(stream, sinkName.empty() ? nullptr : sinkName.c_str(), &attr,
                                 flags, nullptr, nullptr) < 0)
    return nullptr;
  auto deadline = TClock::now() + std::chrono::seconds(2);
  // The stream gets two seconds to become ready. A bad state, the deadline or a loop failure
  // returns null, and the destructor then frees everything.
  while (pa_stream_get_state(stream) != PA_STREAM_READY) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || TClock::now() > deadline ||
        !RunOnce(loop, 50))
      return nullptr;
  }
  // 44100 Hz with 200 ms gives 8820 frames, the same queue as tlength. WaitWritable uses it for
  // its own count of free room.
  sink->bufferFrames_ = static_cast<int64_t>(rate) * bufferMs / 1000;
  sink->Anchor(0, TClock::now(), false);
  return sink;
}

bool TPulseSink::Healthy() const {
  return pa_context_get_state(CX(context_)) == PA_CONTEXT_READY &&
         pa_stream_get_state(ST(stream_)) == PA_STREAM_READY;
}

bool TPulseSink::Iterate(int timeoutMs) {
  return RunOnce(ML(mainloop_), timeoutMs) && Healthy();
}

void TPulseSink::UpdateClock() {
  pa_usec_t usec = 0;
  if (pa_stream_get_time(ST(stream_), &usec) < 0) return;
  // Microseconds become frames: 500000 µs at 44100 Hz is 22050. serverPlayed_ only ever grows.
  auto played = static_cast<int64_t>(usec * static_cast<uint64_t>(rate_) / 1000000);
  serverPlayed_ = std::max(serverPlayed_, played);
  // The clock runs only while the stream is uncorked and played frames are still behind written
  // ones, so it stops once queued data runs out.
  bool running = !pa_stream_is_corked(ST(stream_)) && played < written_.load();
  Anchor(played, TClock::now(), running);
}

TSink::TWait TPulseSink::WaitWritable(int frames, int64_t wakeFrame) {
  auto lastProgress = TClock::now();
  size_t lastWritable = 0;
  while (true) {
    if (!Healthy()) return TWait::Failed;
    UpdateClock();
    size_t writable = pa_stream_writable_size(ST(stream_));
    if (writable >= static_cast<size_t>(frames) * 4) return TWait::Writable;
    // The server asks for data only as its sink takes it; after an underrun
    // it may wait for more before it asks again. Keep our own account too:
    // room while less than the buffer is queued.
    if (written_.load() - serverPlayed_ + frames <= bufferFrames_) return TWait::Writable;
    if (wakeFrame >= 0 && PlayedFrames() >= wakeFrame) return TWait::Woken;
    // A change in the writable size counts as progress. Three seconds without a change fail the
    // wait.
    if (writable != lastWritable) {
      lastWritable = writable;
      lastProgress = TClock::now();
    } else if (TClock::now() - lastProgress > std::chrono::seconds(3)) {
      return TWait::Failed;  // the server no longer takes data
    }
    int timeout = 20;
    // The poll is shortened so the loop wakes just after wakeFrame falls due. It lasts the
    // remaining milliseconds plus one, clamped to 1..20, so a frame already past due gives 1.
    if (wakeFrame >= 0) {
      auto until = TimeOfFrame(wakeFrame) - TClock::now();
      timeout = std::clamp(static_cast<int>(until / std::chrono::milliseconds(1)) + 1, 1, 20);
    }
    // Iterate fails when the loop fails, or when the context or stream is no longer ready.
    if (!Iterate(timeout)) return TWait::Failed;
  }
}

bool TPulseSink::Write(const int16_t* data, int frames, int) {
  if (pa_stream_write(ST(stream_), data, static_cast<size_t>(frames) * 4, nullptr, 0,
                      PA_SEEK_RELATIVE) < 0)
    return false;
  written_ += frames;
  // Let the loop send it now rather than on the next wait.
  RunOnce(ML(mainloop_), 0);
  UpdateClock();
  return Healthy();
}

}  // namespace zova::audiolib
