#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// How a tracker module plays (the library's music flags, see the C headers).
struct TModuleOptions {
  int rate = 44100;
  bool mono = false;
  bool loop = false;           // repeat the song for ever
  bool stopBack = false;       // end when the song jumps backwards
  int rampStrength = -1;       // volume ramping: -1 the decoder's default, 0 off, 1..10
  int amigaResampler = -1;     // -1 default, 0 off, 1 on
  int stereoSeparation = 100;  // percent
};

// MOD, XM, IT (and the other formats of libopenmpt), rendered at the mixing
// rate. Positions count rendered frames; orders are the song's order list.
class TModuleDecoder : public TDecoder {
 public:
  ~TModuleDecoder() override;
  static std::unique_ptr<TModuleDecoder> Open(TByteSource& source, const TModuleOptions& options,
                                              TAudioError& error);

  TStreamKind Kind() const override { return kind_; }
  TPcmFormat Format() const override { return {options_.rate, options_.mono ? 1 : 2}; }
  int64_t LengthFrames() const override { return length_; }
  TRead Read(int16_t* out, int maxFrames) override;
  int64_t Seek(int64_t frame) override;
  TModuleDecoder* AsModule() override { return this; }

  int NumOrders() const;
  int CurrentOrder() const;
  int CurrentRow() const;
  // Jumps to an order and row; returns the frame reached, -1 when out of range.
  int64_t SetOrder(int order, int row);
  int NumPatterns() const;
  // Rows of the pattern played at an order, -1 when there is none.
  int PatternRows(int order) const;
  // Tempo in beats per minute, as the song sets it now, after the factor.
  double Tempo() const;
  // Plays at `bpm` from now on (the song's own tempo changes scale with it).
  bool SetTempo(double bpm);

 private:
  TModuleDecoder() = default;

  void* module_ = nullptr;  // openmpt_module*
  TModuleOptions options_;
  TStreamKind kind_ = TStreamKind::OtherModule;
  int64_t length_ = -1;
  double tempoFactor_ = 1.0;
};

}  // namespace zova::audiolib
