#pragma once

#include <string>
#include <utility>

#include "audiolib/core/AudioTypes.h"

namespace zova::audiolib {

// The calling thread's last error code in one library family's C interface,
// which callers read after a failure, and, when more can be said than the
// code, why (a network stream: "connection refused", "HTTP status 404"...). `TCodes` names the family: a struct with
// `static constexpr int kOk` and `static int Code(TAudioError)`.
template <class TCodes>
class TLastError {
 public:
  static int Get() { return code_; }
  static const std::string& Text() { return text_; }
  static void Set(int code) {
    code_ = code;
    text_.clear();
  }
  // Records `code` as the outcome of the call and answers `value`.
  template <typename T>
  static T Set(int code, T value) {
    Set(code);
    return value;
  }
  // Records the family's code for `error` and answers `value`.
  template <typename T>
  static T Done(TAudioError error, T value) {
    return Set(TCodes::Code(error), value);
  }
  // As Done, with why the call failed.
  template <typename T>
  static T Done(TAudioError error, T value, std::string why) {
    Set(TCodes::Code(error));
    text_ = std::move(why);
    return value;
  }

 private:
  static inline thread_local int code_ = TCodes::kOk;
  static inline thread_local std::string text_;
};

}  // namespace zova::audiolib
