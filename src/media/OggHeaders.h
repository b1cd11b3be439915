#pragma once

#include <cstdint>

namespace zova {

class TByteSource;

// What the first packet of an Ogg stream announces.
enum class TOggCodec { None, Vorbis, Opus, Flac, Other };

// The codec of the Ogg stream that starts at the beginning of `source`, or
// after an ID3v2 tag there: None when no Ogg page stands there, Other for a
// codec this system does not describe.
TOggCodec OggFirstCodec(TByteSource& source);

// Where the Ogg data of `source` starts: after an ID3v2 tag in front (its
// size as the tag states it, plus its footer), else 0; 0 too when the stated
// size runs past the data.
uint64_t OggId3v2Size(TByteSource& source);

// The granule position of the last page of stream `serial` that ends a
// packet, looked for backwards over at most `searchLimit` bytes from the
// end; 0 when none is found.
uint64_t OggLastGranule(TByteSource& source, uint32_t serial, uint64_t searchLimit);

}  // namespace zova
