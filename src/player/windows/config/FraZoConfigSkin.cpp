/*
 * Edits the skin editors' settings: four folders, each typed or picked through the context's
 * folder chooser, and the drawing program. The program is chosen in an editable combo box whose
 * entries keep the full command as item data and show only its file stem. LoadSettings shows the
 * folders relative to the program folder and refills the program list before selecting the stored
 * command. SaveSettings expands the folders back, stores the selected or typed command and writes
 * the skin configuration at once. The choosers and the editor list come as optional callbacks of
 * the context, and each use checks for its callback first.
 */
#include "player/windows/config/FraZoConfigSkin.h"

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "common/FunLib.h"
#include "player/ZoConfig.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigWidgets.h"
#include "player/xdg/XdgApplications.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

namespace {

// The command every list starts with: the desktop's own opener.
constexpr const char* kFirstDrawingProgram = "xdg-open";

}  // namespace

const TZoConfigFrameClass& TfraZoConfigSkin::Class() {
  static const TZoConfigFrameClass kClass{
      "TfraZoConfigSkin", [](QWidget* owner, TConfigPageContext& context) -> TZoConfigFrame* {
        return new TfraZoConfigSkin(owner, context);
      }};
  return kClass;
}

TfraZoConfigSkin::TfraZoConfigSkin(QWidget* owner, TConfigPageContext& context)
    : TZoConfigFrame(owner, context) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(6);
  hdrEdit_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrSkinEdit"));
  page->addWidget(hdrEdit_);

  hdrFolders_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrFolders"));
  page->addWidget(hdrFolders_);
  auto* folders = new QGridLayout;
  folders->setContentsMargins(12, 0, 6, 0);
  // Builds one row of label, field and browse button and wires the button to ChooseFolder for that
  // field. The title is a string literal, so the pointer captured by the connection stays valid.
  auto addFolder = [&](int row, QLabel*& label, const char* labelName, QLineEdit*& field,
                       const char* fieldName, QPushButton*& button, const char* buttonName,
                       const char* title) {
    label = Named<QLabel>(this, labelName);
    field = Named<QLineEdit>(this, fieldName);
    button = Named<QPushButton>(this, buttonName);
    button->setFixedWidth(32);
    folders->addWidget(label, row, 0);
    folders->addWidget(field, row, 1);
    folders->addWidget(button, row, 2);
    // A plain pointer copy is captured, because field is a reference parameter.
    QLineEdit* target = field;
    connect(button, &QPushButton::clicked, this,
            [this, target, title] { ChooseFolder(target, title); });
  };
  addFolder(0, lblSkinForm_, "lblDirSkinForm", edtDirSkinForm_, "edtDirSkinForm", btnDirSkinForm_,
            "btnDirSkinForm", "Repertoire des skins");
  addFolder(1, lblTemplate_, "lblDirSkinFormTemplate", edtDirSkinFormTemplate_,
            "edtDirSkinFormTemplate", btnDirSkinFormTemplate_, "btnDirSkinFormTemplate",
            "Repertoire des modeles de skin");
  addFolder(2, lblSkinBox_, "lblDirSkinBox", edtDirSkinBox_, "edtDirSkinBox", btnDirSkinBox_,
            "btnDirSkinBox", "Repertoire des skinbox");
  addFolder(3, lblFillBmp_, "lblDirFillBmp", edtDirFillBmp_, "edtDirFillBmp", btnDirFillBmp_,
            "btnDirFillBmp", "Repertoire des images");
  // Only the field column grows with the page.
  folders->setColumnStretch(1, 1);
  page->addLayout(folders);

  hdrEditor_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrSkinEditor"));
  page->addWidget(hdrEditor_);
  auto* editor = new QGridLayout;
  editor->setContentsMargins(12, 0, 6, 0);
  lblDrawAppl_ = Named<QLabel>(this, "lblLstDrawAppl");
  cmbLstDrawAppl_ = Named<QComboBox>(this, "cmbLstDrawAppl");
  // Editable so that a command missing from the list can be typed. NoInsert keeps typed text out
  // of the entries; SaveSettings reads it from the edit text instead.
  cmbLstDrawAppl_->setEditable(true);
  cmbLstDrawAppl_->setInsertPolicy(QComboBox::NoInsert);
  btnDrawAppl_ = Named<QPushButton>(this, "btnLstDrawAppl");
  btnDrawAppl_->setFixedWidth(32);
  editor->addWidget(lblDrawAppl_, 0, 0);
  editor->addWidget(cmbLstDrawAppl_, 0, 1);
  editor->addWidget(btnDrawAppl_, 0, 2);
  editor->setColumnStretch(1, 1);
  page->addLayout(editor);

  hdrPlace_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrPlace"));
  page->addWidget(hdrPlace_);
  cbxAutomatic_ = Named<QCheckBox>(this, "cbxAutomatic");
  cbxAutomatic_->setChecked(true);
  auto* place = new QHBoxLayout;
  place->setContentsMargins(12, 0, 6, 0);
  place->addWidget(cbxAutomatic_);
  page->addLayout(place);
  page->addStretch(1);

  connect(btnDrawAppl_, &QPushButton::clicked, this, [this] { ChooseProgram(); });
  Retranslate();
}

void TfraZoConfigSkin::Retranslate() {
  hdrEdit_->setText(TrQ("   Paramétre d'éditions des skins"));
  hdrFolders_->setText(TrQ("Répertoires"));
  lblSkinForm_->setText(TrQ("Emplacement des Skins"));
  edtDirSkinForm_->setToolTip(TrQ("Les skins habillent un ensemble de fenetre"));
  lblSkinBox_->setText(TrQ("Skin-box"));
  lblFillBmp_->setText(TrQ("Images"));
  lblTemplate_->setText(TrQ("Modeles de Skin"));
  hdrEditor_->setText(TrQ("Editeur de Skin"));
  lblDrawAppl_->setText(TrQ("Modifier les images avec"));
  hdrPlace_->setText(TrQ("Position et taille"));
  cbxAutomatic_->setText(TrQ("Automatique"));
  // The browse buttons have no translatable text, but they are reset here along with the rest.
  for (QPushButton* b :
       {btnDirSkinForm_, btnDirSkinFormTemplate_, btnDirSkinBox_, btnDirFillBmp_, btnDrawAppl_})
    b->setText(QStringLiteral("..."));
}

int TfraZoConfigSkin::AddDrawingProgram(const std::string& program, bool unchecked) {
  // These cases give -1 and leave the list unchanged: an empty name, an entry already listed
  // (compared on the full command) and, unless unchecked, a program FindProgram cannot locate.
  if (program.empty()) return -1;
  const QString value = QString::fromStdString(program);
  for (int i = 0; i < cmbLstDrawAppl_->count(); ++i)
    if (cmbLstDrawAppl_->itemData(i).toString() == value) return -1;
  if (!unchecked && FindProgram(program).empty()) return -1;
  // The entry shows the file stem and keeps the full command as data: "/usr/bin/gimp" is shown as
  // "gimp".
  const std::string shown = std::filesystem::path(program).stem().string();
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  cmbLstDrawAppl_->addItem(icon, QString::fromStdString(shown), value);
  return cmbLstDrawAppl_->count() - 1;
}

void TfraZoConfigSkin::FillDrawingPrograms() {
  // Cleared first so repeated loads don't pile up entries. The opener goes first without a file
  // check, then each editor from the context's callback when one is set.
  cmbLstDrawAppl_->clear();
  AddDrawingProgram(kFirstDrawingProgram, true);
  if (Context().ListImageEditors)
    for (const auto& program : Context().ListImageEditors()) AddDrawingProgram(program);
}

void TfraZoConfigSkin::LoadSettings() {
  const TConfigSkin& skin = Context().Config->Skin();
  auto show = [](QLineEdit* field, const std::string& folder) {
    field->setText(QString::fromStdString(RelativeToProgramDir(folder)));
  };
  show(edtDirSkinForm_, skin.FormEditor.DirSkinForm);
  show(edtDirSkinFormTemplate_, skin.FormEditor.DirSkinFormTemplate);
  show(edtDirSkinBox_, skin.BoxEditor.DirSkinBox);
  show(edtDirFillBmp_, skin.BoxEditor.DirFillBmp);
  FillDrawingPrograms();
  // Nothing is selected before matching. If no entry matches, the index stays at -1 and the stored
  // command is put in the edit field instead.
  cmbLstDrawAppl_->setCurrentIndex(-1);
  const QString current = QString::fromStdString(skin.BoxEditor.CmdImgEdit);
  for (int i = 0; i < cmbLstDrawAppl_->count(); ++i)
    if (cmbLstDrawAppl_->itemData(i).toString() == current) cmbLstDrawAppl_->setCurrentIndex(i);
  if (cmbLstDrawAppl_->currentIndex() < 0) cmbLstDrawAppl_->setEditText(current);
}

void TfraZoConfigSkin::SaveSettings() {
  TZoConfig& config = *Context().Config;
  TConfigSkin& skin = config.Skin();
  auto folder = [](const QLineEdit* field) {
    return ExpandFromProgramDir(field->text().toStdString()).string();
  };
  skin.FormEditor.DirSkinForm = folder(edtDirSkinForm_);
  skin.FormEditor.DirSkinFormTemplate = folder(edtDirSkinFormTemplate_);
  skin.BoxEditor.DirSkinBox = folder(edtDirSkinBox_);
  skin.BoxEditor.DirFillBmp = folder(edtDirFillBmp_);
  // The selected entry's program, or what was typed when it names none.
  const int i = cmbLstDrawAppl_->currentIndex();
  // Counted as typed when no entry is selected or the edit text no longer equals the selected
  // entry's shown stem. Example: with the entry "gimp" selected, its data "/usr/bin/gimp" is
  // saved; after editing the text to "gimp -n", "gimp -n" is saved as typed.
  const bool typed = i < 0 || cmbLstDrawAppl_->currentText() != cmbLstDrawAppl_->itemText(i);
  skin.BoxEditor.CmdImgEdit = typed ? cmbLstDrawAppl_->currentText().toStdString()
                                    : cmbLstDrawAppl_->itemData(i).toString().toStdString();
  // Writes the skin configuration as soon as the page is saved.
  config.SaveSkinConfig();
}

void TfraZoConfigSkin::ChooseFolder(QLineEdit* field, const char* title) {
  if (!Context().ChooseFolder) return;
  // The chooser opens at the field's folder, expanded from the program folder. An empty result, as
  // from a cancelled chooser, leaves the field untouched.
  const std::string start = ExpandFromProgramDir(field->text().toStdString()).string();
  const std::string chosen = Context().ChooseFolder(Tr(title), start);
  if (!chosen.empty()) field->setText(QString::fromStdString(RelativeToProgramDir(chosen)));
}

void TfraZoConfigSkin::ChooseProgram() {
  if (!Context().ChooseFile) return;
  const std::string program = Context().ChooseFile("Executable|*", "/usr/bin");
  if (program.empty()) return;
  int index = AddDrawingProgram(program);
  // AddDrawingProgram gives -1 for a program already listed, so the existing entry is looked up by
  // its data. A program FindProgram rejects is found by neither call, and the selection stays as
  // it was.
  if (index < 0) index = cmbLstDrawAppl_->findData(QString::fromStdString(program));
  if (index >= 0) cmbLstDrawAppl_->setCurrentIndex(index);
}

}  // namespace zova
