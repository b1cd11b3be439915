/*
 * Maps a result code to the name of its constant, so text can be shown even for codes that clients
 * get back with an instruction id folded in.
 */
#include "engine/core/ResultCodes.h"

namespace zova {

const char* ResultCodeName(TAEResult code) {
  struct TNamed {
    TAEResult code;
    const char* name;
  };
  static constexpr TNamed kNames[] = {
      {AE_OK, "AE_OK"},
      {AE_END_OF_LIST, "AE_END_OF_LIST"},
      {AE_READER_UNSUPPORTED, "AE_READER_UNSUPPORTED"},
      {AE_LASTFM_HANDSHAKE, "AE_LASTFM_HANDSHAKE"},
      {AE_LASTFM_NO_CLIENT, "AE_LASTFM_NO_CLIENT"},
      {AE_NO_READER, "AE_NO_READER"},
      {AE_READER_OPEN_REFUSED, "AE_READER_OPEN_REFUSED"},
      {AE_READER_NOT_OPEN, "AE_READER_NOT_OPEN"},
      {AE_LASTFM_NO_SESSION, "AE_LASTFM_NO_SESSION"},
      {AE_STREAM_FAILED, "AE_STREAM_FAILED"},
      {AE_LIBRARY_CALL_FAILED, "AE_LIBRARY_CALL_FAILED"},
      {AE_PLS_ADD_FAILED, "AE_PLS_ADD_FAILED"},
      {AE_PLS_REMOVE_FAILED, "AE_PLS_REMOVE_FAILED"},
      {AE_LASTFM_NO_LOGIN, "AE_LASTFM_NO_LOGIN"},
      {AE_FAILED, "AE_FAILED"},
      {AE_BAD_INSTRUCTION, "AE_BAD_INSTRUCTION"},
      {AE_BAD_COMMAND, "AE_BAD_COMMAND"},
      {AE_PLS_BAD_COMMAND, "AE_PLS_BAD_COMMAND"},
      {AE_READER_BAD_EXT, "AE_READER_BAD_EXT"},
      {AE_CHANNEL_BAD_COMMAND, "AE_CHANNEL_BAD_COMMAND"},
      {AE_NO_TARGET, "AE_NO_TARGET"},
      {AE_NO_FILE, "AE_NO_FILE"},
      {AE_BAD_VALUE, "AE_BAD_VALUE"},
      {AE_BAD_ARG_COUNT, "AE_BAD_ARG_COUNT"},
      {AE_NOT_STARTED, "AE_NOT_STARTED"},
      {AE_NO_INSTRUCTION, "AE_NO_INSTRUCTION"},
  };
  // The id in the upper 16 bits is dropped first, so 0x31003 reduces to 0x1003 and yields
  // "AE_BAD_COMMAND", and a successful instruction with id 1 (0x10000) yields "AE_OK".
  const TAEResult low = ResultCode(code);
  for (const auto& named : kNames)
    if (named.code == low) return named.name;
  // Codes not in the table, such as a reader's own, give a null pointer, so callers must check
  // before printing.
  return nullptr;
}

}  // namespace zova
