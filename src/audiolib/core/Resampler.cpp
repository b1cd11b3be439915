/*
 * Converts sample rates by pulling float frames through a callback and filtering them with a table
 * of windowed-sinc weights. Configure stores the rates and channels, builds the table and resets
 * the stream, so it must run before Process. Process slides a buffer of input frames indexed from
 * bufferStart_, pulls more when the next output needs frames beyond it, and steps the output
 * position in exact integers.
 */
#include "audiolib/core/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zova::audiolib {
namespace {

// Modified Bessel function of order zero by its power series, the leading 1 plus 29 terms, used
// for the Kaiser window.
double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

void TResampler::Configure(int inRate, int outRate, int channels) {
  inRate_ = inRate;
  outRate_ = outRate;
  channels_ = channels;
  BuildTable();
  Reset();
}

void TResampler::BuildTable() {
  const int taps = 2 * kHalf;
  // One extra row past kPhases lets Process interpolate between rows phase and phase + 1 even at
  // phase 255.
  table_.assign(static_cast<size_t>(kPhases + 1) * taps, 0.0f);
  // Cut below the lower of the two Nyquist frequencies.
  double cutoff = 0.92 * std::min(1.0, static_cast<double>(outRate_) / inRate_);
  const double beta = 8.0;
  const double i0beta = BesselI0(beta);
  for (int phase = 0; phase <= kPhases; ++phase) {
    double frac = static_cast<double>(phase) / kPhases;
    double sum = 0;
    float* row = &table_[static_cast<size_t>(phase) * taps];
    for (int k = 0; k < taps; ++k) {
      // Tap k weighs input frame (whole - kHalf + 1 + k); its distance from the
      // output position is (k - kHalf + 1 - frac).
      double t = k - kHalf + 1 - frac;
      double x = cutoff * t;
      double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      double r = t / kHalf;
      double window = std::abs(r) >= 1 ? 0 : BesselI0(beta * std::sqrt(1 - r * r)) / i0beta;
      row[k] = static_cast<float>(sinc * window);
      sum += row[k];
    }
    // Each row sums to 1, so a constant input keeps its level at every phase.
    for (int k = 0; k < taps; ++k) row[k] = static_cast<float>(row[k] / sum);
  }
}

void TResampler::Reset() {
  buffer_.assign(static_cast<size_t>(kHalf) * channels_, 0.0f);  // silence before the start
  bufferStart_ = -kHalf;
  inputCount_ = 0;
  inputEnded_ = false;
  whole_ = 0;
  frac_ = 0;
}

int TResampler::Process(float* out, int frames, const TPull& pull, bool& ended) {
  const int taps = 2 * kHalf;
  const int ch = channels_;
  int produced = 0;
  ended = false;
  while (produced < frames) {
    // With 100 input frames from 48000 to 24000, outputs sit at 0, 2, ..., 98, and the stop comes
    // when whole_ reaches 100, after 50 outputs.
    if (inputEnded_ && whole_ >= inputCount_) {
      ended = true;
      break;
    }
    // Input frames needed for this output: whole_ - kHalf + 1 .. whole_ + kHalf.
    int64_t need = whole_ + kHalf + 1;
    int64_t have = bufferStart_ + static_cast<int64_t>(buffer_.size() / ch);
    if (have < need) {
      if (inputEnded_) {
        // Past the end, missing frames become zeros so the last outputs can still be filtered
        // without pulling again.
        buffer_.resize(buffer_.size() + static_cast<size_t>(need - have) * ch, 0.0f);
        continue;
      }
      int want = std::max<int>(1024, static_cast<int>(need - have));
      pullBuffer_.resize(static_cast<size_t>(want) * ch);
      bool inputEnd = false;
      int got = pull(pullBuffer_.data(), want, inputEnd);
      if (got > 0) {
        buffer_.insert(buffer_.end(), pullBuffer_.begin(), pullBuffer_.begin() + got * ch);
        inputCount_ += got;
      } else if (inputEnd) {
        inputEnded_ = true;
      } else {
        break;  // nothing available now
      }
      continue;
    }
    // Produce as many frames as the buffered input allows.
    while (produced < frames && whole_ + kHalf + 1 <= have &&
           !(inputEnded_ && whole_ >= inputCount_)) {
      // frac_ places the output between two table rows; outRate_ 48000 and frac_ 44100 give
      // phasePos 235.2, so phase 235 and mix 0.2.
      double phasePos = static_cast<double>(frac_) * kPhases / outRate_;
      int phase = static_cast<int>(phasePos);
      float mix = static_cast<float>(phasePos - phase);
      const float* a = &table_[static_cast<size_t>(phase) * taps];
      const float* b = a + taps;
      const float* in = &buffer_[static_cast<size_t>(whole_ - kHalf + 1 - bufferStart_) * ch];
      if (ch == 2) {
        float l = 0, r = 0;
        for (int k = 0; k < taps; ++k) {
          float w = a[k] + (b[k] - a[k]) * mix;
          l += in[2 * k] * w;
          r += in[2 * k + 1] * w;
        }
        out[2 * produced] = l;
        out[2 * produced + 1] = r;
      } else {
        float m = 0;
        for (int k = 0; k < taps; ++k) m += in[k] * (a[k] + (b[k] - a[k]) * mix);
        out[produced] = m;
      }
      ++produced;
      // Steps of inRate_ in units of 1/outRate_ keep the position exact; from 44100 to 48000,
      // frac_ 47000 becomes 91100, so whole_ gains 1 and frac_ is 43100.
      frac_ += inRate_;
      whole_ += frac_ / outRate_;
      frac_ %= outRate_;
    }
    // Drop input no longer needed.
    int64_t keepFrom = whole_ - kHalf + 1;
    // Input is dropped only once more than 4096 frames are behind the window, so the vector is
    // erased from rarely.
    if (keepFrom - bufferStart_ > 4096) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + (keepFrom - bufferStart_) * ch);
      bufferStart_ = keepFrom;
    }
  }
  return produced;
}

}  // namespace zova::audiolib
