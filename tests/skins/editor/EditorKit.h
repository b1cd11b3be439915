#pragma once

#include <deque>
#include <string>
#include <vector>

#include "skins/editor/SkinEditorFiles.h"

namespace zova::test {

// File dialogs answered from a script: each open or save dialog takes the
// next name (empty when the script ran out: cancelled) and is recorded.
class ScriptedFiles : public TSkinEditorFiles {
 public:
  std::deque<std::string> answers;
  std::vector<std::string> opened;  // "title | filter | folder"
  std::vector<std::string> saved;   // "title | filter | folder | proposed"

  std::string OpenFile(const std::string& title, const std::string& filter,
                       const std::string& folder, const std::string&) override {
    opened.push_back(title + " | " + filter + " | " + folder);
    return Next();
  }
  std::string SaveFile(const std::string& title, const std::string& filter,
                       const std::string& folder, const std::string&,
                       const std::string& proposed) override {
    saved.push_back(title + " | " + filter + " | " + folder + " | " + proposed);
    return Next();
  }

 private:
  std::string Next() {
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace zova::test
