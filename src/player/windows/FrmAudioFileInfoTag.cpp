/*
 * Shows one song's details in three two-column lists (file, encoding, tags) under bold labels, and
 * arranges those lists in the window. ShowAudioFileInfo keeps the song in shown_, refills the
 * lists from its name and info object, then calls AutoAdjust. AutoAdjust places the lists side by
 * side, stacked or combined according to the auto-adjust control type; type 0 leaves them on their
 * anchors. ContentSize reports the size each arrangement needs, using the same measures. Playlist
 * events re-show or clear the song, and the menus open the file's properties or copy a value.
 */
#include "player/windows/FrmAudioFileInfoTag.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "media/Url.h"
#include "player/windows/GraphiteLook.h"
#include "player/windows/ListViewMeasure.h"
#include "player/windows/PlayerCommands.h"
#include "player/windows/TitleBand.h"
#include "render/controls/ZoButton.h"
#include "skins/box/Anchors.h"
#include "skins/box/SkbZoDesktopForm.h"
#include "skins/form/SystemButtons.h"

namespace zova {

namespace {

// Looks up the translation of the French text and reads the answer as UTF-8.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Used only by the fallback stacked placement the constructor sets up.
constexpr int kLabelHeight = 16;
// Rows and header alike, so that (rows + 1) rows is a list's whole height.
constexpr int kRowHeight = 18;

// Each value is also its row's tooltip, since the value column elides long texts.
void AddRow(QTreeWidget& list, const std::string& name, const std::string& value) {
  auto* item = new QTreeWidgetItem(&list);
  item->setText(0, QString::fromStdString(name));
  item->setText(1, QString::fromStdString(value));
  item->setToolTip(1, item->text(1));
}

// "Label=value unit" lines, one row each (a value without unit ends in a
// blank, which is not shown).
void AddLines(QTreeWidget& list, const TInfoLines& lines) {
  // Splits at the first '=' and trims blanks from the value, so "Channels=2 " gives "Channels" and
  // "2". A line without '=' becomes a name with an empty value.
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
      AddRow(list, line, {});
    else
      AddRow(list, line.substr(0, eq),
             std::string(TrimBlanks(std::string_view(line).substr(eq + 1))));
  }
}

int Round(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// Shares `room` in proportion to `sizes` when they do not fit, else gives
// each a third of what is left over; answers the extra each one gets.
int Share(int (&sizes)[3], int room) {
  // Example: sizes 100, 50 and 50 in a room of 260 leave 60 over, so each gets 20 more. In a room
  // of 100 they shrink in place to 50, 25 and 25 and 0 is returned. Integer division can leave up
  // to two pixels unused, and a sum of zero makes every size zero.
  const int sum = sizes[0] + sizes[1] + sizes[2];
  const int extra = room - sum;
  if (extra >= 0) return extra / 3;
  for (int& s : sizes) s = sum > 0 ? Round(static_cast<double>(s) * room / sum) : 0;
  return 0;
}

}  // namespace

TfrmAudioFileInfoTag::TfrmAudioFileInfoTag(TPlayerCommands& commands, QWidget* parent)
    : TfrmProtoZovaFormAutoAdjust(parent), commands_(commands) {
  setObjectName(QStringLiteral("frmAudioFileInfoTag"));
  // This starting size fixes the fallback geometry set below.
  resize(300, 244);
  band_ = new TTitleBand(this);
  title_ = MakeWindowTitle(this);

  static const char* const kListNames[3] = {"lsvFile", "lsvEncoding", "lsvTags"};
  static const char* const kLabelNames[3] = {"lblFile", "lblEncoding", "lblTags"};
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(this);
    labels_[i]->setObjectName(QString::fromLatin1(kLabelNames[i]));
    QFont font = labels_[i]->font();
    font.setPixelSize(11);
    font.setBold(true);
    labels_[i]->setFont(font);
    auto* list = new QTreeWidget(this);
    list->setObjectName(QString::fromLatin1(kListNames[i]));
    list->setColumnCount(2);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Values too long for the list end in "…" (the whole value is the
    // row's tip) rather than scrolling sideways.
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->header()->setSectionsMovable(false);
    list->header()->setMinimumSectionSize(15);
    list->header()->setFixedHeight(kRowHeight);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // All three lists share one context menu. The clicked list is stored on the menu as its "list"
    // property so the copy action knows which list to read.
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
      listMenu_->setProperty("list", QVariant::fromValue<QObject*>(list));
      listMenu_->popup(list->viewport()->mapToGlobal(at));
    });
    lists_[i] = list;
  }
  // Where the lists stand when no skin arranges them: stacked, the tags
  // taking what is left.
  const int l = 8, w = width() - 16;
  labels_[0]->setGeometry(l, 30, w, kLabelHeight);
  lists_[0]->setGeometry(l, 46, w, 58);
  labels_[1]->setGeometry(l, 108, w, kLabelHeight);
  lists_[1]->setGeometry(l, 124, w, 48);
  labels_[2]->setGeometry(l, 176, w, kLabelHeight);
  lists_[2]->setGeometry(l, 192, w, height() - 200);
  for (int i = 0; i < 3; ++i) SetAnchors(labels_[i], akLeft | akTop | akRight);
  SetAnchors(lists_[0], akLeft | akTop | akRight);
  SetAnchors(lists_[1], akLeft | akTop | akRight);
  SetAnchors(lists_[2], akLeft | akTop | akRight | akBottom);

  menu_ = new QMenu(this);
  menu_->addAction(Text("Ajuster taille colonne"));
  menu_->addAction(Text("Ajuster taille fenetre"));
  menu_->addAction(Text("Propriétés du fichier (Win)"), this, [this] { ShowFileProperties(); });
  listMenu_ = new QMenu(this);
  // Reads the list recorded when the menu opened; a missing value or a non-list object copies
  // nothing.
  listMenu_->addAction(Text("Copier la valeur"), this, [this] {
    if (auto* list = qobject_cast<QTreeWidget*>(listMenu_->property("list").value<QObject*>()))
      CopyValue(*list);
  });

  // OnRetranslate writes into title_, the labels and the lists, so it must come after they are
  // created. Type 0 means no arrangement, which keeps the anchors set above.
  ApplyGraphiteLook();
  OnRetranslate();
  SetAutoAdjustControlType(0);
}

TfrmAudioFileInfoTag::~TfrmAudioFileInfoTag() = default;

void TfrmAudioFileInfoTag::AfterCreation() {
  TfrmProtoZovaFormAutoAdjust::AfterCreation();
  // Applying the type again here lets the auto-size button's visibility follow it, which the
  // constructor's call could not do before the button existed.
  SetAutoAdjustControlType(AutoAdjustControlType());  // the auto-size button now exists
}

void TfrmAudioFileInfoTag::BeforeSystemButtons() {
  TfrmProtoZovaFormAutoAdjust::BeforeSystemButtons();
  SetSystemButtons(SystemButtonBit(sbMenu) | SystemButtonBit(sbClose) |
                   SystemButtonBit(sbMaximize) | SystemButtonBit(sbAutosize));
}

void TfrmAudioFileInfoTag::MenuButtonClick() {
  // Opens the window menu just under the menu button's bottom-left corner; without that button
  // nothing happens.
  if (TZoButton* button = SystemButton(sbMenu))
    menu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Without a skin, the window shows its own title band and graphite look.
void TfrmAudioFileInfoTag::OnInitWithNoSkin() {
  TfrmProtoZovaFormAutoAdjust::OnInitWithNoSkin();
  band_->show();
  ApplyGraphiteLook();
}

void TfrmAudioFileInfoTag::ApplyGraphiteLook() {
  // Item rows get kRowHeight, the same as the header's fixed height, so rows and header share one
  // measure.
  const QString style =
      GraphiteListStyle() +
      QStringLiteral("QTreeView { border: none; } QTreeView::item { height: %1px; }")
          .arg(kRowHeight);
  for (QTreeWidget* list : lists_) list->setStyleSheet(style);
  FollowWindowColor();
}

void TfrmAudioFileInfoTag::changeEvent(QEvent* event) {
  TfrmProtoZovaFormAutoAdjust::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) FollowWindowColor();
}

void TfrmAudioFileInfoTag::FollowWindowColor() {
  // Palette changes can arrive before the constructor has made the title, so nothing is recoloured
  // until then.
  if (title_ == nullptr) return;
  FollowWindowColorOf(*this, title_, {labels_[0], labels_[1], labels_[2]});
}

void TfrmAudioFileInfoTag::OnRetranslate() {
  TfrmProtoZovaFormAutoAdjust::OnRetranslate();
  setWindowTitle(Text("Audio file info"));
  // The band shows the translated window title in capitals.
  title_->setText(windowTitle().toUpper());
  labels_[0]->setText(Text("Format de fichier"));
  labels_[1]->setText(Text("Information d'encodage"));
  labels_[2]->setText(Text("Information des tags"));
  lists_[0]->setHeaderLabels({Text("File"), Text("Values")});
  lists_[1]->setHeaderLabels({Text("Encoding"), Text("Values")});
  lists_[2]->setHeaderLabels({Text("Tags"), Text("Values")});
}

void TfrmAudioFileInfoTag::Clear() {
  for (QTreeWidget* list : lists_) list->clear();
}

void TfrmAudioFileInfoTag::ShowAudioFileInfo(std::shared_ptr<TAudioFile> entry) {
  // A null entry only empties the lists and re-arranges them.
  shown_ = std::move(entry);
  Clear();
  if (shown_ != nullptr) {
    const TAudioFile& song = *shown_;
    const TAudioFileInfo* info = song.Info();
    // Without info the song is treated as Generic. Its name is then split as a filesystem path,
    // and no type, encoding or tag rows appear.
    const TAudioType type = info != nullptr ? info->AudioType() : TAudioType::Generic;
    // Addresses are shown without their credentials.
    const std::string name =
        song.IsLocalPath() ? song.FileName() : MaskCredentials(song.FileName());
    if (type == TAudioType::Net) {
      const std::string decoded = UrlDecode(name);
      const size_t slash = decoded.find_last_of('/');
      AddRow(*lists_[0], "Directory",
             slash == std::string::npos ? std::string() : decoded.substr(0, slash));
      AddRow(*lists_[0], "Filename",
             slash == std::string::npos ? decoded : decoded.substr(slash + 1));
    } else if (type == TAudioType::Radio) {
      // For a radio entry only what follows the first '@' is shown, or the whole name if there is
      // no '@'.
      const size_t at = name.find('@');
      AddRow(*lists_[0], "Tune", at == std::string::npos ? name : name.substr(at + 1));
    } else {
      const std::filesystem::path path(name);
      // Example: "/music/a.flac" gives "/music" and "a.flac".
      AddRow(*lists_[0], "Directory", path.parent_path().string());
      AddRow(*lists_[0], "Filename", path.filename().string());
    }
    if (info != nullptr) {
      std::string text = AudioTypeText(type);
      const std::string format = TAudioFileList::DescribeFormat(song);
      if (!format.empty()) text += " (" + format + ")";
      AddRow(*lists_[0], "Audio type", text);
    }
    AddRow(*lists_[0], "Valid", song.IsValid() ? "Yes" : "No");
    if (info != nullptr) {
      TInfoLines lines;
      info->AddTechnicalInfo(lines, false);
      AddLines(*lists_[1], lines);
      if (info->HasTags()) {
        lines.clear();
        info->AddTagInfo(lines, true);
        AddLines(*lists_[2], lines);
      }
    }
  }
  // Arranging runs after filling because every placement measures the lists' contents.
  AutoAdjust();
}

// Gives each row as "name=value", the same form AddLines reads.
std::vector<std::string> TfrmAudioFileInfoTag::Rows(const QTreeWidget& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    rows.push_back((item->text(0) + QLatin1Char('=') + item->text(1)).toStdString());
  }
  return rows;
}

void TfrmAudioFileInfoTag::OnSelectSong() {
  TAudioFileList& playlist = commands_.Playlist();
  // Shows the song at the playlist's current index; shown_ then shares ownership of it.
  ShowAudioFileInfo(playlist.GetShared(playlist.CurrentIndex()));
}

void TfrmAudioFileInfoTag::OnSongTitleChange() {
  const TAudioFileList& playlist = commands_.Playlist();
  // Refills only when the shown song is the playlist's current one, compared by address.
  if (shown_ != nullptr && shown_.get() == playlist.Current()) ShowAudioFileInfo(shown_);
}

void TfrmAudioFileInfoTag::OnUpdateSongList(int, const std::vector<int>&) {
  // The lists are cleared only when the playlist has no current song; otherwise the shown song
  // stays.
  update();
  if (commands_.Playlist().Current() == nullptr) {
    shown_.reset();
    Clear();
    AutoAdjust();
  }
}

// ------------------------------------------------------------ arranging

void TfrmAudioFileInfoTag::SetAutoAdjustControlType(uint8_t controlType) {
  TfrmProtoZovaFormAutoAdjust::SetAutoAdjustControlType(controlType);
  // Types 1 to 3 let this window place the lists itself. The lists then keep only left and top
  // anchors, so the anchors do not stretch them as well.
  const bool arranged = controlType >= 1 && controlType <= 3;
  for (QTreeWidget* list : lists_) {
    // The values fill the list where the window does not set the widths.
    list->header()->setStretchLastSection(!arranged || controlType == 2);
    if (arranged) SetAnchors(list, akLeft | akTop);
  }
  if (arranged)
    for (QLabel* label : labels_) SetAnchors(label, akLeft | akTop);
  // The auto-size button shows only when there is an arrangement to apply.
  if (TZoButton* button = SystemButton(sbAutosize)) button->setVisible(arranged);
}

// Returns the name column width as the size's width and the value column width as its height. Each
// is the widest text plus 20 pixels, at least 15, and never narrower than its header text plus 16.
QSize TfrmAudioFileInfoTag::NaturalWidths(const QTreeWidget& list) const {
  const QFontMetrics metrics(list.font());
  const QFontMetrics header(list.header()->font());
  int name = 15, value = 15;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    name = std::max(name, metrics.horizontalAdvance(item->text(0)) + 20);
    value = std::max(value, metrics.horizontalAdvance(item->text(1)) + 20);
  }
  // The headers stay readable too.
  name = std::max(name, header.horizontalAdvance(list.headerItem()->text(0)) + 16);
  value = std::max(value, header.horizontalAdvance(list.headerItem()->text(1)) + 16);
  return {name, value};
}

void TfrmAudioFileInfoTag::ApplyNaturalWidths(QTreeWidget& list) const {
  const QSize natural = NaturalWidths(list);
  list.setColumnWidth(0, natural.width());
  list.setColumnWidth(1, natural.height());
}

// The value column takes the rest of the visible width: a list given more
// room than its texts need shows no empty strip, a narrower one elides its
// values.
void TfrmAudioFileInfoTag::FillValueColumn(QTreeWidget& list) const {
  // Example: a viewport 250 wide with a name column of 90 gives the values 160; the result is
  // never less than 15.
  list.setColumnWidth(1, std::max(15, list.viewport()->width() - list.columnWidth(0)));
}

void TfrmAudioFileInfoTag::AutoAdjust() {
  // A nested call made while arranging returns at once, so one arrangement never restarts itself.
  // A null lists_[2] means the lists are not built yet.
  if (arranging_ || lists_[2] == nullptr) return;
  arranging_ = true;
  switch (AutoAdjustControlType()) {
    case 1:
      ArrangeSideBySide();
      break;
    case 2:
      ArrangeStacked();
      break;
    case 3:
      ArrangeCombined();
      break;
    default:
      break;
  }
  arranging_ = false;
}

void TfrmAudioFileInfoTag::ArrangeSideBySide() {
  const int l = MarginLeft(), r = MarginRight(), t = MarginTop(), b = MarginBottom();
  const int s = Interspace();
  // Natural column widths are set first, so the content widths measured below follow the texts.
  for (QTreeWidget* list : lists_) ApplyNaturalWidths(*list);
  const int top = t + labels_[0]->height();
  const int h = height() - top - b;
  for (QTreeWidget* list : lists_) list->resize(list->width(), h);  // decides the scroll bars
  int n[3];
  for (int i = 0; i < 3; ++i) n[i] = ListViewContentWidth(*lists_[i], 0);
  // Room is the width between the margins less two gaps. Example: width 600 with margins of 8 and
  // a gap of 4 gives 576; contents of 150, 200 and 100 then leave 126, so each list gets 42 more.
  const int extra = Share(n, width() - l - 2 * s - r);
  int x = l;
  for (int i = 0; i < 3; ++i) {
    const int w = n[i] + extra;
    lists_[i]->setGeometry(x, top, w, h);
    labels_[i]->setGeometry(x, t, w, labels_[i]->height());
    // Done after setGeometry, since it reads the new viewport width.
    FillValueColumn(*lists_[i]);
    x += w + s;
  }
}

void TfrmAudioFileInfoTag::ArrangeStacked() {
  const int l = MarginLeft(), r = MarginRight(), t = MarginTop(), b = MarginBottom();
  const int s = Interspace();
  const int w = width() - l - r;
  int h[3];
  int labelsHeight = 0;
  for (int i = 0; i < 3; ++i) {
    h[i] = ListViewContentHeight(*lists_[i], 20);
    labelsHeight += labels_[i]->height();
  }
  // The height left for the lists after margins, three labels and two gaps is shared out the same
  // way as the widths side by side.
  const int extra = Share(h, height() - labelsHeight - t - 2 * s - b);
  int y = t;
  for (int i = 0; i < 3; ++i) {
    labels_[i]->setGeometry(l, y, w, labels_[i]->height());
    y += labels_[i]->height();
    lists_[i]->setGeometry(l, y, w, h[i] + extra);
    y += h[i] + extra + s;
    // Only the name column is set here; the stretched last section, on for type 2, fills the rest.
    lists_[i]->setColumnWidth(0, NaturalWidths(*lists_[i]).width());
  }
}

void TfrmAudioFileInfoTag::ArrangeCombined() {
  // Without encoding rows, the current geometry is kept as it is.
  if (lists_[1]->topLevelItemCount() == 0) return;
  const int l = MarginLeft(), r = MarginRight(), t = MarginTop(), b = MarginBottom();
  const int s = Interspace();
  const QSize file = NaturalWidths(*lists_[0]), encoding = NaturalWidths(*lists_[1]),
              tags = NaturalWidths(*lists_[2]);
  // The file and tag lists share one name width so their value columns line up.
  const int name = std::max(file.width(), tags.width());
  const int e = encoding.width() + encoding.height();
  // The encoding list on the right gets exactly its natural width and the full height; the left
  // lists get whatever width remains.
  const int leftWidth = width() - r - e - s - l;
  labels_[0]->setGeometry(l, t, leftWidth, labels_[0]->height());
  const int fileTop = t + labels_[0]->height();
  // Room for a sideways scroll bar when one shows.
  const bool scrolls = lists_[0]->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                       leftWidth < file.width() + file.height();
  // 16 pixels are added for the sideways scroll bar only when that bar may show and the left width
  // is under the file list's natural width.
  const int fileHeight = ListViewContentHeight(*lists_[0], 20) + (scrolls ? 16 : 0);
  lists_[0]->setGeometry(l, fileTop, leftWidth, fileHeight);
  const int right = width() - r - e;
  labels_[1]->setGeometry(right, t, e, labels_[1]->height());
  lists_[1]->setGeometry(right, t + labels_[1]->height(), e,
                         height() - t - b - labels_[1]->height());
  const int tagLabelTop = fileTop + fileHeight + s;
  labels_[2]->setGeometry(l, tagLabelTop, leftWidth, labels_[2]->height());
  const int tagTop = tagLabelTop + labels_[2]->height();
  // The tags list runs from below its label down to the bottom margin.
  lists_[2]->setGeometry(l, tagTop, leftWidth, height() - b - tagTop);
  lists_[0]->setColumnWidth(0, name);
  lists_[0]->setColumnWidth(1, file.height());
  lists_[2]->setColumnWidth(0, name);
  lists_[2]->setColumnWidth(1, tags.height());
  ApplyNaturalWidths(*lists_[1]);
  // Last, each value column is widened or narrowed to fill its list's viewport.
  for (QTreeWidget* list : lists_) FillValueColumn(*list);
}

QSize TfrmAudioFileInfoTag::ContentSize() const {
  const int l = MarginLeft(), r = MarginRight(), t = MarginTop(), b = MarginBottom();
  const int s = Interspace();
  // Content widths with the natural column widths, whatever the columns
  // show now.
  const auto contentWidth = [this](int i, int empty) {
    const QTreeWidget& list = *lists_[i];
    if (list.columnCount() == 0) return empty;
    const QSize natural = NaturalWidths(list);
    int scroll = ListViewContentWidth(list, 0);
    for (int c = 0; c < list.columnCount(); ++c) scroll -= list.columnWidth(c);
    return natural.width() + natural.height() + scroll;
  };
  const auto contentHeight = [this](int i) { return ListViewContentHeight(*lists_[i], 20); };
  // Side by side, the widths add up and the tallest list sets the height. Stacked, the widest list
  // sets the width and the heights add up. Combined, the height comes from the file and tags lists
  // with their gap and label, or from the encoding list if that is taller. Other types keep the
  // current size.
  switch (AutoAdjustControlType()) {
    case 1:
      return {contentWidth(0, 0) + contentWidth(1, 0) + contentWidth(2, 0) + l + 2 * s + r,
              std::max({contentHeight(0), contentHeight(1), contentHeight(2)}) + t +
                  labels_[0]->height() + b};
    case 2:
      return {std::max({contentWidth(0, 20), contentWidth(1, 20), contentWidth(2, 20)}) + l + r,
              contentHeight(0) + contentHeight(1) + contentHeight(2) + labels_[0]->height() +
                  labels_[1]->height() + labels_[2]->height() + t + 2 * s + b};
    case 3:
      return {contentWidth(0, 20) + l + s + contentWidth(1, 20) + r,
              std::max(contentHeight(0) + s + labels_[2]->height() + contentHeight(2),
                       contentHeight(1)) +
                  labels_[0]->height() + t + b};
    default:
      return size();
  }
}

// ---------------------------------------------------------------- menus

void TfrmAudioFileInfoTag::ShowFileProperties() {
  // Passing an error_code keeps is_regular_file from throwing on paths it cannot examine.
  std::error_code ec;
  if (shown_ == nullptr || !shown_->IsLocalPath() ||
      !std::filesystem::is_regular_file(shown_->FileName(), ec)) {
    commands_.Asker().ShowMessage(Tr("Pas un fichier ou fichier inexistant !"));
    return;
  }
  const QString file = QString::fromStdString(shown_->FileName());
  // The file manager's properties of the file (org.freedesktop.FileManager1,
  // which the common file managers serve); its folder when none answers.
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
  // ShowItemProperties takes a list of URIs and a startup id, which is left empty here.
  call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
  auto* watcher =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000), this);
  // The folder is worked out now, since shown_ may hold another song by the time the reply comes.
  const QUrl folder = QUrl::fromLocalFile(
      QString::fromStdString(std::filesystem::path(shown_->FileName()).parent_path().string()));
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, folder] {
    // An error reply or a timeout opens the folder instead; the watcher is freed in both cases.
    if (watcher->isError()) QDesktopServices::openUrl(folder);
    watcher->deleteLater();
  });
}

void TfrmAudioFileInfoTag::CopyValue(QTreeWidget& list) {
  QTreeWidgetItem* item = list.currentItem();
  // The current item counts only if it is also selected. The copy takes the whole value, not the
  // elided text.
  if (item == nullptr || !item->isSelected()) {
    commands_.Asker().ShowMessage(Tr("Selectionner une propriété !"));
    return;
  }
  QApplication::clipboard()->setText(item->text(1));
}

}  // namespace zova

namespace zova {

// A window dressed in one colour draws its title band; a skin's picture
// brings its own.
bool TfrmAudioFileInfoTag::ApplySkinBox(const TSkinBoxBase& box) {
  if (!TfrmProtoZovaFormAutoAdjust::ApplySkinBox(box)) return false;
  const auto* form = dynamic_cast<const TSkbZoDesktopForm*>(&box);
  // The band shows only for a desktop form filled with a single colour that does not draw its
  // border; any other box hides it.
  band_->setVisible(form != nullptr && form->MainFill.FillStyle == fillColor && !form->DrawBorder);
  return true;
}

}  // namespace zova
