#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audiolib/core/AudioTypes.h"
#include "audiolib/core/Resampler.h"
#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

class TNetStream;

// One stream or module of an instance, as the mixer sees it: its decoder, the
// conversion to the mixing rate, volume and pan, its play state, and the
// records that map the device's timeline back to the stream's position and
// level. Guarded by the instance's lock, except the background open.
class TMixStream {
 public:
  using TCallback = std::function<void(uint32_t sync)>;

  struct TSync {
    uint32_t id;
    bool oneTime;
    TCallback callback;
  };

  struct TMixResult {
    int produced = 0;    // frames added to the mix
    bool ended = false;  // the stream's last frame is in this block (at `produced`)
    bool stalled = false;
  };

  TMixStream(uint32_t id, bool module, uint32_t userFlags, std::string path);
  ~TMixStream();
  TMixStream(const TMixStream&) = delete;
  TMixStream& operator=(const TMixStream&) = delete;

  uint32_t Id() const { return id_; }
  bool IsModule() const { return module_; }
  uint32_t UserFlags() const { return userFlags_; }
  const std::string& Path() const { return path_; }

  // --- opening ---
  void SetDecoder(std::unique_ptr<TDecoder> decoder);
  void SetNetStream(std::unique_ptr<TNetStream> net);
  using TOpener =
      std::function<std::unique_ptr<TDecoder>(std::unique_ptr<TByteSource>, TAudioError&)>;
  // Opens the decoder on a thread of its own over `source`, which the stream
  // keeps (so that freeing the stream can abort a long open).
  void OpenInBackground(std::unique_ptr<TByteSource> source, TOpener open);
  TOpenState OpenState() const;
  TAudioError OpenError() const;
  // True once the decoder can play; prepares it for `mixRate` the first time.
  bool Ready(int mixRate);
  TDecoder* Decoder() { return decoder_.get(); }

  // --- playing ---
  TChannelState State() const;
  bool Playing() const { return state_ == TPlay::Playing; }
  bool Draining() const { return draining_; }
  int64_t EndMark() const { return endMark_; }
  uint32_t PlaySerial() const { return playSerial_; }
  // `paused`: start in the paused state (a fresh start, nothing mixed yet).
  void Play(bool restart, bool paused = false);
  bool AtEnd() const { return atEnd_; }
  void Pause();
  void Stop();
  // The end was heard: the stream stops there.
  void MarkEnded();
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  void SetVolume(float volume) { volume_ = volume; }
  float Volume() const { return volume_; }
  void SetPan(float pan) { pan_ = pan; }
  float Pan() const { return pan_; }

  // Adds up to `frames` frames to `mix` (stereo float) for the device frames
  // starting at `deviceFrame`.
  TMixResult Mix(float* mix, int frames, int64_t deviceFrame);
  // True when the stream's samples can go out exactly as decoded: no rate
  // conversion, full volume, centred, no loop.
  bool CanPassThrough() const;
  // Writes up to `frames` frames of the stream, unchanged, as 16-bit stereo
  // (the output of a block where it plays alone at full volume).
  TMixResult PassThrough(int16_t* out, int frames, int64_t deviceFrame);
  // The decoder moved to `frame` (a seek or an order jump).
  void Repositioned(int64_t frame);

  // True when what was mixed ahead of the clock can be taken back exactly:
  // a prepared stream whose decoder seeks exactly, not looping.
  bool CanTakeBack() const;
  // Forgets everything mixed for device frames from `played` on and moves the
  // decoder back to the source frame heard there, as if mixing had stopped at
  // `played`. An end mixed but not yet heard is forgotten too.
  void TakeBack(int64_t played);

  // Source frames heard at device frame `played`.
  int64_t PositionFrames(int64_t played) const;
  // Peak levels (0..1) heard around device frame `played`. `liveGains`: with
  // the stream's volume and pan as they are now (output that is never heard,
  // where a change must show at once), else as mixed.
  void Level(int64_t played, int rate, bool liveGains, float& left, float& right) const;

  // The mixer may work this far ahead of the clock (at the fastest update
  // period): the position and level records reach that far.
  static constexpr int kMaxAheadMs = 8000;

  // --- notifications ---
  uint32_t AddSync(bool oneTime, TCallback callback);
  bool RemoveSync(uint32_t id);
  std::vector<TSync>& Syncs() { return syncs_; }

 private:
  enum class TPlay { Stopped, Playing, Paused };
  struct TSpan {
    int64_t devStart, devEnd;
    double srcStart, srcEnd;
  };
  struct TPeak {
    int64_t devStart, devEnd;
    float left, right;        // as mixed
    float rawLeft, rawRight;  // before volume and pan
  };

  int Produce(float* out, int frames, bool& ended, bool& stalled);
  int PullDecoded(float* out, int max, bool& ended, bool& stalled);
  void ClearTracks();
  void Track(int64_t deviceFrame, int n, double before, bool ended);
  void AddPeak(int64_t devStart, int64_t devEnd, float left, float right, float rawLeft,
               float rawRight);
  double SourceAt(int64_t played) const;
  void TargetGains(float& left, float& right) const;

  const uint32_t id_;
  const bool module_;
  const uint32_t userFlags_;
  const std::string path_;

  std::unique_ptr<TByteSource> source_;  // read by the decoder of a background open
  std::unique_ptr<TDecoder> decoder_;
  TNetStream* net_ = nullptr;  // decoder_ when it is a network stream
  bool prepared_ = false;
  std::thread opener_;
  std::unique_ptr<TDecoder> pending_;
  std::atomic<int> openState_{static_cast<int>(TOpenState::Ready)};
  TAudioError openError_ = TAudioError::None;

  TPlay state_ = TPlay::Stopped;
  bool atEnd_ = false;     // stopped because the end was heard
  bool draining_ = false;  // decoded to the end, waiting for it to be heard
  int64_t endMark_ = -1;
  uint32_t playSerial_ = 0;
  bool loop_ = false;
  bool stalled_ = false;

  float volume_ = 1.0f, pan_ = 0.0f;
  float gainLeft_ = -1.0f, gainRight_ = -1.0f;  // last applied, -1 before the first block

  int mixRate_ = 0;
  int channels_ = 0;
  TResampler resampler_;
  double position_ = 0;  // source frames given to the mix
  std::vector<int16_t> pcm_;
  std::vector<float> floats_;

  // Rings in device order, long enough for a run ahead of the clock: a span
  // per mixed block (at least 200 ms long in a run), a peak per 10 ms and
  // per block.
  static constexpr size_t kSpans = 64, kPeaks = 1024;
  static_assert(kSpans > kMaxAheadMs / 200 + 8);
  static_assert(kPeaks > kMaxAheadMs / 10 + kMaxAheadMs / 200 + 16);
  std::array<TSpan, kSpans> spans_{};
  size_t spanCount_ = 0, spanNext_ = 0;
  std::array<TPeak, kPeaks> peaks_{};
  size_t peakCount_ = 0, peakNext_ = 0;

  std::vector<TSync> syncs_;
  uint32_t nextSync_ = 1;
};

}  // namespace zova::audiolib
