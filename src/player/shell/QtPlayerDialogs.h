#pragma once

#include "player/PlayerPrompter.h"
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
