#pragma once

#include <QDialog>
#include <filesystem>

#include "skins/form/SkinFileInfo.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QCheckBox;

namespace zova {

// "Information sur le skin": author, version, date and time of creation,
// description, compression level, and what the file is.
class TDlgSkinFormInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgSkinFormInfo(QWidget* parent = nullptr);
  ~TDlgSkinFormInfo() override;

  // Fills the fields from `info` (the skin's `file`, empty for none).
  void Prepare(const TSkinFileInfo& info, const std::filesystem::path& file);
  // "OK": the fields into `info` (an unchecked date or time is stored empty).
  void Confirm(TSkinFileInfo& info) const;
  bool Execute(TSkinFileInfo& info, const std::filesystem::path& file);
  void OnRetranslate();

 private:
  std::filesystem::path file_;
  QLabel* lblAuthor_;
  QLineEdit* edtAuthor_;
  QWidget* btnMe_;
  QLabel* lblVersion_;
  QLineEdit* edtFileVersion_;
  QLabel* lblDate_;
  QCheckBox* cbxDate_;
  QDateEdit* dtpDate_;
  QLabel* lblTime_;
  QCheckBox* cbxTime_;
  QTimeEdit* dtpTime_;
  QWidget* btnNow_;
  QLabel* lblDesc_;
  QPlainTextEdit* memDesc_;
  QLabel* lblCompression_;
  QComboBox* cmbCompressionLevel_;
  QLabel* lblFormatVersion_;
  QLabel* lblFilename_;
  QLabel* lblInfoSize_;
  std::string formatVersion_;
};

}  // namespace zova
