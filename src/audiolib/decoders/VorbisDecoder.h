#pragma once

#include <memory>
#include <vector>

#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

struct OggVorbis_File;

namespace zova::audiolib {

// Ogg Vorbis through libvorbisfile; exact length and seeking on files,
// read-once on network bodies (chained streams keep the first link's format).
class TVorbisDecoder : public TDecoder {
 public:
  ~TVorbisDecoder() override;
  static std::unique_ptr<TDecoder> Open(std::unique_ptr<TByteSource> source, bool mono,
                                        TAudioError& error);

  TStreamKind Kind() const override { return TStreamKind::Ogg; }
  TPcmFormat Format() const override { return {rate_, outChannels_}; }
  int64_t LengthFrames() const override { return length_; }
  TRead Read(int16_t* out, int maxFrames) override;
  int64_t Seek(int64_t frame) override;
  bool SeeksExactly() const override;
  int BitRate() const override { return bitRate_; }

 private:
  explicit TVorbisDecoder(std::unique_ptr<TByteSource> source);

  std::unique_ptr<TByteSource> source_;
  std::unique_ptr<OggVorbis_File> file_;
  bool opened_ = false;
  int rate_ = 0;
  int outChannels_ = 0;
  int bitRate_ = 0;
  int64_t length_ = -1;
  std::vector<int16_t> scratch_;
};

}  // namespace zova::audiolib
