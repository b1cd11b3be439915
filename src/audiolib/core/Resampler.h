#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zova::audiolib {

// Band-limited sample rate conversion (polyphase windowed sinc, 16 taps,
// 256 phases with interpolation between them). Exact rational stepping, so a
// source of N frames gives floor(N * out / in) frames, with no drift.
class TResampler {
 public:
  // Fills `dst` with up to `max` frames of input (float, interleaved) and
  // returns the count; 0 with `ended` at the end of the input, 0 without it
  // when nothing is available now.
  using TPull = std::function<int(float* dst, int max, bool& ended)>;

  void Configure(int inRate, int outRate, int channels);
  // Forgets the input held (after a seek).
  void Reset();
  // Produces up to `frames` output frames; returns the count. `ended` tells
  // that the input ended and every output frame it gives was produced.
  int Process(float* out, int frames, const TPull& pull, bool& ended);

  bool Active() const { return inRate_ != outRate_; }

 private:
  static constexpr int kHalf = 8;  // taps on each side
  static constexpr int kPhases = 256;

  void BuildTable();

  int inRate_ = 0, outRate_ = 0, channels_ = 0;
  std::vector<float> table_;   // (kPhases + 1) x (2 * kHalf)
  std::vector<float> buffer_;  // input frames, the first is frame bufferStart_
  int64_t bufferStart_ = 0;    // input frame index of buffer_[0]
  int64_t inputCount_ = 0;     // input frames received so far
  bool inputEnded_ = false;
  // Position of the next output frame in input frames: whole_ + frac_ / outRate_.
  int64_t whole_ = 0;
  int64_t frac_ = 0;
  std::vector<float> pullBuffer_;
};

}  // namespace zova::audiolib
