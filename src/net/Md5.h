#pragma once

#include <string>
#include <string_view>

namespace zova {

// MD5 digest (RFC 1321) of the bytes of `data`, as 32 lower-case hexadecimal
// digits. Serves the Last.fm password digest and the update-check identifier.
std::string Md5Hex(std::string_view data);

}  // namespace zova
