#pragma once

#include <string>
#include <vector>

#include "player/PlayerPrompter.h"

namespace zova::test {

// The command layer's prompter without any window: every text it was to
// show or ask goes into `said` in order; questions take `answer`, error
// boxes `abort` (Ignore by default).
class TRecordingPrompter : public TPlayerPrompter {
 public:
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowInfo(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  bool Confirm(const std::string& text) override {
    said.push_back(text);
    return answer;
  }
  bool AbortOrIgnore(const std::string& text) override {
    said.push_back(text);
    return abort;
  }

  std::vector<std::string> said;
  bool answer = true;
  bool abort = false;
};

}  // namespace zova::test
