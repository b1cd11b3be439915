#pragma once

#include <stdexcept>
#include <string>

namespace zova {

// The error the system raises where it raises at all: value-range violations
// on readers, driver start-up failures, XML parse errors and failures to
// create system objects. Everything else reports result codes.
class EZovaError : public std::runtime_error {
 public:
  explicit EZovaError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zova
