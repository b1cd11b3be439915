#pragma once

#include <exception>
#include <string>

namespace zova {

// Raised when the player cannot start (its session cannot be created): the
// entry ends the process with this exit code after the message was shown.
class EPlayerExit : public std::exception {
 public:
  EPlayerExit(int code, std::string reason) : code_(code), reason_(std::move(reason)) {}
  int Code() const { return code_; }
  // Why, when known (the error raised while opening the session).
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  int code_;
  std::string reason_;
};

}  // namespace zova
