#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zova::cli {

// One change made to an 8-bit XML text in place, so that everything around
// it (declaration, indentation, line ends, comments, quotes, the final
// newline) stays byte for byte as it was. Elements are numbered in document
// order from 0 (the root element), the way their start tags appear.
struct TXmlLayoutEdit {
  enum class TKind {
    SetAttribute,     // `name` gets `value` (added after the last attribute when missing)
    DeleteAttribute,  // `name` is removed with the blank before it
    ReplaceElement,   // the element, start tag to end tag, becomes `value` (markup)
  };
  TKind kind = TKind::SetAttribute;
  int element = 0;
  std::string name;   // the attribute (compared without regard to ASCII case)
  std::string value;  // the attribute's value as it reads (escaped here), or markup
};

// The text with the change made, or none when the text cannot be read far
// enough for it (the element or the attribute is not where expected). The
// caller checks that the result reads as the changed document does.
std::optional<std::string> ApplyXmlLayoutEdit(std::string_view text, const TXmlLayoutEdit& edit);

}  // namespace zova::cli
