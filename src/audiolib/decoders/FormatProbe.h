#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audiolib/core/AudioTypes.h"
#include "audiolib/decoders/Decoder.h"
#include "audiolib/sources/ByteSource.h"

namespace zova::audiolib {

struct TStreamOptions {
  bool accurate = false;  // exact length and seeking (scans MP3 files first)
  bool mono = false;      // fold to one channel
};

// Recognises a sample stream (WAV, Ogg Vorbis, MPEG audio; FLAC, Ogg Opus, MP4
// audio and ASF through FFmpeg) from its first
// bytes, never from its name, and opens the matching decoder.
class TFormatProbe {
 public:
  // Bytes the probe wants to see (fewer are fine for short files).
  static constexpr size_t kProbeBytes = 64 * 1024;

  static TStreamKind Detect(const unsigned char* data, size_t size, bool complete);
  // Reads the start of the source, detects the format, goes back to the start
  // and opens the decoder. Fails with FileForm for anything else.
  static std::unique_ptr<TDecoder> OpenStream(std::unique_ptr<TByteSource> source,
                                              const TStreamOptions& options, TAudioError& error);

 private:
  static bool LooksLikeMpeg(const unsigned char* data, size_t size, bool complete);
};

}  // namespace zova::audiolib
