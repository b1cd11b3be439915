#pragma once

#include <string>

namespace zova {

// The questions model code asks the user (where a message box with buttons
// or an input box would open). The player answers with dialogs; headless
// programs and tests answer without any window.
class TUserAsker {
 public:
  virtual ~TUserAsker() = default;
  // A plain message.
  virtual void ShowMessage(const std::string& text) = 0;
  // An error box with an OK button.
  virtual void ShowError(const std::string& text) = 0;
  // A confirmation box with Yes and No: true for Yes only.
  virtual bool Confirm(const std::string& text) = 0;
  // A question with Yes, No and Cancel. An asker without the three buttons
  // answers Yes or No through Confirm.
  enum TAnswer { anYes, anNo, anCancel };
  virtual TAnswer AskYesNoCancel(const std::string& text) { return Confirm(text) ? anYes : anNo; }
  // An input box titled `caption` with `prompt`, starting with `value`:
  // true with the text typed when confirmed, false when cancelled (an asker
  // without input boxes cancels).
  virtual bool InputText(const std::string& caption, const std::string& prompt,
                         std::string& value) {
    return false;
  }
};

}  // namespace zova
