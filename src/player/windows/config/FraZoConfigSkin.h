#pragma once

#include <string>

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zova {

// "Editeur de Skins" (section "Librairie de skin"): the skin, template,
// skin box and picture folders (shown relative to the program folder) and
// the drawing program the skin editors open pictures with, chosen among
// the desktop's picture applications or any executable.
class TfraZoConfigSkin : public TZoConfigFrame {
  Q_OBJECT

 public:
  static const TZoConfigFrameClass& Class();

  TfraZoConfigSkin(QWidget* owner, TConfigPageContext& context);

  void LoadSettings() override;
  void SaveSettings() override;
  void Retranslate() override;

  // Adds a program to the drawing program list when not yet listed and its
  // file exists (a bare name is looked up in PATH); the entry's index, or
  // -1 when not added. `unchecked` adds without looking for the file.
  int AddDrawingProgram(const std::string& program, bool unchecked = false);

 private:
  void FillDrawingPrograms();
  void ChooseFolder(QLineEdit* field, const char* title);
  void ChooseProgram();

  QLabel* hdrEdit_;
  QLabel* hdrFolders_;
  QLabel* lblSkinForm_;
  QLabel* lblSkinBox_;
  QLabel* lblFillBmp_;
  QLabel* lblTemplate_;
  QLabel* hdrEditor_;
  QLabel* lblDrawAppl_;
  QLabel* hdrPlace_;
  QLineEdit* edtDirSkinForm_;
  QLineEdit* edtDirSkinFormTemplate_;
  QLineEdit* edtDirSkinBox_;
  QLineEdit* edtDirFillBmp_;
  QPushButton* btnDirSkinForm_;
  QPushButton* btnDirSkinFormTemplate_;
  QPushButton* btnDirSkinBox_;
  QPushButton* btnDirFillBmp_;
  QComboBox* cmbLstDrawAppl_;
  QPushButton* btnDrawAppl_;
  QCheckBox* cbxAutomatic_;
};

}  // namespace zova
