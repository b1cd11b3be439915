/*
 * Builds the skin box editor dialog: a library row on top (the names of the ".skb" files,
 * "Charger...", "Sauvegarder..." and the place checkbox), a body layout that receives the editing
 * panel, and OK/Cancel. Prepare picks the panel from TSkinEditPanelRegList, but only for boxes
 * that are TSkinBox, and wires it to the shared settings, asker and files. Execute runs the dialog
 * modally and then forgets the box. Library loads and saves go through the panel, and their errors
 * reach the user through the asker.
 */
#include "skins/editor/FrmSkinBoxEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "common/UserAsker.h"
#include "skins/box/SkinBox.h"
#include "skins/editor/FraSkinEdit.h"
#include "skins/editor/SkinBoxLibrary.h"
#include "skins/editor/SkinEditPanelRegList.h"
#include "skins/editor/SkinEditorFiles.h"
#include "skins/form/FormatText.h"

namespace zova {

namespace fs = std::filesystem;

namespace {

// Tr returns UTF-8 text, so it is decoded as UTF-8 for the widgets.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Written as "label|patterns", the form TQtSkinEditorFiles::QtFilter turns into a Qt filter.
constexpr const char* kSkbFilter = "Skinbox|*.skb";

}  // namespace

TfrmSkinBoxEditor::TfrmSkinBoxEditor(const TSkinEditorSettings& settings, TUserAsker& asker,
                                     TSkinEditorFiles& files, QWidget* parent)
    : QDialog(parent), settings_(settings), asker_(asker), files_(files) {
  setObjectName("frmSkinBoxEditor");
  auto* library = new QHBoxLayout;
  lblLibrary_ = new QLabel;
  cmbSkinboxLoad_ = new QComboBox;
  cmbSkinboxLoad_->setObjectName("cmbSkinboxLoad");
  cmbSkinboxLoad_->setMinimumWidth(200);
  btnLoad_ = new QPushButton;
  btnSave_ = new QPushButton;
  cbxLoadPlace_ = new QCheckBox;
  library->addWidget(lblLibrary_);
  library->addWidget(cmbSkinboxLoad_, 1);
  library->addWidget(btnLoad_);
  library->addWidget(btnSave_);
  library->addSpacing(8);
  library->addWidget(cbxLoadPlace_);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  body_ = new QVBoxLayout;
  auto* buttons = new QDialogButtonBox;
  btnOk_ = buttons->addButton(QDialogButtonBox::Ok);
  btnCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  // Confirm runs before accept, so the panel has written into the box by the time exec returns in
  // Execute.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Confirm();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(library);
  layout->addWidget(line);
  layout->addLayout(body_, 1);
  layout->addWidget(buttons);

  connect(cmbSkinboxLoad_, &QComboBox::activated, this, [this](int i) {
    // The item text is a bare file name, joined to DirSkinBox; the -1 guard skips the no-selection
    // index.
    if (i >= 0)
      LoadFromLibrary(fs::path(settings_.DirSkinBox) / cmbSkinboxLoad_->itemText(i).toStdString());
  });
  connect(btnLoad_, &QPushButton::clicked, this, [this] {
    const std::string file =
        files_.OpenFile(Tr("Charger une skinbox"), kSkbFilter, settings_.DirSkinBox, "skb");
    if (!file.empty()) LoadFromLibrary(file);
  });
  connect(btnSave_, &QPushButton::clicked, this, [this] { SaveToLibrary(); });
  // No box is set yet, so no window title is shown; RefreshLibrary then fills the combo.
  OnRetranslate();
  RefreshLibrary();
}

TfrmSkinBoxEditor::~TfrmSkinBoxEditor() = default;

void TfrmSkinBoxEditor::OnRetranslate() {
  lblLibrary_->setText(Text("Librairie"));
  btnLoad_->setText(Text("Charger..."));
  btnLoad_->setToolTip(Text("Charger une skinbox"));
  btnSave_->setText(Text("Sauvegarder..."));
  btnSave_->setToolTip(Text("Sauvegarder la skinbox en cours"));
  cbxLoadPlace_->setText(Text("Charger taille et position"));
  btnCancel_->setText(Text("Annuler"));
  if (panel_) panel_->OnRetranslate();
  // The title needs the box's name and class, so it is set only while a box is prepared.
  if (box_)
    setWindowTitle(QString::fromStdString(
        FormatText(Tr("Edition de la skinbox \"%s\" (%s)"), {box_->Name, box_->ClassName()})));
}

void TfrmSkinBoxEditor::RefreshLibrary() {
  cmbSkinboxLoad_->clear();
  for (const std::string& name : TSkinBoxLibrary::List(settings_.DirSkinBox))
    cmbSkinboxLoad_->addItem(QString::fromStdString(name));
  // With index -1 no entry looks chosen, so picking any name, the first included, reads as a
  // choice.
  cmbSkinboxLoad_->setCurrentIndex(-1);
}

QStringList TfrmSkinBoxEditor::LibraryNames() const {
  QStringList names;
  for (int i = 0; i < cmbSkinboxLoad_->count(); ++i) names << cmbSkinboxLoad_->itemText(i);
  return names;
}

void TfrmSkinBoxEditor::SetLoadPlace(bool withPlace) {
  cbxLoadPlace_->setChecked(withPlace);
}

void TfrmSkinBoxEditor::Prepare(TSkinBoxBase& box, QWidget* control) {
  box_ = &box;
  // QPointer drops to null if Qt already destroyed the panel, so this deletes it at most once.
  if (panel_) delete panel_;
  panel_ = nullptr;
  // The cast fails for boxes that are not TSkinBox; such boxes get no panel and the library
  // buttons are disabled below.
  auto* placed = dynamic_cast<TSkinBox*>(&box);
  if (const TSkinEditPanelReg* reg = TSkinEditPanelRegList::Instance().PanelFor(box.ClassType());
      reg && placed) {
    panel_ = reg->Create(this);
    panel_->SetContext(settings_, &asker_, &files_);
    panel_->SetControl(control);
    panel_->OnRetranslate();
    panel_->LoadFromBox(*placed);
    body_->addWidget(panel_);
  }
  btnSave_->setEnabled(panel_ != nullptr);
  cmbSkinboxLoad_->setEnabled(panel_ != nullptr);
  btnLoad_->setEnabled(panel_ != nullptr);
  // Called after box_ is set, so the title now shows the box's name and class.
  OnRetranslate();
  adjustSize();
}

bool TfrmSkinBoxEditor::Execute(TSkinBoxBase& box, QWidget* control) {
  Prepare(box, control);
  const bool confirmed = exec() == QDialog::Accepted;
  // Cleared so that Confirm and SaveToLibrary, reached after the dialog closes, touch no stale
  // box.
  box_ = nullptr;
  return confirmed;
}

void TfrmSkinBoxEditor::Confirm() {
  auto* placed = dynamic_cast<TSkinBox*>(box_);
  if (panel_ && placed) panel_->SaveToBox(*placed);
}

bool TfrmSkinBoxEditor::LoadFromLibrary(const fs::path& file) {
  if (!panel_) return false;
  std::string error;
  if (!panel_->LoadBoxFromFile(file, cbxLoadPlace_->isChecked(), &error)) {
    asker_.ShowError(error);
    return false;
  }
  return true;
}

bool TfrmSkinBoxEditor::SaveToLibrary() {
  if (!panel_ || !box_) return false;
  std::string file = files_.SaveFile(Tr("Sauvegarder la skinbox en cours"), kSkbFilter,
                                     settings_.DirSkinBox, "skb", box_->Name + ".skb");
  if (file.empty()) return false;
  // A name typed without extension gets one: "frame" becomes "frame.skb", while "frame.old" stays
  // as typed.
  if (!fs::path(file).has_extension()) file += ".skb";
  std::string error;
  if (!panel_->SaveBoxToFile(file, &error)) {
    asker_.ShowError(error);
    return false;
  }
  const QString name = QString::fromStdString(fs::path(file).filename().string());
  // A new name is appended at the end, and only when the list does not already hold it.
  if (cmbSkinboxLoad_->findText(name) < 0) cmbSkinboxLoad_->addItem(name);
  return true;
}

}  // namespace zova
