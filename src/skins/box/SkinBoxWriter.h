#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/SystemColors.h"

namespace zova {

// Appends the key=value lines of a skin box's text form: integers and
// colours in decimal, Booleans as 0 or 1, floating point in decimal with ".".
class TSkinBoxWriter {
 public:
  explicit TSkinBoxWriter(std::vector<std::string>& lines) : lines_(lines) {}

  void String(std::string_view key, std::string_view value);
  void Int(std::string_view key, long long value);
  void Color(std::string_view key, TColor value) { Int(key, value); }
  void Bool(std::string_view key, bool value) { Int(key, value ? 1 : 0); }
  void Double(std::string_view key, double value);

 private:
  std::vector<std::string>& lines_;
};

}  // namespace zova
