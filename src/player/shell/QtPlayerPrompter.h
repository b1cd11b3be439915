/*
 * Declares the Qt-side TPlayerPrompter, overriding its plain, info and error messages, yes/no and
 * three-way questions, abort-or-ignore choice, text input and busy state.
 */
#pragma once

#include "player/PlayerPrompter.h"

namespace zova {

// Messages and questions as message boxes; the hourglass while busy.
class TQtPlayerPrompter : public TPlayerPrompter {
 public:
  void ShowMessage(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  TAnswer AskYesNoCancel(const std::string& text) override;
  bool AbortOrIgnore(const std::string& text) override;
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override;
  void SetBusy(bool busy) override;
};

}  // namespace zova
