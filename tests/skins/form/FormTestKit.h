#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/UserAsker.h"

namespace zova::test {

// A prompter that records what it is asked and answers from scripts (Yes,
// confirmed, or the next typed text when a script runs out: No, cancelled).
class ScriptedPrompter : public TUserAsker {
 public:
  std::vector<std::string> shown;  // messages, information and errors
  std::vector<std::string> asked;  // questions and input captions, in order
  std::deque<TAnswer> answers;     // for AskYesNoCancel and Confirm
  std::deque<std::string> typed;   // for InputText

  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  void ShowError(const std::string& text) override { shown.push_back(text); }
  bool Confirm(const std::string& text) override { return Next(text) == anYes; }
  TAnswer AskYesNoCancel(const std::string& text) override { return Next(text); }
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override {
    asked.push_back(caption + " | " + prompt + " | " + value);
    if (typed.empty()) return false;
    value = typed.front();
    typed.pop_front();
    return true;
  }

 private:
  TAnswer Next(const std::string& text) {
    asked.push_back(text);
    if (answers.empty()) return anNo;
    const TAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace zova::test
