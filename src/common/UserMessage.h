#pragma once

#include <functional>
#include <string>

namespace zova {

// Messages that model code shows the user (where the original program opened
// a message box). The player installs a handler that shows a dialog; without
// one the text goes to standard error, so headless programs and tests run
// without any window.
class TUserMessage {
 public:
  using Handler = std::function<void(const std::string& text, const std::string& caption)>;
  // Replaces the handler (an empty one restores standard error).
  static void SetHandler(Handler handler);
  static void Show(const std::string& text, const std::string& caption);
};

}  // namespace zova
