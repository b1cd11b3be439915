/*
 * Formats each value as text and appends one "key=value" line per call, in call order, with no
 * blanks or escaping added.
 */
#include "skins/box/SkinBoxWriter.h"

#include <charconv>

namespace zova {

void TSkinBoxWriter::String(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append(1, '=').append(value);
  lines_.push_back(std::move(line));
}

void TSkinBoxWriter::Int(std::string_view key, long long value) {
  String(key, std::to_string(value));
}

void TSkinBoxWriter::Double(std::string_view key, double value) {
  char text[64];
  // to_chars with no format gives the shortest text that reads back as the same double; on failure
  // the line gets "0".
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  String(key, ec == std::errc() ? std::string_view(text, end - text) : std::string_view("0"));
}

}  // namespace zova
