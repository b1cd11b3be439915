#pragma once

#include <memory>

#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// MPEG audio (layers I to III) through libmpg123, gapless: the encoder's delay
// and padding are removed, so the length is the source's exact sample count
// when the file carries the encoder's information. `accurate` scans the whole
// file first for an exact length and sample-exact seeking in any file.
class TMp3Decoder : public TDecoder {
 public:
  ~TMp3Decoder() override;
  static std::unique_ptr<TDecoder> Open(std::unique_ptr<TByteSource> source, bool accurate,
                                        bool mono, TAudioError& error);

  TStreamKind Kind() const override { return TStreamKind::Mp3; }
  TPcmFormat Format() const override { return {rate_, channels_}; }
  int64_t LengthFrames() const override;
  TRead Read(int16_t* out, int maxFrames) override;
  int64_t Seek(int64_t frame) override;
  bool SeeksExactly() const override;
  int BitRate() const override { return bitRate_; }

 private:
  explicit TMp3Decoder(std::unique_ptr<TByteSource> source) : source_(std::move(source)) {}

  std::unique_ptr<TByteSource> source_;
  void* handle_ = nullptr;  // mpg123_handle*
  int rate_ = 0;
  int channels_ = 0;
  int bitRate_ = 0;
  int64_t length_ = -1;
};

}  // namespace zova::audiolib
