/*
 * Shows the configuration pages behind a bar of tabs: one tab per group of the frame registry,
 * each holding an icon list of that group's items. Clicking an item saves and deletes the page on
 * screen, then asks the registry to create the frame for that item in the client area. Execute
 * opens the first item of the first group, runs the dialog modally and saves the last page only
 * when OK closed it. TConfigDialogOutlook makes the dialog on first use and rebuilds the bar
 * before each run; a posted reload event rebuilds it while the dialog lives.
 */
#include "player/windows/config/FrmConfigDialogOtlk.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolBox>
#include <QVBoxLayout>

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigWidgets.h"

namespace zova {

using config_widgets::TrQ;

namespace {

// Posted to the dialog to rebuild its bar (the registry changed).
const QEvent::Type kReloadEvent = static_cast<QEvent::Type>(QEvent::User + 0x2208);

// The image list: the style's icons, all drawn at one size whatever sizes
// the style has them in.
std::vector<QIcon> MakeImageList() {
  // The records' ImageIndex picks among these, in this order; an index outside them gives no icon.
  const QStyle::StandardPixmap kPixmaps[] = {
      QStyle::SP_FileIcon,           QStyle::SP_DirIcon,
      QStyle::SP_FileLinkIcon,       QStyle::SP_DriveCDIcon,
      QStyle::SP_MediaVolume,        QStyle::SP_ComputerIcon,
      QStyle::SP_DriveHDIcon,        QStyle::SP_FileDialogContentsView,
      QStyle::SP_FileDialogInfoView, QStyle::SP_MediaPlay,
      QStyle::SP_DriveNetIcon,       QStyle::SP_DesktopIcon};
  std::vector<QIcon> icons;
  for (const auto pixmap : kPixmaps)
    icons.emplace_back(QApplication::style()->standardIcon(pixmap).pixmap(64).scaled(
        32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return icons;
}

}  // namespace

TfrmConfigDialogOtlk::TfrmConfigDialogOtlk(TConfigPageContext& context, QWidget* parent)
    : QDialog(parent), context_(context), icons_(MakeImageList()) {
  setObjectName(QStringLiteral("frmConfigDialogOtlk"));
  setModal(true);
  resize(720, 560);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(8);
  outer->addLayout(middle, 1);

  bar_ = new QToolBox(this);
  bar_->setObjectName(QStringLiteral("OutlookBar"));
  bar_->setFixedWidth(132);
  bar_->setStyleSheet(QStringLiteral(
      "QToolBox::tab { background: #4a6591; color: white; font-weight: bold;"
      " border: 1px solid #324a70; border-radius: 2px; padding-left: 6px; min-width: 112px; }"
      "QToolBox { background: #6d84a8; border: 1px solid #324a70; }"));
  middle->addWidget(bar_);

  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  lblTitle_ = new QLabel(this);
  lblTitle_->setObjectName(QStringLiteral("lblPageTitle"));
  lblTitle_->setStyleSheet(QStringLiteral(
      "QLabel { font-size: 15px; font-weight: bold; color: white; background: #4a6591;"
      " padding: 5px 8px; border-radius: 2px; }"));
  right->addWidget(lblTitle_);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("pnlClient"));
  auto* clientLayout = new QVBoxLayout(client_);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  lblHint_ = new QLabel(client_);
  lblHint_->setObjectName(QStringLiteral("lblClientHint"));
  lblHint_->setAlignment(Qt::AlignCenter);
  lblHint_->setStyleSheet(QStringLiteral("QLabel { color: #5a5a5a; }"));
  clientLayout->addWidget(lblHint_);
  right->addWidget(client_, 1);
  middle->addLayout(right, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOk_ = new QPushButton(this);
  btnOk_->setObjectName(QStringLiteral("btnOk"));
  btnOk_->setDefault(true);
  btnCancel_ = new QPushButton(this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnOk_, btnCancel_}) {
    b->setMinimumWidth(90);
    buttons->addWidget(b);
  }
  outer->addLayout(buttons);
  connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

  // The bar is built before Retranslate, which also retranslates the page on screen when there is
  // one.
  RebuildBar();
  Retranslate();
}

TfrmConfigDialogOtlk::~TfrmConfigDialogOtlk() {
  // The page on screen is deleted without saving.
  FreePage(false);
}

void TfrmConfigDialogOtlk::Retranslate() {
  setWindowTitle(TrQ("Options"));
  lblHint_->setText(TrQ("Selectionner un groupe et un élément à configurer"));
  btnOk_->setText(TrQ("OK"));
  btnCancel_->setText(TrQ("Annuler"));
  if (page_ != nullptr) page_->Retranslate();
}

void TfrmConfigDialogOtlk::RebuildBar() {
  // Nothing to do when the registry still lists what the bar shows.
  std::string shown;
  // The signature lists each record's group, item and image index, one per line: a record
  // "Player", "Apparence", 3 adds "Player\nApparence\n3\n".
  for (const auto& r : TZoConfigFrameRegList::Instance().Records())
    shown += r.Group + '\n' + r.Item + '\n' + std::to_string(r.ImageIndex) + '\n';
  // An empty bar is always built, even when the signature matches.
  if (bar_->count() > 0 && shown == barContent_) return;
  barContent_ = shown;
  while (bar_->count() > 0) {
    QWidget* tab = bar_->widget(0);
    // removeItem leaves the widget alive, so each tab's list is deleted here.
    bar_->removeItem(0);
    delete tab;
  }
  const TZoConfigFrameRegList& registry = TZoConfigFrameRegList::Instance();
  // groups_ keeps the tab order, and ActiveGroup maps the current tab index through it.
  groups_ = registry.ListGroups();
  const auto& icons = icons_;
  for (const auto& group : groups_) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromStdString("lst" + group));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setMovement(QListView::Static);
    list->setWrapping(false);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(124, 68));
    list->setSpacing(2);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(
        QStringLiteral("QListWidget { background: #6d84a8; color: white; }"
                       "QListWidget::item { border-radius: 3px; padding: 2px; }"
                       "QListWidget::item:hover { background: #8198bb; }"
                       "QListWidget::item:selected { background: #fbe7a1; color: #1f2f4a; }"));
    for (const auto& item : registry.ListItems(group)) {
      auto* entry = new QListWidgetItem(QString::fromStdString(item), list);
      // The item name is kept as data, and clicks select by it rather than by the shown text.
      entry->setData(Qt::UserRole, QString::fromStdString(item));
      entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
      entry->setSizeHint(QSize(118, 62));  // the whole width: icon and caption centred
      // The image index comes from the item's section; indices outside the image list leave the
      // entry without an icon.
      const int image = registry.GetImageIndex(group, registry.FindSection(group, item));
      if (image != -1 && image >= 0 && image < static_cast<int>(icons.size()))
        entry->setIcon(icons[static_cast<size_t>(image)]);
    }
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* entry) {
      SelectItem(entry->data(Qt::UserRole).toString().toStdString());
    });
    bar_->addItem(list, QString::fromStdString(group));
  }
}

std::string TfrmConfigDialogOtlk::ActiveGroup() const {
  const int i = bar_->currentIndex();
  // Empty when no tab is current or the index lies beyond groups_.
  return i >= 0 && i < static_cast<int>(groups_.size()) ? groups_[static_cast<size_t>(i)]
                                                        : std::string();
}

void TfrmConfigDialogOtlk::FreePage(bool save) {
  if (page_ == nullptr) return;
  TZoConfigFrame* page = page_;
  // The pointer is cleared before saving and deleting, so a call made meanwhile finds no page.
  page_ = nullptr;
  // The registry writes the page's settings; a discarded page is deleted unsaved.
  if (save) TZoConfigFrameRegList::Instance().SaveFrame(*page, context_);
  delete page;
  lblHint_->show();
  lblTitle_->setText(QString());
}

bool TfrmConfigDialogOtlk::SelectItem(const std::string& item) {
  // The page on screen is saved and removed first, even if the new item then fails.
  FreePage(true);
  const TZoConfigFrameRegList& registry = TZoConfigFrameRegList::Instance();
  const std::string group = ActiveGroup();
  const std::string section = registry.FindSection(group, item);
  // An item the registry can't find in the current group leaves the hint showing, as FreePage left
  // it.
  if (section.empty()) return false;
  lblHint_->hide();
  // The page is made in the client area; a null frame brings the hint back.
  page_ = registry.CreateConfigFrame(group, section, client_, context_);
  if (page_ == nullptr) {
    lblHint_->show();
    return false;
  }
  lblTitle_->setText(QString::fromStdString(item));
  // The bar shows which item is on screen.
  if (auto* list = qobject_cast<QListWidget*>(bar_->currentWidget()))
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toString().toStdString() == item)
        list->setCurrentRow(i);
  return true;
}

void TfrmConfigDialogOtlk::Prepare() {
  // Does nothing when the registry listed no groups.
  if (bar_->count() == 0) return;
  FreePage(true);
  // Each run starts on the first group and opens its first item.
  bar_->setCurrentIndex(0);
  const auto items = TZoConfigFrameRegList::Instance().ListItems(ActiveGroup());
  if (!items.empty()) SelectItem(items.front());
}

bool TfrmConfigDialogOtlk::Finish(bool confirmed) {
  // OK saves the page on screen; Cancel deletes it unsaved. Pages saved earlier, when the user
  // switched items, stay saved either way.
  FreePage(confirmed);
  return confirmed;
}

bool TfrmConfigDialogOtlk::Execute() {
  Prepare();
  // exec blocks in the dialog's own event loop until OK or Cancel closes it.
  return Finish(exec() == QDialog::Accepted);
}

bool TfrmConfigDialogOtlk::event(QEvent* e) {
  // The reload event is handled here; every other event goes on to QDialog.
  if (e->type() == kReloadEvent) {
    RebuildBar();
    return true;
  }
  return QDialog::event(e);
}

// ------------------------------------------------------------------ holder

TConfigDialogOutlook::TConfigDialogOutlook(TConfigPageContext& context, QWidget* parent)
    : context_(context), parent_(parent) {}

TConfigDialogOutlook::~TConfigDialogOutlook() = default;

TfrmConfigDialogOtlk& TConfigDialogOutlook::Dialog() {
  // Made on first use, with the context and parent given to the holder.
  if (!dialog_) dialog_ = std::make_unique<TfrmConfigDialogOtlk>(context_, parent_);
  return *dialog_;
}

bool TConfigDialogOutlook::Execute() {
  // The registry may have changed since the dialog was made (a language).
  Dialog().RebuildBar();
  return Dialog().Execute();
}

void TConfigDialogOutlook::Retranslate() {
  // A dialog not yet made needs nothing here; it sets its texts when it is built.
  if (dialog_) dialog_->Retranslate();
}

}  // namespace zova
