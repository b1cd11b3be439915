#pragma once

#include <cstdint>

namespace zova::audiolib {

// Errors of the audio core; each library facade maps them onto its own codes.
enum class TAudioError {
  None,
  NotInit,       // no device initialised
  Already,       // device already initialised
  Device,        // bad device index or the device could not be opened
  Handle,        // unknown or freed stream
  FileOpen,      // the file cannot be opened or read
  FileForm,      // not a supported format, or damaged
  Memory,        // out of memory
  IllegalParam,  // a value out of range
  NotAvail,      // the value is not available for this stream
  NoPlay,        // the channel is not playing
  Position,      // position out of range
  Timeout,       // the server did not answer in time
  Network,       // connection refused, HTTP error, connection lost
  NotReady,      // a non-blocking open has not finished
  NoChannel,     // no free channel
  Unknown,
};

// What a stream decodes.
enum class TStreamKind {
  Unknown,
  Wav,
  Mp3,
  Ogg,
  Mod,
  Xm,
  It,
  S3m,
  OtherModule,
  Flac,
  Opus,
  Mp4,
  Asf
};

struct TPcmFormat {
  int rate = 0;
  int channels = 0;  // 1 or 2 after decoding
};

// The playing state of a stream as callers see it.
enum class TChannelState { Stopped, Playing, Stalled, Paused };

// Progress of a stream that opens in the background (network streams and
// non-blocking opens).
enum class TOpenState : int {
  Ready = 0,
  Invalid = -1,
  Opening = -2,
  Failed = -3,
  Connecting = -4,
  Buffering = -5,
};

// Units of lengths and positions.
enum class TPosUnit { Bytes, Frames, Orders };

}  // namespace zova::audiolib
