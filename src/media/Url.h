#pragma once

#include <string>
#include <string_view>

namespace zova {

// The parsed address of a local file or of a network resource.
struct TRUrl {
  std::string Scheme;     // text up to and including the first ":" ("file:", "http:")
  std::string User;       // user name before "@"
  std::string Password;   // password between ":" and "@"
  std::string Host;       // host ("[::1]" for an IPv6 literal)
  int Port = -1;          // port after the host; -1 when absent or not a number
  std::string Path;       // everything after the "/" that ends the host, without it
  std::string Extension;  // text after the last "." of the path's last part, <= 20 chars
  std::string Url;        // the whole address, percent-decoded
  bool Valid = false;     // the address was parsed completely
};

// All strings empty, Port -1, Valid false.
void ClearUrl(TRUrl& url);

// Parses an address "scheme://user:password@host:port/path". The parts are
// found in the text as given and percent-decoded one by one, so encoded
// separators ("%2F", "%40") stay inside their part; "+" is kept ("+" only
// means a blank in form data). An address whose rest holds both a "?" and a
// "#" is not Valid. Answers Valid.
bool ParseUrl(std::string_view text, TRUrl& url);

// A "file:" address for a local path: a relative path is first made absolute
// against the current folder; "file:///a/b" for "/a/b" (Url not encoded).
// Answers Valid (false for an empty path).
bool LocalPathToUrl(std::string_view path, TRUrl& url);

// The local path of a "file:" address ("/a/b" for "file:///a/b" and
// "file://localhost/a/b"); empty for other schemes, other hosts and paths
// holding a zero byte.
std::string UrlToLocalPath(const TRUrl& url);

// Copies "-", ".", "/", digits, ":", "@", letters and "_"; a blank becomes
// "+" when `spaceAsPlus`, else "%20"; every other byte "%" and two upper-case
// hexadecimal digits.
std::string UrlEncode(std::string_view text, bool spaceAsPlus);

// "%" and two hexadecimal digits become that byte ("%4H" reads as the single
// digit 4); "+" becomes a blank; a "%" not followed by hexadecimal digits is
// kept as it is.
std::string UrlDecode(std::string_view text);

// True when the address carries a user name or a password.
bool HasCredentials(const TRUrl& url);

// The address for display: a password becomes "***" ("http://me:***@host/"),
// a user name alone too ("http://***@host/"). Other texts are returned as
// they are.
std::string MaskCredentials(std::string_view address);

}  // namespace zova
