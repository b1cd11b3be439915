#pragma once

#include <cstdint>
#include <string>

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

}  // namespace zova
