#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

namespace zova {

class TAudioFileList;

// The playlist as the rows of the playlist window: "#", title, album,
// artist and length. Texts are asked of the playlist only for the rows the
// view paints, so a list of 100,000 entries costs no more to show than a
// list of ten. Row pictures: 1 the current entry (loaded, playable), 3 the
// current entry while it is being selected, 5 an entry in error; the
// current row's picture blinks through "none" while a song plays.
class TPlaylistModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TImage { imNone = -1, imCurrent = 1, imSelecting = 3, imError = 5 };
  // The playlist's column kinds of the five columns.
  static const int kKinds[5];

  explicit TPlaylistModel(TAudioFileList& list, QObject* parent = nullptr);
  ~TPlaylistModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The rows follow the playlist again (counts, texts, pictures).
  void Reset();
  // Rows [first, Count) were appended to the playlist.
  void Appended(int first);
  // Texts of every row changed (numbers after a move or deletion).
  void TextsChanged();

  // Row pictures: one marked row (the current one) and rows in error.
  int Image(int row) const;
  void SetImage(int row, int image);
  // Every row whose picture is not "error" loses it.
  void ClearImages();

  static QIcon ImageIcon(int image);
  // The texts of one row changed (the current entry's title on air).
  void RowChanged(int row);

 private:
  TAudioFileList& list_;
  int rows_ = 0;
  // Pictures per row, kept only for rows that have one.
  std::vector<signed char> images_;
};

}  // namespace zova
