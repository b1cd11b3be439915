#pragma once

#include <string>

#include "common/xml/xmlParser.h"

namespace zova {

// The reader over UTF-16 text: the same tokeniser with the UTF-16 character
// classes; every comparison uses whole 16-bit code units. An attribute whose
// unquoted value is empty raises EZovaError "Invalid attribute format".
class TxmlUnicodeParser : public TxmlParser {
 public:
  explicit TxmlUnicodeParser(std::u16string text);
  bool IsUnicode() const override { return true; }
};

}  // namespace zova
