#pragma once

#include <string>
#include <vector>

namespace zova {

// The file, folder, address and input dialogs the command layer's menu
// level opens. Filters are "Description|patterns|Description|patterns...";
// an empty answer (or false) means the user cancelled. The player shows Qt
// dialogs; tests answer from a script.
class TPlayerDialogs {
 public:
  virtual ~TPlayerDialogs() = default;
  // Several files may be chosen.
  virtual std::vector<std::string> OpenFiles(const std::string& filter,
                                             const std::string& folder) = 0;
  virtual std::string ChooseFolder(const std::string& title, const std::string& folder) = 0;
  virtual std::string SaveFile(const std::string& title, const std::string& filter,
                               const std::string& defaultExtension) = 0;
  // An input box: true with the text when confirmed.
  virtual bool InputText(const std::string& caption, const std::string& prompt,
                         std::string& value) = 0;
  // The Last.fm station dialog: the station's address, or empty.
  virtual std::string ChooseLastFmStation() = 0;
};

}  // namespace zova
