#pragma once

#include <string>

namespace zova {

// One attribute, name and value (UTF-8). The readers hand attributes over in
// this form, and nodes of documents read from UTF-16 files keep them so.
struct TWideAttribute {
  std::string name;
  std::string value;

  // name="value", the value as stored.
  std::string ToString() const { return name + "=\"" + value + "\""; }
};

}  // namespace zova
