/*
 * The Qt implementation of the player's dialog interface, used by the running player, while tests
 * answer the same calls from a script.
 */
#pragma once

#include "player/shell/PlayerDialogs.h"

namespace zova {

// The player's file, folder and input dialogs (Qt's own).
class TQtPlayerDialogs : public TPlayerDialogs {
 public:
  std::vector<std::string> OpenFiles(const std::string& filter, const std::string& folder) override;
  std::string ChooseFolder(const std::string& title, const std::string& folder) override;
  std::string SaveFile(const std::string& title, const std::string& filter,
                       const std::string& defaultExtension) override;
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override;
  std::string ChooseLastFmStation() override;
};

}  // namespace zova
