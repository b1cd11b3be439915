#pragma once

#include "skins/editor/SkinEditorFiles.h"

class QWidget;

namespace zova {

// The skin editors' file dialogs as Qt dialogs.
class TQtSkinEditorFiles : public TSkinEditorFiles {
 public:
  explicit TQtSkinEditorFiles(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::string OpenFile(const std::string& title, const std::string& filter,
                       const std::string& folder, const std::string& defaultExtension) override;
  std::string SaveFile(const std::string& title, const std::string& filter,
                       const std::string& folder, const std::string& defaultExtension,
                       const std::string& proposed) override;

  // "Skin ZOVA|*.skn;*.skf" as Qt writes it: "Skin ZOVA (*.skn *.skf)".
  static std::string QtFilter(const std::string& filter);

 private:
  QWidget* parent_;
};

}  // namespace zova
