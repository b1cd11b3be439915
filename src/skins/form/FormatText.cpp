/*
 * Copies a format character by character, replacing each "%s" with the next argument while
 * arguments remain.
 */
#include "skins/form/FormatText.h"

namespace zova {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size() + 64);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != args.end()) {
      out += *next++;
      // Skips the 's' of the placeholder just consumed.
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace zova
