#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

// FLAC, Ogg Opus, MP4 audio (AAC, ALAC) and ASF (WMA) through FFmpeg's
// demuxers and decoders, delivered as 16-bit mono or stereo (more channels
// are mixed down). The length is the container's: FLAC's sample count, Opus
// without its pre-skip, MP4 after its edit list (the padding of the last
// frame is not given out); seeking lands on the exact frame (the decoder goes
// to a packet a little before it and decodes up to it). WMA 1 and 2 too: their length
// is the stated play time less the one frame that only primes the decoder,
// and their time stamps are taken to whole frames; other codecs in ASF keep
// the stated length and seek to the nearest packet.
// FFmpeg is loaded on first use.
class TFfmpegDecoder : public TDecoder {
 public:
  ~TFfmpegDecoder() override;
  static std::unique_ptr<TDecoder> Open(std::unique_ptr<TByteSource> source, TStreamKind kind,
                                        bool mono, TAudioError& error);
  // Whether FFmpeg's libraries could be loaded.
  static bool Available();

  TStreamKind Kind() const override { return kind_; }
  TPcmFormat Format() const override { return {rate_, outChannels_}; }
  int64_t LengthFrames() const override { return length_; }
  TRead Read(int16_t* out, int maxFrames) override;
  int64_t Seek(int64_t frame) override;
  bool SeeksExactly() const override { return seekable_ && exact_; }
  int BitRate() const override { return bitRate_; }

 private:
  struct TState;
  TFfmpegDecoder(std::unique_ptr<TByteSource> source, TStreamKind kind);
  // Decodes the next frame into pending_; false at the end or on an error.
  bool DecodeMore();

  std::unique_ptr<TByteSource> source_;
  std::unique_ptr<TState> state_;
  TStreamKind kind_;
  int rate_ = 0;
  int outChannels_ = 0;
  int bitRate_ = 0;
  int64_t length_ = -1;
  bool seekable_ = false;
  bool exact_ = true;    // time stamps tell each frame's place
  int grid_ = 0;         // WMA: every frame's place is a multiple of this
  int64_t priming_ = 0;  // a seek decodes this many frames before the one sought
  bool trim_ = false;    // nothing is given out past the length
  bool ended_ = false;
  int64_t origin_ = INT64_MIN;       // the first frame's time stamp, in frames
  int64_t next_ = INT64_MIN;         // where the frame after the last one decoded starts
  int64_t firstPacket_ = INT64_MIN;  // the first packet's time stamp, in frames
  int64_t position_ = 0;             // frame of the next sample given out
  std::vector<int16_t> pending_;     // decoded and not given out yet
  size_t pendingAt_ = 0;             // in frames
};

}  // namespace zova::audiolib
