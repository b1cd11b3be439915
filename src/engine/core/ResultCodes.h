#pragma once

#include <cstdint>

namespace zova {

// Result codes of every engine, driver and reader operation. 0 is success. A
// session callback sees code + id * 65536 for instructions that carry an id,
// so clients compare the low 16 bits with this table.
using TAEResult = int32_t;

inline constexpr TAEResult AE_OK = 0x0;
inline constexpr TAEResult AE_END_OF_LIST = 0x1;            // NEXT/PREV found nothing to move to
inline constexpr TAEResult AE_READER_UNSUPPORTED = 0x10;    // command not supported by the reader
inline constexpr TAEResult AE_LASTFM_HANDSHAKE = 0x20;      // Last.fm handshake failed
inline constexpr TAEResult AE_LASTFM_NO_CLIENT = 0x30;      // Last.fm client could not be created
inline constexpr TAEResult AE_NO_READER = 0x110;            // the channel has no reader
inline constexpr TAEResult AE_READER_OPEN_REFUSED = 0x111;  // already open, or no source
inline constexpr TAEResult AE_READER_NOT_OPEN = 0x112;      // closed while not open
inline constexpr TAEResult AE_LASTFM_NO_SESSION = 0x120;    // no Last.fm session for EXT
inline constexpr TAEResult AE_STREAM_FAILED = 0x130;        // stream creation failed
inline constexpr TAEResult AE_LIBRARY_CALL_FAILED =
    0x1FF;                                                // library call failed on play/pause/stop
inline constexpr TAEResult AE_PLS_ADD_FAILED = 0x201;     // ADD: a source was rejected
inline constexpr TAEResult AE_PLS_REMOVE_FAILED = 0x202;  // REMOVE: an index was invalid
inline constexpr TAEResult AE_LASTFM_NO_LOGIN = 0x501;    // Last.fm user or password missing
inline constexpr TAEResult AE_FAILED = 0x1001;            // object not created, attached or freed
inline constexpr TAEResult AE_BAD_INSTRUCTION = 0x1002;   // instruction text not parsable
inline constexpr TAEResult AE_BAD_COMMAND = 0x1003;       // command not handled
inline constexpr TAEResult AE_PLS_BAD_COMMAND = 0x1004;   // command/EXT not handled by a playlist
inline constexpr TAEResult AE_READER_BAD_EXT = 0x1005;    // EXT not handled by the reader
inline constexpr TAEResult AE_CHANNEL_BAD_COMMAND = 0x1006;  // not handled by a playlist channel
inline constexpr TAEResult AE_NO_TARGET = 0x1011;            // no variable at the target path
inline constexpr TAEResult AE_NO_FILE = 0x1020;              // SETFILEID names no file
inline constexpr TAEResult AE_BAD_VALUE = 0x1021;       // argument out of range or not accepted
inline constexpr TAEResult AE_BAD_ARG_COUNT = 0x1022;   // wrong number of arguments
inline constexpr TAEResult AE_NOT_STARTED = 0x2001;     // the executor is not started
inline constexpr TAEResult AE_NO_INSTRUCTION = 0x2002;  // no instruction object

// Id part of a code reported to a session callback, and the code itself.
inline constexpr int ResultId(TAEResult reported) {
  return static_cast<int>((static_cast<uint32_t>(reported) >> 16) & 0xFFFF);
}
inline constexpr TAEResult ResultCode(TAEResult reported) {
  return static_cast<TAEResult>(static_cast<uint32_t>(reported) & 0xFFFF);
}

// The name of a code's low 16 bits ("AE_NO_TARGET" for 0x1011 and 0x51011),
// or none for a code outside this table (a reader's own).
const char* ResultCodeName(TAEResult code);

}  // namespace zova
