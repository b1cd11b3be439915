#pragma once

#include <QDialog>
#include <QPointer>
#include <filesystem>

#include "skins/editor/FraSkinEdit.h"
#include "skins/editor/SkinEditorSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zova {

class TSkinBox;
class TSkinBoxBase;
class TSkinEditorFiles;
class TUserAsker;
class TfraSkinEdit;

// The skin box editor: one box edited in the panel the panel registry
// chooses for its class (TSkinEditPanelRegList), with the ".skb" library
// of "DirSkinBox" above it. "OK" stores the panel's work into the box.
class TfrmSkinBoxEditor : public QDialog {
  Q_OBJECT

 public:
  TfrmSkinBoxEditor(const TSkinEditorSettings& settings, TUserAsker& asker, TSkinEditorFiles& files,
                    QWidget* parent = nullptr);
  ~TfrmSkinBoxEditor() override;

  // Prepares the dialog for a box (the panel of its class, its texts, the
  // caption "Edition de la skinbox "NAME" (CLASS)") and the control it
  // dresses; then Execute shows it modally. True for "OK" (the box then
  // holds the edit).
  void Prepare(TSkinBoxBase& box, QWidget* control);
  bool Execute(TSkinBoxBase& box, QWidget* control);
  // "OK": the panel stores into the box.
  void Confirm();

  TfraSkinEdit* Panel() const { return panel_; }
  // The library: the list, loading a file (with or without place) and
  // saving the panel's box.
  void RefreshLibrary();
  QStringList LibraryNames() const;
  bool LoadFromLibrary(const std::filesystem::path& file);
  bool SaveToLibrary();
  void SetLoadPlace(bool withPlace);
  void OnRetranslate();

 private:
  TSkinEditorSettings settings_;
  TUserAsker& asker_;
  TSkinEditorFiles& files_;
  TSkinBoxBase* box_ = nullptr;
  QPointer<TfraSkinEdit> panel_;
  QVBoxLayout* body_;
  QLabel* lblLibrary_;
  QComboBox* cmbSkinboxLoad_;
  QPushButton* btnLoad_;
  QPushButton* btnSave_;
  QCheckBox* cbxLoadPlace_;
  QPushButton* btnOk_;
  QPushButton* btnCancel_;
};

}  // namespace zova
