/*
 * The "Associations" options page. It shows a four-column list of the file types known to the
 * desktop integration, with each type's current application and command, and check boxes choosing
 * the extensions to associate with the player. LoadSettings builds the rows and checks those named
 * in the player's WinExtLink setting. RefreshLinks rereads the current applications after loading
 * and after each association. SaveSettings writes the checked extensions back as one
 * space-separated string, or clears that string when the restore-at-start box is off. Without an
 * integration object the list stays empty and the association button does nothing.
 */
#include "player/windows/config/FraConfigAudioFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/FunLib.h"
#include "common/UserAsker.h"
#include "player/ZoConfig.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigWidgets.h"
#include "player/xdg/XdgAssociations.h"

namespace zova {

using config_widgets::Named;
using config_widgets::TrQ;

namespace {

// Row pictures: 0 opened by the player, 1 by something else.
QIcon RowIcon(bool ours) {
  // The row pictures are the application style's standard icons, not image files.
  return QApplication::style()->standardIcon(ours ? QStyle::SP_MediaPlay : QStyle::SP_FileIcon);
}

// Searches a space-separated list for a whole word. For example, InList(".mp3 .ogg", ".ogg") first
// compares ".mp3", then moves start to 5 and compares ".ogg", which matches. A part of a word such
// as ".og" never matches, because each piece is compared whole.
bool InList(const std::string& list, const std::string& entry) {
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = list.find(' ', start);
    if (list.substr(start, end == std::string::npos ? end : end - start) == entry) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

const TZoConfigFrameClass& TfraConfigAudioFile::Class() {
  // A function-local static gives one class object that lives as long as the program; the registry
  // refers to it without owning it.
  static const TZoConfigFrameClass kClass{
      "TfraConfigAudioFile", [](QWidget* owner, TConfigPageContext& context) -> TZoConfigFrame* {
        return new TfraConfigAudioFile(owner, context);
      }};
  return kClass;
}

TfraConfigAudioFile::TfraConfigAudioFile(QWidget* owner, TConfigPageContext& context)
    : TZoConfigFrame(owner, context) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(6);
  hdrDesktop_ = static_cast<QLabel*>(MakeHeading(this, "lblHdrDesktopLink"));
  page->addWidget(hdrDesktop_);
  lsvAudioFileTypes_ = Named<QTreeWidget>(this, "lsvAudioFileTypes");
  lsvAudioFileTypes_->setColumnCount(4);
  lsvAudioFileTypes_->setRootIsDecorated(false);
  lsvAudioFileTypes_->setUniformRowHeights(true);
  lsvAudioFileTypes_->setAlternatingRowColors(true);
  lsvAudioFileTypes_->header()->setStretchLastSection(true);
  // Stretch factor 1 gives the list all the spare height, while the buttons and check boxes keep
  // their natural size.
  page->addWidget(lsvAudioFileTypes_, 1);
  auto* buttons = new QHBoxLayout;
  btnAssociate_ = Named<QPushButton>(this, "btnAssociate");
  btnSelectAll_ = Named<QPushButton>(this, "btnSelectAll");
  btnUnselectAll_ = Named<QPushButton>(this, "btnUnselectAll");
  buttons->addWidget(btnAssociate_);
  buttons->addStretch(1);
  buttons->addWidget(btnSelectAll_);
  buttons->addWidget(btnUnselectAll_);
  page->addLayout(buttons);
  auto* boxes = new QVBoxLayout;
  boxes->setContentsMargins(4, 4, 4, 0);
  cbxWinExtLink_ = Named<QCheckBox>(this, "cbxWinExtLink");
  cbxNewPlayListOnLoad_ = Named<QCheckBox>(this, "cbxNewPlayListOnLoad");
  cbxAlwaysSetForeground_ = Named<QCheckBox>(this, "cbxAlwaysSetForeground");
  boxes->addWidget(cbxWinExtLink_);
  boxes->addWidget(cbxNewPlayListOnLoad_);
  boxes->addWidget(cbxAlwaysSetForeground_);
  page->addLayout(boxes);

  connect(btnAssociate_, &QPushButton::clicked, this, [this] { AssociateChecked(); });
  connect(btnSelectAll_, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(btnUnselectAll_, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  // All texts are set only in Retranslate, so a language change rewrites every one of them with a
  // single call.
  Retranslate();
}

void TfraConfigAudioFile::Retranslate() {
  hdrDesktop_->setText(TrQ("   Interaction avec Windows"));
  lsvAudioFileTypes_->setHeaderLabels(
      {TrQ("Nom"), TrQ("Ext"), TrQ("Lien actuel"), TrQ("Commande")});
  btnAssociate_->setText(TrQ("Associer à ZOVA player"));
  btnSelectAll_->setText(TrQ("Selectionner tout"));
  btnUnselectAll_->setText(TrQ("Déselectionner tout"));
  cbxWinExtLink_->setText(TrQ("Rétablir au démarrage du player"));
  cbxNewPlayListOnLoad_->setText(TrQ("Avant l'ouverture d'un morceau, effacer la liste"));
  cbxAlwaysSetForeground_->setText(TrQ("Toujours remettre en avant plan"));
}

void TfraConfigAudioFile::FillRows(const std::string& winExtLink) {
  // The rows are rebuilt from nothing, so reloading throws away check marks that were not saved.
  lsvAudioFileTypes_->clear();
  if (Context().Associations == nullptr) return;
  for (const auto& type : Context().Associations->Types()) {
    auto* row = new QTreeWidgetItem(lsvAudioFileTypes_);
    // The dot is added here, so the Ext column, WinExtLink and the association calls all use the
    // ".ext" form.
    const std::string extension = "." + type.Extension;
    row->setText(colName, QString::fromStdString(type.Description));
    row->setText(colExt, QString::fromStdString(extension));
    // Each row's check mark sits on the Name column, and every reader of the checks looks there.
    row->setCheckState(colName, InList(winExtLink, extension) ? Qt::Checked : Qt::Unchecked);
  }
  RefreshLinks();
  // The command column is not resized to its contents; as the last, stretched section it takes the
  // remaining width.
  for (int c = colName; c <= colLink; ++c) lsvAudioFileTypes_->resizeColumnToContents(c);
}

void TfraConfigAudioFile::RefreshLinks() {
  if (Context().Associations == nullptr) return;
  const TXdgAssociations& links = *Context().Associations;
  for (int i = 0; i < lsvAudioFileTypes_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lsvAudioFileTypes_->topLevelItem(i);
    const std::string extension = row->text(colExt).toStdString();
    // Both values are asked of the integration for each row, so the columns show the desktop's
    // current state rather than what was saved.
    const std::string application = links.CurrentApplication(extension);
    row->setText(colLink, QString::fromStdString(application));
    row->setText(colCommand, QString::fromStdString(links.CurrentCommand(extension)));
    // A row the player opens gets the play icon and the value 0 under Qt::UserRole on the Name
    // column; any other row gets the file icon and the value 1.
    const bool ours = application == TXdgAssociations::kDesktopId;
    row->setIcon(colName, RowIcon(ours));
    row->setData(colName, Qt::UserRole, ours ? 0 : 1);
  }
}

void TfraConfigAudioFile::LoadSettings() {
  const TConfigPlayer& player = Context().Config->Player();
  // An empty WinExtLink means "do not restore at start"; any listed extension turns the box on.
  cbxWinExtLink_->setChecked(!player.WinExtLink.empty());
  FillRows(player.WinExtLink);
  cbxNewPlayListOnLoad_->setChecked(player.NewPlayListOnLoad);
  cbxAlwaysSetForeground_->setChecked(player.AlwaysSetForeground);
}

void TfraConfigAudioFile::SaveSettings() {
  TConfigPlayer& player = Context().Config->Player();
  player.NewPlayListOnLoad = cbxNewPlayListOnLoad_->isChecked();
  player.AlwaysSetForeground = cbxAlwaysSetForeground_->isChecked();
  // With the restore box off, the list is emptied whatever rows are checked. The next load then
  // shows the box off and every row unchecked.
  if (!cbxWinExtLink_->isChecked()) {
    player.WinExtLink.clear();
    return;
  }
  std::string list;
  // For example, with ".mp3" and ".ogg" checked and ".wav" not, the result is ".mp3 .ogg", in row
  // order.
  for (int i = 0; i < lsvAudioFileTypes_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = lsvAudioFileTypes_->topLevelItem(i);
    if (row->checkState(colName) != Qt::Checked) continue;
    if (!list.empty()) list += ' ';
    list += row->text(colExt).toStdString();
  }
  player.WinExtLink = list;
}

void TfraConfigAudioFile::AssociateChecked() {
  if (Context().Associations == nullptr) return;
  TXdgAssociations& links = *Context().Associations;
  std::vector<std::string> extensions;
  for (int i = 0; i < lsvAudioFileTypes_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = lsvAudioFileTypes_->topLevelItem(i);
    if (row->checkState(colName) == Qt::Checked)
      extensions.push_back(row->text(colExt).toStdString());
  }
  std::string error;
  // The player's application entry is registered first. If that fails, && skips the extensions and
  // that step's error is shown.
  const bool done = links.RegisterFileType(&error) && links.AssociateExtensions(extensions, &error);
  if (!done && Context().Asker != nullptr) Context().Asker->ShowError(error);
  // The links are reread after success or failure alike, so the columns show what the desktop
  // holds now.
  RefreshLinks();
}

void TfraConfigAudioFile::SetAllChecked(bool checked) {
  // Only the check marks change here. Nothing is saved or associated until SaveSettings runs or
  // the association button is pressed.
  for (int i = 0; i < lsvAudioFileTypes_->topLevelItemCount(); ++i)
    lsvAudioFileTypes_->topLevelItem(i)->setCheckState(colName,
                                                       checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace zova
