#pragma once

#include <cstdint>

#include "audiolib/core/AudioTypes.h"

namespace zova::audiolib {

class TModuleDecoder;

// Turns a source into 16-bit PCM frames (interleaved, one or two channels).
class TDecoder {
 public:
  struct TRead {
    int frames = 0;           // frames written
    bool ended = false;       // nothing more will come
    bool wouldBlock = false;  // nothing now, more may come (network)
  };

  virtual ~TDecoder() = default;

  virtual TStreamKind Kind() const = 0;
  virtual TPcmFormat Format() const = 0;
  // Length in frames, -1 when unknown.
  virtual int64_t LengthFrames() const = 0;
  virtual TRead Read(int16_t* out, int maxFrames) = 0;
  // Moves to a frame; returns the frame reached, -1 when the decoder cannot seek.
  virtual int64_t Seek(int64_t frame) = 0;
  // True when Seek reaches exactly the frame asked for, cheaply, anywhere
  // before the current position too.
  virtual bool SeeksExactly() const { return false; }
  // The stream's bit rate as coded, kbit/s (the first frame's, or the
  // nominal one); 0 when unknown.
  virtual int BitRate() const { return 0; }
  virtual TModuleDecoder* AsModule() { return nullptr; }
};

}  // namespace zova::audiolib
