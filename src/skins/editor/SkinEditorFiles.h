#pragma once

#include <string>

namespace zova {

// The file dialogs of the skin editors. Filters are "Description|patterns"
// ("Skin ZOVA|*.skn;*.skf"); an empty answer means the user cancelled. The
// editors show Qt dialogs (TQtSkinEditorFiles); tests answer from a script.
class TSkinEditorFiles {
 public:
  virtual ~TSkinEditorFiles() = default;
  virtual std::string OpenFile(const std::string& title, const std::string& filter,
                               const std::string& folder, const std::string& defaultExtension) = 0;
  // `proposed` is the name offered (without folder).
  virtual std::string SaveFile(const std::string& title, const std::string& filter,
                               const std::string& folder, const std::string& defaultExtension,
                               const std::string& proposed) = 0;
};

}  // namespace zova
