#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zova {

// A translated message with its "%s" placeholders replaced, in order, by
// `args` (a placeholder without an argument stays as it is).
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace zova
