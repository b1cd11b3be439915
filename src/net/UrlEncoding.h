#pragma once

#include <string>
#include <string_view>

namespace zova {

// Copies ASCII letters and digits; every other byte becomes "%" and two
// upper-case hexadecimal digits (a space gives %20): 'a b/c' -> 'a%20b%2Fc'.
std::string PercentEncode(std::string_view text);

// Prepares an address typed or read from a playlist for sending: blanks,
// control characters and bytes of 0x80 and above are percent-encoded; every
// other character (reserved ones and existing escapes included) stays.
std::string EncodeUrlForRequest(std::string_view url);

// The address with its secrets hidden, for logs and messages: the password of
// the user part and the values of query parameters that hold passwords,
// digests, sessions, keys or tokens become "***".
std::string RedactUrlForLog(std::string_view url);

}  // namespace zova
