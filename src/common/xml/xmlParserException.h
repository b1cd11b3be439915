#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Error.h"

namespace zova {

// A parse error with the reader's position: the number of carriage returns
// passed so far (line) and the distance of the cursor from the last one
// (column). what() is the message alone.
class TxmlParserException : public EZovaError {
 public:
  TxmlParserException(const std::string& message, int64_t line, int64_t column)
      : EZovaError(message), line_(line), column_(column) {}
  int64_t Line() const { return line_; }
  int64_t Column() const { return column_; }

 private:
  int64_t line_;
  int64_t column_;
};

// Where a parse error stands in the document's bytes as an editor shows it:
// 1-based line and column, lines ending in LF, CR LF or CR (the parser's own
// position counts carriage returns only). Characters are bytes, or 16-bit
// units for a document that starts with a UTF-16 byte order mark.
struct TTextPosition {
  int64_t line = 1;
  int64_t column = 1;
};
TTextPosition XmlErrorPosition(std::string_view document, const TxmlParserException& error);

}  // namespace zova
