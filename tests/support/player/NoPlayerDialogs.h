#pragma once

#include <string>
#include <vector>

#include "player/shell/PlayerDialogs.h"

namespace zova::test {

// The player's file and input dialogs, every one cancelled at once.
class TNoPlayerDialogs : public TPlayerDialogs {
 public:
  std::vector<std::string> OpenFiles(const std::string&, const std::string&) override { return {}; }
  std::string ChooseFolder(const std::string&, const std::string&) override { return {}; }
  std::string SaveFile(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
  std::string ChooseLastFmStation() override { return {}; }
};

}  // namespace zova::test
