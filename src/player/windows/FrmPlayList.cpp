/*
 * Shows the player's playlist as a table under a row of six action buttons and a song count, with
 * a thin position bar below. TSongListView is the table: it turns drops of its own rows into
 * MoveRequested, drops from outside the application into NamesDropped, and reports its resizes.
 * TfrmPlayList sends buttons, menus and keys to TPlayerCommands, and answers the command layer's
 * notifications by resetting or refreshing TPlaylistModel, setting each row's image and refitting
 * the columns. A single selected row moves the bar and shows its song info, while moves of the bar
 * select rows back. The flags sizingSelf_, movingRows_ and playRequested_ hold state across these
 * paths: no refit during auto-size, no blinking during moves, and play once a requested selection
 * succeeds.
 */
#include "player/windows/FrmPlayList.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "common/AppPaths.h"
#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "player/windows/DroppedNames.h"
#include "player/windows/FrmTextViewer.h"
#include "player/windows/GraphiteLook.h"
#include "player/windows/ListViewMeasure.h"
#include "player/windows/NumberInput.h"
#include "player/windows/PlayerCommands.h"
#include "player/windows/PlaylistModel.h"
#include "player/windows/TitleBand.h"
#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/DeskFormGeometry.h"
#include "skins/form/DeskFormHost.h"
#include "skins/form/SystemButtons.h"

namespace zova {

namespace {

// Passes the source text through Tr and reads the result as UTF-8.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// One entry per toolbar button; the order of kButtons fixes the index of each button in buttons_,
// which the constructor's connects and OnRetranslate's hints rely on.
struct TButtonInfo {
  const char* name;
  const char* caption;
  const char* hint;
};

const TButtonInfo kButtons[] = {
    {"btnNewPlaylist", "Nouvelle Playlist", "Supprimer tous les morceaux de la playlist"},
    {"btnAddFile", "Ajouter des morceaux", "Ajouter des morceaux"},
    {"btnAddFolder", "Ajouter un répertoire", "Ajouter un répertoire"},
    {"btnAddURL", "Ajouter une URL", "Ajouter une URL"},
    {"btnAddLastFm", "Ajouter un flux LastFM", "Ajouter une URL"},
    {"btnSavePlayList", "Sauver la playlist", "Sauver la playlist"},
};

// Buttons are 24 px square, 30 px from the top and 8 px from the left edge, with a 4 px gap
// between them.
constexpr int kButtonSize = 24, kTop = 30, kMargin = 8;

// A small graphite face with the button's symbol (the look without skin).
QImage ButtonFace(const std::string& name, int state) {
  // An RGB32 image has no alpha, so the background is filled with the colour that ApplyOwnLook
  // declares transparent on the picture.
  QImage image(kButtonSize, kButtonSize, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 255));  // transparent colour
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // State 2 gives the darker pressed face and state 3 the lighter one with white ink; any other
  // state gives the normal face.
  const QColor top = state == 2   ? QColor(30, 35, 45)
                     : state == 3 ? QColor(72, 82, 102)
                                  : QColor(58, 66, 83);
  const QColor bottom = state == 2 ? QColor(44, 51, 64) : QColor(36, 41, 52);
  QLinearGradient fill(0, 0, 0, kButtonSize);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(QPen(QColor(7, 9, 13), 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 0.5, kButtonSize - 1, kButtonSize - 1), 4, 4);
  const QColor ink = state == 3 ? QColor(255, 255, 255) : QColor(222, 228, 239);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Every symbol is drawn around the centre (12, 12); a name not listed below gets the plain face
  // with no symbol.
  const qreal c = kButtonSize / 2.0;
  if (name == "btnNewPlaylist") {  // a blank page
    QPainterPath page;
    page.moveTo(c - 5, c - 7);
    page.lineTo(c + 2, c - 7);
    page.lineTo(c + 5, c - 4);
    page.lineTo(c + 5, c + 7);
    page.lineTo(c - 5, c + 7);
    page.closeSubpath();
    p.drawPath(page);
  } else if (name == "btnAddFile") {  // a plus
    p.drawLine(QPointF(c, c - 6), QPointF(c, c + 6));
    p.drawLine(QPointF(c - 6, c), QPointF(c + 6, c));
  } else if (name == "btnAddFolder") {  // a folder
    QPainterPath folder;
    folder.moveTo(c - 7, c + 5);
    folder.lineTo(c - 7, c - 5);
    folder.lineTo(c - 2, c - 5);
    folder.lineTo(c, c - 3);
    folder.lineTo(c + 7, c - 3);
    folder.lineTo(c + 7, c + 5);
    folder.closeSubpath();
    p.drawPath(folder);
  } else if (name == "btnAddURL") {  // a globe
    p.drawEllipse(QPointF(c, c), 6.5, 6.5);
    p.drawEllipse(QPointF(c, c), 2.8, 6.5);
    p.drawLine(QPointF(c - 6.5, c), QPointF(c + 6.5, c));
  } else if (name == "btnAddLastFm") {  // radio waves
    p.drawEllipse(QPointF(c, c + 1), 1.5, 1.5);
    // Angles are in sixteenths of a degree: each arc starts at 30° and spans 120°, so it bends
    // over the dot from 30° to 150°.
    p.drawArc(QRectF(c - 5, c - 4, 10, 10), 30 * 16, 120 * 16);
    p.drawArc(QRectF(c - 8, c - 7, 16, 16), 30 * 16, 120 * 16);
  } else if (name == "btnSavePlayList") {  // an arrow into a tray
    p.drawLine(QPointF(c, c - 7), QPointF(c, c + 2));
    p.drawLine(QPointF(c - 4, c - 2), QPointF(c, c + 2));
    p.drawLine(QPointF(c + 4, c - 2), QPointF(c, c + 2));
    p.drawLine(QPointF(c - 7, c + 3), QPointF(c - 7, c + 6));
    p.drawLine(QPointF(c - 7, c + 6), QPointF(c + 7, c + 6));
    p.drawLine(QPointF(c + 7, c + 6), QPointF(c + 7, c + 3));
  }
  return image;
}

}  // namespace

// ------------------------------------------------------------ list view

TSongListView::TSongListView(QWidget* parent) : QTableView(parent) {
  // Whole rows are selected, several at a time; the default MoveAction lets rows be dragged within
  // the view, and mouse tracking makes mouseMoveEvent run on plain hovering.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setShowGrid(false);
  setWordWrap(false);
  setAlternatingRowColors(true);
  setMouseTracking(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row height of the font's line height plus 4 px; FitColumns uses this same size to
  // predict when the scroll bar will appear.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setStretchLastSection(false);
  setIconSize(QSize(12, 12));
}

TSongListView::~TSongListView() = default;

void TSongListView::dragEnterEvent(QDragEnterEvent* event) {
  // Own rows and anything carrying URLs are accepted; other drags are ignored so the cursor shows
  // that no drop is possible.
  if (event->source() == this || event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TSongListView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == this || event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TSongListView::dropEvent(QDropEvent* event) {
  if (event->source() == this) {
    // A drop below the last row gives row -1: the drop is accepted but no move is requested.
    const int row = indexAt(event->position().toPoint()).row();
    event->setDropAction(Qt::CopyAction);  // the view itself removes nothing
    event->accept();
    if (row >= 0) emit MoveRequested(row);
    return;
  }
  // A non-null source that is not this view is another widget of this application; only drops from
  // outside the application reach NamesDropped.
  if (event->source() != nullptr) {  // a drag from another widget of ours
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  emit NamesDropped(event->mimeData());
}

void TSongListView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // Emitted after the base resize, so the window measures the new viewport when refitting its
  // columns.
  emit Resized();
}

void TSongListView::mouseMoveEvent(QMouseEvent* event) {
  // Takes the focus on hover, so keys reach the list without a click first.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  QTableView::mouseMoveEvent(event);
}

// ------------------------------------------------------------- window

TfrmPlayList::TfrmPlayList(TPlayerCommands& commands, QWidget* parent)
    : TfrmProtoZovaForm(parent), commands_(commands) {
  setObjectName(QStringLiteral("frmPlayList"));
  resize(356, 313);

  band_ = new TTitleBand(this);
  title_ = MakeWindowTitle(this);

  // Buttons at x = 8, 36, 64, 92, 120 and 148; x ends at 176, so the count label starts at 182 and
  // is 356 − 182 − 8 = 166 px wide at the initial size.
  int x = kMargin;
  for (const TButtonInfo& info : kButtons) {
    auto* button = new TZoButton(this);
    button->setObjectName(QString::fromUtf8(info.name));
    button->setGeometry(x, kTop, kButtonSize, kButtonSize);
    x += kButtonSize + 4;
    buttons_.push_back(button);
  }
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("lblNbSong"));
  count_->setGeometry(x + 6, kTop, width() - x - 6 - kMargin, kButtonSize);
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetAnchors(count_, akLeft | akTop | akRight);

  model_ = new TPlaylistModel(commands_.Playlist(), this);
  list_ = new TSongListView(this);
  list_->setObjectName(QStringLiteral("lsvSongList"));
  list_->setModel(model_);
  // The list starts at 30 + 24 + 6 = 60 and leaves 26 px below for the bar: 227 px high at the
  // initial size.
  list_->setGeometry(kMargin, kTop + kButtonSize + 6, width() - 2 * kMargin,
                     height() - (kTop + kButtonSize + 6) - 26);
  SetAnchors(list_, akLeft | akTop | akRight | akBottom);

  bar_ = new TQProgressBar(this);
  bar_->setObjectName(QStringLiteral("pgcPlaylistPos"));
  bar_->setGeometry(kMargin, height() - 18, width() - 2 * kMargin, 9);
  bar_->SetSpaceSize(2);
  bar_->SetSliding(true);
  bar_->SetRange(0, 0);
  SetAnchors(bar_, akLeft | akRight | akBottom);

  // OnRetranslate needs the title, buttons, bar and count label made above; the menus are built
  // after it.
  OnRetranslate();
  BuildMenu();
  BuildRowMenu();
  ApplyOwnLook();

  connect(buttons_[0], &TZoButton::Click, this, [this] { commands_.ClearPlaylist(); });
  connect(buttons_[1], &TZoButton::Click, this, [this] { commands_.AddFilesDialog(); });
  connect(buttons_[2], &TZoButton::Click, this, [this] { commands_.AddFolderDialog(); });
  connect(buttons_[3], &TZoButton::Click, this, [this] { commands_.AddUrlDialog(); });
  connect(buttons_[4], &TZoButton::Click, this, [this] { commands_.AddLastFmDialog(); });
  connect(buttons_[5], &TZoButton::Click, this, [this] { commands_.SavePlaylistDialog(); });

  connect(list_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { PlayRow(index.row()); });
  // A row dropped onto another row moves the current selection there.
  connect(list_, &TSongListView::MoveRequested, this, [this](int row) { MoveSelection(row); });
  // The columns share the list's width as it is now, also while it is empty.
  connect(list_, &TSongListView::Resized, this, [this] {
    if (!sizingSelf_) FitColumns();
  });
  connect(list_, &TSongListView::NamesDropped, this, [this](const QMimeData* mime) {
    const std::vector<std::string> names = DroppedNames(*mime);
    // Names that cannot be read from the drop are left out, and an empty result adds nothing.
    if (!names.empty()) commands_.AddFilesToPlaylist(names, false);
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const std::vector<int> rows = SelectedRows();
    // Only a single selected row moves the bar, scrolls and shows its song info; a multiple
    // selection leaves them as they are.
    if (rows.size() != 1) return;
    bar_->SetPosition(rows[0]);
    ScrollToSelected(rows[0]);
    commands_.ShowSongInfo(rows[0], false);
  });
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Section 0 is not sortable; the other sections sort by the kind TPlaylistModel::kKinds gives
    // for them.
    if (section > 0) SortBy(TPlaylistModel::kKinds[section]);
  });
  connect(bar_, &TQProgressBar::PositionChanging, this, [this](int row) {
    if (model_->rowCount() == 0) return;
    // Moving the bar selects that row, and the selectionChanged handler above then sets the bar to
    // it again, scrolls to it and shows its info.
    SelectRows({row});
  });
  connect(bar_, &TQProgressBar::DblClick, this, [this] { PlayRow(bar_->Position()); });
}

TfrmPlayList::~TfrmPlayList() = default;

void TfrmPlayList::BeforeSystemButtons() {
  TfrmProtoZovaForm::BeforeSystemButtons();
  // Besides menu, close and maximize, this window shows the autosize button, handled by
  // AutosizeButtonClick.
  SetSystemButtons(SystemButtonBit(sbMenu) | SystemButtonBit(sbClose) |
                   SystemButtonBit(sbMaximize) | SystemButtonBit(sbAutosize));
}

void TfrmPlayList::OnInitWithNoSkin() {
  TfrmProtoZovaForm::OnInitWithNoSkin();
  band_->show();
  ApplyOwnLook();
}

// The controls' own look (a skin's boxes replace it): graphite faces with
// light symbols, a dark list with the accent for the selection.
void TfrmPlayList::ApplyOwnLook() {
  // Each button gets faces for states 0, 2 and 3 as normal, down and selected; the checked face
  // reuses the down one.
  for (TZoButton* button : buttons_) {
    const std::string name = button->objectName().toStdString();
    const auto look = [&](int state) {
      TZoPicture p(ButtonFace(name, state));
      p.SetTransparentColor(0xFF0000);  // blue, red in the lowest byte
      return p;
    };
    button->SetPicture(look(0));
    button->SetPictureDown(look(2));
    button->SetPictureSelected(look(3));
    button->SetPictureChecked(look(2));
  }
  list_->setStyleSheet(GraphiteListStyle());
  FollowWindowColor();
  // Colours here are integers with red in the lowest byte.
  bar_->SetBackgroundColor(0x130D0A);  // red in the lowest byte
  bar_->SetStartColor(0xB08C1C);
  bar_->SetFinalColor(0xE6D246);
  bar_->SetShowInactivePos(true);
  bar_->SetInactivePosColor(0x2F241E);
  bar_->SetCaption(QString());  // too thin for its caption: it is the hint
}

void TfrmPlayList::changeEvent(QEvent* event) {
  TfrmProtoZovaForm::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) FollowWindowColor();
}

void TfrmPlayList::FollowWindowColor() {
  // A palette change can arrive before the constructor has made the count label or title; nothing
  // is recoloured then.
  if (count_ == nullptr || title_ == nullptr) return;
  FollowWindowColorOf(*this, title_, {count_});
}

void TfrmPlayList::BuildMenu() {
  menu_ = new QMenu(this);
  menu_->addAction(Text("Nouvelle liste"), this, [this] { commands_.ClearPlaylist(); });
  menu_->addAction(Text("Ajouter des fichiers"), this, [this] { commands_.AddFilesDialog(); });
  menu_->addAction(Text("Enlever les morceaux selectionnés"), this, [this] { RemoveSelection(); });
  menu_->addAction(Text("Enlever les morceaux erronés"), this, [this] {
    // Wait cursor around a call that may take long on a big list.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    commands_.RemoveInvalidSongs();
    QApplication::restoreOverrideCursor();
  });
  menu_->addAction(Text("Sauver la liste"), this, [this] { commands_.SavePlaylistDialog(); });
  QMenu* sort = menu_->addMenu(Text("Trier la liste par ..."));
  sort->addAction(Text("Titre"), this, [this] { SortBy(TAudioFileList::kColTitle); });
  sort->addAction(Text("Album"), this, [this] { SortBy(TAudioFileList::kColAlbum); });
  sort->addAction(Text("Artiste"), this, [this] { SortBy(TAudioFileList::kColArtist); });
  sort->addAction(Text("Durée"), this, [this] { SortBy(TAudioFileList::kColDuration); });
  sort->addAction(Text("Ajuster les colonnes"), this, [this] { FitColumns(); });
  sort->addAction(Text("Ajuster la fenetre"), this, [this] { AutoSizeWindow(); });
  QMenu* copy = menu_->addMenu(Text("Copier"));
  copy->addAction(Text("Le nom de fichier"));
  copy->addAction(Text("L'URL du fichier"));
  menu_->addAction(Text("Rafraichir la liste"), this, [this] {
    // The model is reset from the playlist and the current row marked again.
    model_->Reset();
    MarkCurrent();
  });
  menu_->addAction(Text("Supprimer tous les intitulés"), this, [this] { ClearAllLabels(); });
  menu_->addAction(Text("Copier les titres sur les intitulés"), this,
                   [this] { CopyTitlesToLabels(); });
  menu_->addAction(Text("Afficher la liste d'intitulé"), this, [this] { ShowTitleList(); });
}

void TfrmPlayList::BuildRowMenu() {
  rowMenu_ = new QMenu(this);
  rowMenu_->addAction(Text("Jouer"));
  rowMenu_->addAction(Text("Pause"));
  rowMenu_->addAction(Text("Arreter"));
  rowMenu_->addAction(Text("Enlever"), this, [this] { RemoveSelection(); });
  rowMenu_->addAction(Text("Déplacer"), this, [this] { MoveDialog(); });
  rowMenu_->addAction(Text("Changer l'intitulé"), this, [this] { LabelDialog(); });
  rowMenu_->addAction(Text("Copier l'URL"), this, [this] { CopySelectedUrl(); });
  rowMenu_->addAction(Text("Propriétés audio/tag"), this, [this] {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) commands_.ShowSongInfo(rows[0], true);
  });
  rowMenu_->addAction(Text("Ouvrir le dossier (explorer)"), this, [this] { OpenSelectedFolder(); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The popup point arrives in viewport coordinates and is mapped to the screen.
  connect(list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { rowMenu_->popup(list_->viewport()->mapToGlobal(at)); });
}

void TfrmPlayList::MenuButtonClick() {
  // The menu opens just below the menu system button, and not at all when the window has no such
  // button.
  if (TZoButton* button = SystemButton(sbMenu))
    menu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfrmPlayList::OnRetranslate() {
  TfrmProtoZovaForm::OnRetranslate();
  setWindowTitle(Text("Liste des morceaux"));
  title_->setText(windowTitle().toUpper());
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setToolTip(Text(kButtons[i].hint));
  bar_->setToolTip(Text("Morceaux"));
  ShowCount();
}

// Zero and one have their own texts; any other count replaces "%d" in the translated template, so
// 5 gives "5 morceaux".
void TfrmPlayList::ShowCount() {
  const int n = commands_.Playlist().Count();
  if (n == 0)
    count_->setText(Text("Aucun morceau"));
  else if (n == 1)
    count_->setText(Text("Un seul morceau"));
  else
    count_->setText(
        QString::fromUtf8(Tr("%d morceaux")).replace(QLatin1String("%d"), QString::number(n)));
}

std::vector<int> TfrmPlayList::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // Sorted ascending, so rows[0] is the topmost selected row, which every caller takes as the row
  // to act on.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TfrmPlayList::SelectRows(const std::vector<int>& rows) {
  QItemSelection selection;
  for (int row : rows)
    if (row >= 0 && row < model_->rowCount())
      selection.select(model_->index(row, 0), model_->index(row, 4));
  // ClearAndSelect, so an empty or fully out-of-range list clears the selection.
  list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TfrmPlayList::MarkCurrent() {
  const int current = commands_.Playlist().CurrentIndex();
  // A row marked with the error image keeps it.
  if (current >= 0 && model_->Image(current) != TPlaylistModel::imError)
    model_->SetImage(current, TPlaylistModel::imCurrent);
}

void TfrmPlayList::UpdateBar() {
  const int rows = model_->rowCount();
  // Block size is the bar width minus a 2 px space per gap, per row: width 340 and 10 rows give
  // (340 − 22) / 10 = 31.8, rounded to 32; an empty list gives 0.
  bar_->SetBlockSize(
      rows == 0
          ? 0
          : std::max(0, static_cast<int>(std::lround((bar_->width() - (rows + 1) * 2.0) / rows))));
  // The bar's positions are row indexes, 0 to rows − 1.
  bar_->SetMax(std::max(0, rows - 1));
}

void TfrmPlayList::OnUpdateSongList(int action, const std::vector<int>& ids) {
  ShowCount();
  // On Add, ids[0] is the first new row: the model is told rows were appended from there, and when
  // the list was not empty before, every row from it to the end is selected.
  if (action == slAdd && !ids.empty()) {
    const int first = ids[0];
    model_->Appended(first);
    if (first > 0) {
      std::vector<int> added;
      for (int row = first; row < model_->rowCount(); ++row) added.push_back(row);
      SelectRows(added);
    }
  } else if (action == slDelete) {
    model_->Reset();
    std::vector<int> rows;
    const int count = model_->rowCount();
    if (count > 0)
      for (int id : ids) rows.push_back(std::min(id, count - 1));
    SelectRows(rows);
  } else {
    model_->Reset();
  }
  MarkCurrent();
  FitColumns();
  UpdateBar();
}

void TfrmPlayList::OnSelectingSong() {
  // All row images are cleared first, so only the row being selected shows an image.
  model_->ClearImages();
  const int current = commands_.Playlist().CurrentIndex();
  if (current < 0) return;
  // The current row is selected only when nothing is, so the user's selection is kept.
  if (SelectedRows().empty()) SelectRows({current});
  model_->SetImage(current, TPlaylistModel::imSelecting);
}

void TfrmPlayList::OnSelectSong() {
  TAudioFile* song = commands_.Playlist().Current();
  if (song == nullptr) return;
  const int current = commands_.Playlist().CurrentIndex();
  if (song->IsValid() && song->Playable()) {
    model_->SetImage(current, TPlaylistModel::imCurrent);
    // Plays only when PlayRow asked for this selection; the flag is cleared below whatever the
    // result.
    if (playRequested_) commands_.Play();
  } else {
    model_->SetImage(current, TPlaylistModel::imError);
  }
  playRequested_ = false;
  model_->TextsChanged();  // the current row's face
}

void TfrmPlayList::OnSelectSongFailed() {
  model_->SetImage(commands_.Playlist().CurrentIndex(), TPlaylistModel::imError);
  playRequested_ = false;
}

void TfrmPlayList::OnSongTitleChange() {
  model_->RowChanged(commands_.Playlist().CurrentIndex());
  FitColumns();  // the new title takes its room, as a new entry does
}

void TfrmPlayList::OnStopSong() {
  TAudioFile* song = commands_.Playlist().Current();
  if (song == nullptr) return;
  // Stopping restores the steady image, so a blink is not left showing no image.
  model_->SetImage(commands_.Playlist().CurrentIndex(), song->IsValid() && song->Playable()
                                                            ? TPlaylistModel::imCurrent
                                                            : TPlaylistModel::imError);
}

void TfrmPlayList::OnTimerTick() {
  TfrmProtoZovaForm::OnTimerTick();
  // No blinking while MoveSelection is reordering the list, since the current index may point at a
  // moving row.
  if (movingRows_) return;
  const int current = commands_.Playlist().CurrentIndex();
  if (current < 0 || !commands_.Playing() || commands_.Paused()) return;
  if (current >= model_->rowCount()) return;
  const int64_t now = commands_.Clock();
  // Toggles the current row between no image and the current image once per kBlinkInterval of
  // Clock while playing and not paused; rows showing another image are left alone.
  if (now - lastBlink_ < kBlinkInterval) return;
  lastBlink_ = now;
  const int image = model_->Image(current);
  if (image == TPlaylistModel::imNone)
    model_->SetImage(current, TPlaylistModel::imCurrent);
  else if (image == TPlaylistModel::imCurrent)
    model_->SetImage(current, TPlaylistModel::imNone);
}

void TfrmPlayList::PlayRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  // playRequested_ is set before SelectSong, so that OnSelectSong starts playback when the
  // selection succeeds.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SelectRows({row});
  playRequested_ = true;
  commands_.SelectSong(row);
  QApplication::restoreOverrideCursor();
}

void TfrmPlayList::MoveSelection(int target) {
  TAudioFileList& list = commands_.Playlist();
  const std::vector<int> rows = SelectedRows();
  // Nothing moves without a selection or with a target outside the list.
  if (rows.empty() || target < 0 || target >= list.Count()) return;
  // The entries themselves are followed, so each later move finds its row
  // wherever the earlier ones left it.
  std::vector<std::pair<const TAudioFile*, int>> moving;
  // Each entry keeps its offset from the first selected row: rows {2, 3, 5} give offsets 0, 1 and
  // 3, so the gaps between them survive the move.
  for (int row : rows) moving.emplace_back(list.Get(row), row - rows[0]);
  const auto indexOf = [&](const TAudioFile* entry) {
    for (int i = 0; i < list.Count(); ++i)
      if (list.Get(i) == entry) return i;
    return -1;
  };
  const bool downwards = target > rows[0];
  movingRows_ = true;
  list.Move(rows[0], target);
  const int last = list.Count() - 1;
  for (size_t i = 1; i < moving.size(); ++i) {
    const int anchor = indexOf(moving[0].first);
    // Each later entry goes to the first entry's new place plus its offset, one less when moving
    // down, clamped to the list's bounds.
    const int to = std::clamp(anchor + moving[i].second - (downwards ? 1 : 0), 0, last);
    list.Move(indexOf(moving[i].first), to);
  }
  // The model is reset only once all moves are done, and the moved entries are then selected at
  // their new indexes.
  movingRows_ = false;
  model_->Reset();
  MarkCurrent();
  std::vector<int> now;
  for (const auto& m : moving) now.push_back(indexOf(m.first));
  SelectRows(now);
}

void TfrmPlayList::MoveDialog() {
  TUserAsker& ask = commands_.Asker();
  const int count = commands_.Playlist().Count();
  if (count == 0) {
    ask.ShowMessage(Tr("La liste est vide !"));
    return;
  }
  if (SelectedRows().empty()) {
    ask.ShowMessage(Tr("Selectionner un morceau à déplacer dans la liste"));
    return;
  }
  // The position is asked for 1-based, from 1 to the list's count, with "1" filled in.
  std::string prompt = Tr("Donner l'indice de la nouvelle position (premier = 1, dernier = %d)");
  prompt.replace(prompt.find("%d"), 2, std::to_string(count));
  std::string text = "1";
  if (!ask.InputText(Tr("Nouvelle position"), prompt, text)) return;
  const std::optional<long> parsed = ParseWholeNumber(text);
  if (!parsed) {
    ask.ShowMessage(Tr("Entrez un nombre !"));
    return;
  }
  const long n = *parsed;
  // A number outside 1 to count shows the range; 12 entered in a list of 12 moves the selection to
  // index 11.
  if (n < 1 || n > count) {
    std::string message = Tr("L'indice doit être comprit entre %d et %d");
    message.replace(message.find("%d"), 2, "1");
    message.replace(message.find("%d"), 2, std::to_string(count));
    ask.ShowMessage(message);
    return;
  }
  MoveSelection(static_cast<int>(n) - 1);
}

void TfrmPlayList::RemoveSelection() {
  const std::vector<int> rows = SelectedRows();
  if (!rows.empty()) commands_.RemoveSongs(rows);
}

void TfrmPlayList::SortBy(int kind) {
  commands_.Playlist().Sort(kind);
  // Sorting reuses the refresh path: model reset, current row marked, columns fitted and bar
  // updated.
  OnUpdateSongList(slRefresh, {});
}

void TfrmPlayList::FitColumns(bool share) {
  // Measured over the header and the rows on screen: a list of any length
  // fits at once.
  const QFontMetrics metrics(list_->font());
  const QFontMetrics header(list_->horizontalHeader()->font());
  const int columns = model_->columnCount();
  std::vector<int> widths(static_cast<size_t>(columns), 1);
  for (int c = 0; c < columns; ++c)
    widths[static_cast<size_t>(c)] =
        header.horizontalAdvance(
            model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
        16;
  const int top = std::max(0, list_->rowAt(0));
  // When the rows do not fill the viewport, rowAt gives -1 and the last row is used; at most 201
  // rows are measured.
  int bottom = list_->rowAt(list_->viewport()->height() - 1);
  if (bottom < 0) bottom = model_->rowCount() - 1;
  bottom = std::min(bottom, top + 200);
  for (int row = top; row <= bottom && row < model_->rowCount(); ++row)
    for (int c = 0; c < columns; ++c) {
      const int text = metrics.horizontalAdvance(
          model_->data(model_->index(row, c), Qt::DisplayRole).toString());
      auto& w = widths[static_cast<size_t>(c)];
      w = std::max(w, text + (c == 0 ? 30 : 20));
    }
  int sum = 0;
  for (int w : widths) sum += w;
  // The room beside the vertical scroll bar, also when the rows just added
  // will only show it at the next layout.
  int room = list_->viewport()->width();
  QScrollBar* scroll = list_->verticalScrollBar();
  // When the rows will need a scroll bar that is not shown yet, its width is taken off the room at
  // once.
  if (!scroll->isVisible() &&
      static_cast<long long>(model_->rowCount()) * list_->verticalHeader()->defaultSectionSize() >
          list_->viewport()->height())
    room -= scroll->sizeHint().width();
  if (share && sum < room) {
    // The spare room is shared evenly with 1 px per column held back: room 500, sum 380 and 5
    // columns give each column (500 − 380 − 5) / 5 = 23 px more.
    const int grow = (room - sum - columns) / columns;
    for (int& w : widths) w += grow;
  } else if (share && sum > room) {
    // Too narrow: the title, album and artist give up room in proportion
    // (their texts end in "…"), so the number and the length stay in view.
    const int fixed = widths[0] + widths[static_cast<size_t>(columns - 1)];
    int texts = sum - fixed;
    const int wanted = std::max(3 * 40, room - fixed);
    if (texts > wanted)
      for (int c = 1; c + 1 < columns; ++c) {
        auto& w = widths[static_cast<size_t>(c)];
        w = std::max(40, static_cast<int>(static_cast<long long>(w) * wanted / texts));
      }
  }
  for (int c = 0; c < columns; ++c) list_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

bool TfrmPlayList::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  // Only unmodified keys are handled; any modifier hands the key on.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
  const std::vector<int> rows = SelectedRows();
  const int count = model_->rowCount();
  switch (key) {
    case Qt::Key_Backspace:
      // Backspace moves the selection one row up, wrapping from the top to the last row; Insert
      // moves it one down, wrapping to the first. Both consume the key even without a selection.
      if (!rows.empty()) MoveSelection(rows[0] == 0 ? count - 1 : rows[0] - 1);
      return true;
    case Qt::Key_Insert:
      if (!rows.empty()) MoveSelection(rows[0] + 1 >= count ? 0 : rows[0] + 1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Selects the first selected row, or -1 when none; unlike PlayRow it does not set
      // playRequested_.
      commands_.SelectSong(rows.empty() ? -1 : rows[0]);
      return true;
    case Qt::Key_Delete:
      RemoveSelection();
      return true;
    case Qt::Key_F2:
      LabelDialog();
      return true;
    default:
      return false;
  }
}

void TfrmPlayList::RedrawSkin() {
  TfrmProtoZovaForm::RedrawSkin();
  // Skipped while AutoSizeWindow resizes, since it updates the bar and fits the columns itself at
  // the end.
  if (list_ == nullptr || sizingSelf_) return;
  UpdateBar();
  FitColumns();
}

void TfrmPlayList::AutosizeButtonClick() {
  AutoSizeWindow();
}

// ---------------------------------------------------------------- labels

void TfrmPlayList::LabelDialog() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // The label of the first selected row is edited; cancelling the dialog leaves it unchanged.
  TAudioFile* entry = commands_.Playlist().Get(rows[0]);
  if (entry == nullptr || entry->Info() == nullptr) return;
  std::string label = entry->Info()->PlaylistTitle();
  if (!commands_.Asker().InputText(Tr("Information sur le morceau"),
                                   Tr("Titre au autre information sur le morceau"), label))
    return;
  entry->Info()->SetPlaylistTitle(label);
  model_->TextsChanged();
  FitColumns();
}

void TfrmPlayList::ClearAllLabels() {
  TAudioFileList& list = commands_.Playlist();
  for (int i = 0; i < list.Count(); ++i)
    if (TAudioFileInfo* info = list.Get(i)->Info()) info->SetPlaylistTitle({});
  model_->TextsChanged();
  FitColumns();
}

void TfrmPlayList::CopyTitlesToLabels() {
  TAudioFileList& list = commands_.Playlist();
  for (int i = 0; i < list.Count(); ++i) {
    TAudioFileInfo* info = list.Get(i)->Info();
    if (info == nullptr) continue;
    std::string title = list.ColumnText(i, TAudioFileList::kColTitle);
    // A trailing '*' is taken off the title column's text before it becomes the label.
    if (!title.empty() && title.back() == '*') title.pop_back();
    info->SetPlaylistTitle(title);
  }
  model_->TextsChanged();
  FitColumns();
}

std::string TfrmPlayList::TitleList(const TAudioFileList& list) {
  const int count = list.Count();
  // Numbers are zero-padded to the digit count of the total: with 120 songs the first line starts
  // "001) ".
  const int width = static_cast<int>(std::to_string(count).size());
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string title, album, artist;
    TAudioFileList::GetSongInfo(*list.Get(i), title, album, artist);
    if (!title.empty() && (title.back() == '*' || title.back() == '+')) title.pop_back();
    std::string joined;
    // Title, album and artist are joined by " - ", skipping empty ones; a trailing '*' or '+' is
    // taken off the title first.
    for (const std::string* part : {&title, &album, &artist}) {
      if (part->empty()) continue;
      if (!joined.empty()) joined += " - ";
      joined += *part;
    }
    std::string number = std::to_string(i + 1);
    number.insert(0, static_cast<size_t>(width) - number.size(), '0');
    text += number + ") " + joined + "\n";
  }
  return text;
}

void TfrmPlayList::ShowTitleList() {
  TfrmTextViewer viewer(this);
  viewer.SetText(QString::fromStdString(TitleList(commands_.Playlist())));
  // Modal: returns when the viewer is closed.
  viewer.exec();
}

// ------------------------------------------------------------- the rows

void TfrmPlayList::CopySelectedUrl() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  if (TAudioFile* entry = commands_.Playlist().Get(rows[0]))
    QApplication::clipboard()->setText(QString::fromStdString(entry->Url().Url));
}

std::string TfrmPlayList::SelectedFolder() const {
  const std::vector<int> rows = SelectedRows();
  // No selection gives an empty folder, which makes OpenSelectedFolder do nothing.
  if (rows.empty()) return {};
  const TAudioFile* entry = commands_.Playlist().Get(rows[0]);
  std::string folder;
  if (entry != nullptr && entry->IsLocalPath())
    folder = std::filesystem::path(entry->FileName()).parent_path().string();
  // An entry that is not a local path, or has no parent folder, falls back to the data folder.
  return folder.empty() ? AppPaths::DataDir().string() : folder;
}

void TfrmPlayList::OpenSelectedFolder() {
  const std::string folder = SelectedFolder();
  if (!folder.empty())
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

void TfrmPlayList::ScrollToSelected(int row) {
  const QRect rect = list_->visualRect(model_->index(row, 0));
  // An invalid rectangle means the row has no place in the view; nothing is scrolled.
  if (!rect.isValid()) return;
  const int top = rect.top(), bottom = rect.bottom() + 1;
  const int height = list_->viewport()->height();
  // Scrolls when the row, plus one more row's height below it, would pass the bottom of the
  // viewport, or when it is above the top, so one row past the selection stays in view when moving
  // down.
  if (bottom + (bottom - top) > height)
    list_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
  else if (top < 0)
    list_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtBottom);
}

void TfrmPlayList::AutoSizeWindow() {
  // sizingSelf_ keeps the Resized signal and RedrawSkin from refitting while the window resizes
  // itself.
  sizingSelf_ = true;
  // The natural widths: the fit without sharing out the room.
  FitColumns(false);
  const QWidget* player = TZoDesktop::Exists() ? TZoDesktop::Instance().Form("frmPlayer") : nullptr;
  const int playerWidth = player != nullptr ? player->width() : 0;
  QSize wanted;
  if (model_->rowCount() > 0) {
    // At least as wide as the player window, when one exists, and large enough for the list's
    // content plus the frame around the list and 10 px.
    wanted.setWidth(
        std::max(ListViewContentWidth(*list_, 0) + width() - list_->width() + 10, playerWidth));
    wanted.setHeight(ListViewContentHeight(*list_, 20) + height() - list_->height() + 10);
  } else {
    // An empty list asks for at least 160×230, or the player window's size when it is larger.
    wanted =
        QSize(std::max(160, playerWidth), std::max(230, player != nullptr ? player->height() : 0));
  }
  const QRect area = TDeskFormHost::Current().WorkArea(*this);
  // The wanted size is limited against the work area at the window's position, with 160×230 passed
  // as the minimum.
  resize(AutoSizeLimit(wanted, pos(), area, QSize(160, 230)));
  sizingSelf_ = false;
  // With the flag cleared, the bar and the columns are fitted to the final size, this time sharing
  // out the room.
  UpdateBar();
  FitColumns();
}

}  // namespace zova

namespace zova {

// A window dressed in one colour draws its title band; a skin's picture
// brings its own.
bool TfrmPlayList::ApplySkinBox(const TSkinBoxBase& box) {
  if (!TfrmProtoZovaForm::ApplySkinBox(box)) return false;
  const auto* form = dynamic_cast<const TSkbZoDesktopForm*>(&box);
  // The title band shows only for a desktop-form box filled with a plain colour and drawing no
  // border; any other box hides it.
  band_->setVisible(form != nullptr && form->MainFill.FillStyle == fillColor && !form->DrawBorder);
  return true;
}

}  // namespace zova
