#pragma once

#include <string>
#include <string_view>

namespace zova {

// Secrets hidden in a text shown or written by the debugging windows:
// - the password part of every address ("scheme://user:password@host")
//   becomes "***" ("http://me:***@host/");
// - the value of a password or session key given as name=value (query
//   parameters "password=", "passwordmd5=", "session=", "sk=", ... and XML
//   attributes Pwd="...") becomes "***".
// Names are compared without regard to ASCII case; the rest of the text is
// kept byte for byte.
std::string MaskSecrets(std::string_view text);

}  // namespace zova
