/*
 * Plays interleaved 16-bit stereo through ALSA's "default" PCM, loading libasound only when first
 * needed so the program also runs without it. One macro list declares the function-pointer members
 * of TAlsaApi and binds them, and the #defines below send each ALSA call through Alsa(), so the
 * rest reads like direct ALSA use. Open must succeed before WaitWritable or Write are called. Both
 * of those re-anchor the clock from the device's reported delay, and Write also advances written_.
 */
#include "audiolib/sinks/AlsaSink.h"

#include <alsa/asoundlib.h>

#include <algorithm>

#include "audiolib/core/LazyLibrary.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h).
#define ZOVA_ALSA_FUNCTIONS(X)                                                              \
  X(snd_pcm_avail_update)                                                                   \
  X(snd_pcm_close)                                                                          \
  X(snd_pcm_delay)                                                                          \
  X(snd_pcm_open) X(snd_pcm_recover) X(snd_pcm_set_params) X(snd_pcm_state) X(snd_pcm_wait) \
      X(snd_pcm_writei) X(snd_lib_error_set_handler)
struct TAlsaApi {
  ZOVA_ALSA_FUNCTIONS(ZOVA_LAZY_MEMBER)
  bool Bind(void* library) {
    bool ok = true;
    ZOVA_ALSA_FUNCTIONS(ZOVA_LAZY_BIND)
    return ok;
  }
};
TLazyLibrary<TAlsaApi> g_alsa("libasound.so.2");
const TAlsaApi* Alsa() {
  return g_alsa.Get();
}

}  // namespace
}  // namespace zova::audiolib

// From here on every ALSA call goes through the loaded table, so Alsa() must be non-null; Open
// checks that before any call.
#define snd_pcm_avail_update ::zova::audiolib::Alsa()->snd_pcm_avail_update
#define snd_pcm_close ::zova::audiolib::Alsa()->snd_pcm_close
#define snd_pcm_delay ::zova::audiolib::Alsa()->snd_pcm_delay
#define snd_pcm_open ::zova::audiolib::Alsa()->snd_pcm_open
#define snd_pcm_recover ::zova::audiolib::Alsa()->snd_pcm_recover
#define snd_pcm_set_params ::zova::audiolib::Alsa()->snd_pcm_set_params
#define snd_pcm_state ::zova::audiolib::Alsa()->snd_pcm_state
#define snd_pcm_wait ::zova::audiolib::Alsa()->snd_pcm_wait
#define snd_pcm_writei ::zova::audiolib::Alsa()->snd_pcm_writei
#define snd_lib_error_set_handler ::zova::audiolib::Alsa()->snd_lib_error_set_handler

namespace zova::audiolib {
namespace {

// The library prints its own errors (a missing "default" device on a machine
// without sound card); the sink reports failures itself.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* P(void* p) {
  return static_cast<snd_pcm_t*>(p);
}

}  // namespace

TAlsaSink::~TAlsaSink() {
  // Open stores pcm_ before configuring it, so a failed snd_pcm_set_params still closes the device
  // here when the discarded sink is destroyed.
  if (pcm_) snd_pcm_close(P(pcm_));
}

// The latency argument is in microseconds and is never under two periods: bufferMs 200 and
// periodMs 50 give 200000, while 50 and 50 give 100000. The argument 1 allows ALSA to resample.
std::unique_ptr<TAlsaSink> TAlsaSink::Open(int rate, int bufferMs, int periodMs) {
  if (!Alsa()) return nullptr;
  std::unique_ptr<TAlsaSink> sink(new TAlsaSink(rate));
  // Set before snd_pcm_open so that the library's messages about a missing device are silenced
  // too.
  snd_lib_error_set_handler(&QuietAlsaError);
  snd_pcm_t* pcm = nullptr;
  // Opened non-blocking, so snd_pcm_writei returns -EAGAIN instead of blocking; Write waits and
  // retries in that case.
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
  sink->pcm_ = pcm;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                         static_cast<unsigned>(rate), 1,
                         static_cast<unsigned>(std::max(bufferMs, 2 * periodMs)) * 1000) < 0)
    return nullptr;
  sink->Anchor(0, TClock::now(), false);
  return sink;
}

void TAlsaSink::UpdateClock() {
  snd_pcm_sframes_t delay = 0;
  int64_t written = written_.load();
  if (snd_pcm_delay(P(pcm_), &delay) < 0) delay = 0;
  // The delay is the number of written frames not yet heard. For example, 8820 written with a
  // delay of 4410 gives 4410 played. If the query fails, the delay counts as 0, so everything
  // written counts as played.
  int64_t played = std::clamp<int64_t>(written - delay, 0, written);
  Anchor(played, TClock::now(), snd_pcm_state(P(pcm_)) == SND_PCM_STATE_RUNNING);
}

TSink::TWait TAlsaSink::WaitWritable(int frames, int64_t wakeFrame) {
  int stalls = 0;
  while (true) {
    snd_pcm_sframes_t avail = snd_pcm_avail_update(P(pcm_));
    // A negative avail is an error code, such as an underrun. It is recovered silently and the
    // loop retries; if recovery fails, the wait fails.
    if (avail < 0) {
      if (snd_pcm_recover(P(pcm_), static_cast<int>(avail), 1) < 0) return TWait::Failed;
      continue;
    }
    UpdateClock();
    if (avail >= frames) return TWait::Writable;
    // A negative wakeFrame means there is no wake target.
    if (wakeFrame >= 0 && PlayedFrames() >= wakeFrame) return TWait::Woken;
    // Waits at most 20 ms. stalls counts every timeout in this call, so 150 timeouts make three
    // seconds.
    int rc = snd_pcm_wait(P(pcm_), 20);
    if (rc < 0) {
      if (snd_pcm_recover(P(pcm_), rc, 1) < 0) return TWait::Failed;
    } else if (rc == 0 && ++stalls > 150) {
      return TWait::Failed;  // three seconds without room: the device is stuck
    }
  }
}

bool TAlsaSink::Write(const int16_t* data, int frames, int) {
  int done = 0;
  while (done < frames) {
    // Frames are two interleaved samples, hence done * 2. Short writes loop until every frame is
    // accepted, and written_ only grows once all of them are.
    snd_pcm_sframes_t n = snd_pcm_writei(P(pcm_), data + done * 2, frames - done);
    if (n == -EAGAIN) {
      snd_pcm_wait(P(pcm_), 20);
      continue;
    }
    if (n < 0) {
      if (snd_pcm_recover(P(pcm_), static_cast<int>(n), 1) < 0) return false;
      continue;
    }
    done += static_cast<int>(n);
  }
  written_ += frames;
  UpdateClock();
  return true;
}

}  // namespace zova::audiolib
