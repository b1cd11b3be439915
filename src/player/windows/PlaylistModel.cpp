/*
 * Shows a TAudioFileList as a flat five-column Qt table and asks the list for a cell's text only
 * when the view asks for that cell. The model keeps its own row count and one picture per row, so
 * the view's row count changes only inside the reset or insert brackets. Reset rebuilds both from
 * the list and marks invalid or unplayable entries as errors. Appended adds trailing rows.
 * SetImage and ClearImages change pictures and notify the view through RowChanged. The three icons
 * are drawn once and shared by every row.
 */
#include "player/windows/PlaylistModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "media/AudioFile.h"
#include "media/AudioFileList.h"

namespace zova {

// Maps each view column to a playlist column kind; data() indexes it with index.column(), so it
// must stay the same length as kHeaders and the 5 in columnCount.
const int TPlaylistModel::kKinds[5] = {TAudioFileList::kColNumber, TAudioFileList::kColTitle,
                                       TAudioFileList::kColAlbum, TAudioFileList::kColArtist,
                                       TAudioFileList::kColDuration};

namespace {

const char* const kHeaders[5] = {"#", "Title", "Album", "Artist", "Length"};

// The icon is 12x12 logical pixels drawn at ratio 2 (24x24 real pixels), so it stays sharp on
// high-density screens; any other image value gives a fully transparent pixmap.
QPixmap DrawImage(int image) {
  const qreal ratio = 2.0;
  QPixmap pixmap(QSize(12, 12) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  if (image == TPlaylistModel::imCurrent) {  // a play triangle
    QPainterPath path;
    path.moveTo(2.5, 1.5);
    path.lineTo(10.5, 6);
    path.lineTo(2.5, 10.5);
    path.closeSubpath();
    p.setBrush(QColor(70, 210, 230));
    p.drawPath(path);
  } else if (image == TPlaylistModel::imSelecting) {  // three dots
    p.setBrush(QColor(240, 190, 80));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(2.5 + i * 3.5, 6), 1.4, 1.4);
  } else if (image == TPlaylistModel::imError) {  // a red cross
    p.setPen(QPen(QColor(230, 80, 80), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
    p.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
  }
  return pixmap;
}

}  // namespace

TPlaylistModel::TPlaylistModel(TAudioFileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), rows_(list.Count()) {
  // Every row starts with no picture; error marks only appear once Reset checks the entries.
  images_.assign(static_cast<size_t>(rows_), static_cast<signed char>(imNone));
}

TPlaylistModel::~TPlaylistModel() = default;

int TPlaylistModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, and any child index has none.
  return parent.isValid() ? 0 : rows_;
}

int TPlaylistModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 5;
}

QVariant TPlaylistModel::data(const QModelIndex& index, int role) const {
  // Checks rows_ rather than the list's count, so rows the model has not yet announced are never
  // answered.
  if (!index.isValid() || index.row() >= rows_) return {};
  const int row = index.row(), column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(list_.ColumnText(row, kKinds[column]));
    case Qt::DecorationRole:
      if (column != 0) return {};
      // Only the "#" column carries the row picture.
      if (const int image = Image(row); image != imNone) return ImageIcon(image);
      return {};
    case Qt::TextAlignmentRole:
      if (column == 4) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      // The current index is read from the list on every paint; the view only redraws these rows
      // after a dataChanged, for example through RowChanged on the old and the new current row.
      if (row == list_.CurrentIndex()) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

QVariant TPlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= 5) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(kHeaders[section]);
  if (role == Qt::TextAlignmentRole && section == 4)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TPlaylistModel::flags(const QModelIndex& index) const {
  // The root index accepts drops, so rows can be dropped onto the table; rows themselves can be
  // dragged but are not drop targets.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void TPlaylistModel::Reset() {
  beginResetModel();
  rows_ = list_.Count();
  // The new vector is built in full before it replaces the old one, inside the reset bracket.
  std::vector<signed char> images(static_cast<size_t>(rows_), static_cast<signed char>(imNone));
  for (int row = 0; row < rows_; ++row) {
    const TAudioFile* entry = list_.Get(row);
    // A missing entry keeps no picture rather than an error mark.
    if (entry && (!entry->IsValid() || !entry->Playable()))
      images[static_cast<size_t>(row)] = imError;
  }
  images_ = std::move(images);
  endResetModel();
}

void TPlaylistModel::Appended(int first) {
  const int count = list_.Count();
  // Falls back to a full Reset when first is negative or past the known rows, or when the list did
  // not grow, since beginInsertRows needs last >= first. For example, rows_ 10 and count 13 insert
  // rows 10..12; the insert always starts at rows_, whatever first is.
  if (first < 0 || first > rows_ || count <= rows_) {
    Reset();
    return;
  }
  beginInsertRows({}, rows_, count - 1);
  rows_ = count;
  // Appended rows get no picture; unlike Reset, they are not checked for errors.
  images_.resize(static_cast<size_t>(rows_), static_cast<signed char>(imNone));
  endInsertRows();
}

void TPlaylistModel::TextsChanged() {
  // Covers all five columns; an empty list sends nothing.
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, 4));
}

int TPlaylistModel::Image(int row) const {
  // A row out of range reads as no picture.
  if (row < 0 || row >= static_cast<int>(images_.size())) return imNone;
  return images_[static_cast<size_t>(row)];
}

void TPlaylistModel::SetImage(int row, int image) {
  if (row < 0 || row >= static_cast<int>(images_.size())) return;
  // An unchanged picture sends no signal and so causes no repaint.
  if (images_[static_cast<size_t>(row)] == image) return;
  images_[static_cast<size_t>(row)] = static_cast<signed char>(image);
  RowChanged(row);
}

void TPlaylistModel::ClearImages() {
  for (size_t row = 0; row < images_.size(); ++row) {
    // Error marks survive; only the current and selecting marks are cleared, each with its own row
    // notification.
    if (images_[row] != imNone && images_[row] != imError) {
      images_[row] = imNone;
      RowChanged(static_cast<int>(row));
    }
  }
}

void TPlaylistModel::RowChanged(int row) {
  // Bounded by rows_, which Reset and Appended keep equal to images_.size().
  if (row < 0 || row >= rows_) return;
  emit dataChanged(index(row, 0), index(row, 4));
}

QIcon TPlaylistModel::ImageIcon(int image) {
  // Built on the first call, after the GUI application exists, as QPixmap requires; the slots
  // follow the order imCurrent, imSelecting, imError.
  static const QIcon icons[3] = {QIcon(DrawImage(imCurrent)), QIcon(DrawImage(imSelecting)),
                                 QIcon(DrawImage(imError))};
  if (image == imCurrent) return icons[0];
  if (image == imSelecting) return icons[1];
  if (image == imError) return icons[2];
  return {};
}

}  // namespace zova
