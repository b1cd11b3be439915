#pragma once

#include <memory>
#include <vector>

#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// RIFF WAVE (and RF64) through libsndfile: every encoding it reads (PCM 8 to
// 32 bits, float, A-law, u-law, ADPCM), delivered as 16-bit.
class TWavDecoder : public TDecoder {
 public:
  ~TWavDecoder() override;
  static std::unique_ptr<TDecoder> Open(std::unique_ptr<TByteSource> source, bool mono,
                                        TAudioError& error);

  TStreamKind Kind() const override { return TStreamKind::Wav; }
  TPcmFormat Format() const override { return {rate_, outChannels_}; }
  int64_t LengthFrames() const override { return frames_; }
  TRead Read(int16_t* out, int maxFrames) override;
  int64_t Seek(int64_t frame) override;
  bool SeeksExactly() const override { return true; }

 private:
  explicit TWavDecoder(std::unique_ptr<TByteSource> source) : source_(std::move(source)) {}

  std::unique_ptr<TByteSource> source_;
  void* file_ = nullptr;  // SNDFILE*
  int rate_ = 0;
  int fileChannels_ = 0;
  int outChannels_ = 0;
  int64_t frames_ = -1;
  std::vector<int16_t> scratch_;
};

}  // namespace zova::audiolib
