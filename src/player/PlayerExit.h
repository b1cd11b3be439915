#pragma once

#include <exception>

namespace zova {

// Raised when the player cannot start (its session cannot be created): the
// entry ends the process with this exit code after the message was shown.
class EPlayerExit : public std::exception {
 public:
  explicit EPlayerExit(int code) : code_(code) {}
  int Code() const { return code_; }
  const char* what() const noexcept override { return "the player cannot start"; }

 private:
  int code_;
};

}  // namespace zova
