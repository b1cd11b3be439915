#include "common/xml/xmlParserException.h"

#include <algorithm>

namespace zova {

TTextPosition XmlErrorPosition(std::string_view document, const TxmlParserException& error) {
  // One character per unit: bytes, or the low byte of little- or big-endian
  // 16-bit units (line breaks are ASCII either way).
  size_t unit = 1, low = 0, start = 0;
  if (document.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(document[0]);
    const auto b1 = static_cast<unsigned char>(document[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
      unit = 2;
      low = b0 == 0xFF ? 0 : 1;
      start = 1;
    }
  }
  const size_t count = document.size() / unit;
  auto at = [&](size_t i) {
    const size_t byte = i * unit + low;
    return byte < document.size() ? document[byte] : '\0';
  };
  // The parser's cursor: the character after the error's carriage return
  // number `line` plus `column` (1-based), counted from the document's start.
  int64_t cursor = error.Column();
  if (error.Line() > 0) {
    int64_t seen = 0;
    size_t i = start;
    for (; i < count; ++i)
      if (at(i) == '\r' && ++seen == error.Line()) break;
    cursor += static_cast<int64_t>(i) + 1;
  }
  // `cursor` is 1-based; the character it stands on, 0-based and in range.
  const size_t target = static_cast<size_t>(
      std::clamp<int64_t>(cursor - 1, static_cast<int64_t>(start), static_cast<int64_t>(count)));
  TTextPosition position;
  for (size_t i = start; i < target; ++i) {
    const char c = at(i);
    if (c == '\n' || (c == '\r' && (i + 1 >= count || at(i + 1) != '\n'))) {
      ++position.line;
      position.column = 1;
    } else if (c != '\r') {
      ++position.column;
    }
  }
  return position;
}

}  // namespace zova
