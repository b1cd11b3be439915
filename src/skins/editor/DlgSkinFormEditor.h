#pragma once

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <vector>

#include "skins/editor/SkinEditorSettings.h"
#include "skins/editor/SkinFormEditorModel.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zova {

class TDlgSkinFormInfo;
class TfrmSkinBoxEditor;
class TSkinEditorFiles;
class TUserAsker;

// "Edition du Skin actif": the skin form editor on the live windows. One
// window at a time sits in the editing area (one tab per window); the
// list shows its skinnable controls with their boxes; the fields move,
// size and anchor the selected control; double click, Space or "Créer une
// nouvelle skinbox" open the skin box editor. Changes show on the windows
// as they are made. On closing, the windows get back their parents,
// places and visibility.
class TDlgSkinFormEditor : public QDialog {
  Q_OBJECT

 public:
  // How the editor was left.
  struct TResult {
    bool Cancelled = false;           // "Annuler": the skin before the editor is wanted back
    std::filesystem::path SavedFile;  // the last skin file written (empty: none)
  };

  TDlgSkinFormEditor(TUserAsker& asker, TSkinEditorFiles& files, QWidget* parent = nullptr);
  ~TDlgSkinFormEditor() override;

  // The editor's entry: prepares (Start), runs modally, then Finish.
  TResult Execute(const std::vector<QWidget*>& windows, const std::filesystem::path& file,
                  const TSkinEditorSettings& settings);
  // The steps of Execute, for callers that show the editor themselves.
  void Start(const std::vector<QWidget*>& windows, const std::filesystem::path& file,
             const TSkinEditorSettings& settings);
  TResult Finish();

  TSkinFormEditorModel* Model() const { return model_.get(); }
  // The tab's window into the editing area.
  void ShowTab(int index);
  QWidget* ShownWindow() const { return shown_; }
  // The list's selected control (none without selection).
  QWidget* SelectedControl() const;
  void SelectRow(int row);
  QTreeWidget* ComponentList() const { return lsvComp_; }
  // Runs the skin box editor on the selected control's box.
  bool EditSelectedBox();
  // The skin box editor used (made on first use), for tests and shots.
  TfrmSkinBoxEditor& BoxEditor();
  void SetFullScreen(bool on);
  void SetTemplateMode(bool on);
  void SetAreaColor(TColor color);
  void OnRetranslate();
  // "Annuler" and "Fermer".
  void CancelEditor();
  void CloseEditor();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* ToolButton(const char* name);
  void BuildTabs();
  void FillList();
  void RefreshRow(QTreeWidgetItem* item);
  void ShowSelected();
  void CenterShown();
  void FieldChanged(int field);
  void RefreshTitle();
  std::vector<QWidget*> CheckedControls() const;
  void Load();
  void Save(bool as);
  void LoadDefault();
  void ShowInfo();

  TUserAsker& asker_;
  TSkinEditorFiles& files_;
  TSkinEditorSettings settings_;
  std::unique_ptr<TSkinFormEditorModel> model_;
  std::unique_ptr<TfrmSkinBoxEditor> boxEditor_;
  std::unique_ptr<TDlgSkinFormInfo> info_;
  QPointer<QWidget> shown_;
  bool fullScreen_ = false;
  QRect normalBounds_;
  bool cancelled_ = false;
  bool reentry_[4] = {false, false, false, false};
  bool filling_ = false;
  TColor areaColor_ = 0;

  QToolButton* tbtLoadSkinForm_;
  QToolButton* tbtSaveSkinForm_;
  QToolButton* tbtSaveSkinFormAs_;
  QToolButton* tbtDefaultSkin_;
  QToolButton* tbtInfo_;
  QToolButton* tbtApplyAll_;
  QToolButton* tbtModeModel_;
  QToolButton* tbtFullScreen_;
  QToolButton* speedButton2_;
  QToolButton* btnCancel_;
  QToolButton* speedButton1_;
  QTabBar* tbcForms_;
  QWidget* pnlEdit_;
  QMenu* mnuBackground_;
  QWidget* pnlSide_;
  QLabel* lblNbSkinBox_;
  QTreeWidget* lsvComp_;
  QMenu* mnuComp_;
  QLabel* image1_;
  QLabel* lblNoBox_;
  QToolButton* btnNewSkinbox_;
  QGroupBox* grpPosition_;
  QGroupBox* grpSize_;
  QGroupBox* grpAttach_;
  QLabel* lblField_[4];
  QSpinBox* edtField_[4];  // edtCmpLeft, edtCmpTop, edtCmpWidth, edtCmpHeight
  QSlider* trbField_[4];
  QLabel* lblAttachX_;
  QLabel* lblAttachY_;
  QComboBox* cmbAttachX_;
  QComboBox* cmbAttachY_;
};

}  // namespace zova
