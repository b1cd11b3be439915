#pragma once

#include <QDialog>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "skins/desktop/LayoutEditorModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zova {

// "Editeur de disposition des fenêtres": names a layout, chooses its skin
// and, window by window, whether the window belongs to the layout (checked
// rows), whether it is shown, and where and how large it is. It works on a
// copy of the layout (TLayoutEditorModel): the fields show pixels of the
// desktop area, the entries keep per-mille values; nothing changes unless
// the user confirms.
class TfrmDlgDesktopEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmDlgDesktopEditor(QWidget* parent = nullptr);
  ~TfrmDlgDesktopEditor() override;

  // Fills the dialog for a layout. `skins` lists the installed skin names
  // (`skinsListed` false: they could not be listed; the skin choice is then
  // disabled after the message). `area` is the desktop area the pixels
  // refer to; `windowOf` tells about the entries' windows.
  void Prepare(const std::string& name, const TDesktopInfo& layout, bool nameFixed,
               const QRect& area, TLayoutEditorModel::TWindowOf windowOf,
               const std::vector<std::string>& skins, bool skinsListed);
  // "OK": false (with "Donnez un nom à ce bureau" or why the name cannot
  // be used) while the name is not valid; otherwise the result is kept and
  // the dialog accepted.
  bool Confirm();
  // The name and layout confirmed.
  const std::string& ResultName() const { return resultName_; }
  const TDesktopInfo& ResultLayout() const { return result_; }

  TLayoutEditorModel* Model() const { return model_.get(); }
  void OnRetranslate();

 private:
  void ShowSelected();
  void RowChanged();
  void ItemChanged();

  std::unique_ptr<TLayoutEditorModel> model_;
  bool showing_ = false;
  std::string resultName_;
  TDesktopInfo result_;

  QLabel* lblName_;
  QLineEdit* edtName_;
  QCheckBox* cbxUseSkin_;
  QComboBox* cmbSkin_;
  QListWidget* lsvWindows_;
  QWidget* pnlWin_;
  QGroupBox* grpWin_;
  QLabel* lblLeave_;
  QRadioButton* rbtShow_;
  QRadioButton* rbtHide_;
  QCheckBox* cbxSetPos_;
  QLabel* lblX_;
  QLineEdit* edtLeft_;
  QComboBox* cmbPosHoriAlign_;
  QLabel* lblY_;
  QLineEdit* edtTop_;
  QComboBox* cmbPosVertAlign_;
  QPushButton* btnGetCurPos_;
  QCheckBox* cbxSetSize_;
  QLabel* lblWidth_;
  QLineEdit* edtWidth_;
  QLabel* lblHeight_;
  QLineEdit* edtHeight_;
  QPushButton* btnGetCurSize_;
  QPushButton* btnOk_;
  QPushButton* btnCancel_;
};

// Runs the editor modally on `layout`. `name` is in and out; the layout
// changes only when the user confirms (true).
bool ExecuteLayoutEditor(TfrmDlgDesktopEditor& dialog, std::string& name, TDesktopInfo& layout,
                         bool nameFixed, const QRect& area, TLayoutEditorModel::TWindowOf windowOf,
                         const std::vector<std::string>& skins, bool skinsListed);

}  // namespace zova
