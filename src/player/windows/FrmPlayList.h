#pragma once

#include <QTableView>
#include <cstdint>
#include <string>
#include <vector>

#include "skins/form/ProtoZovaForm.h"

class QLabel;
class QMenu;

namespace zova {
class TTitleBand;
}

namespace zova {

class TAudioFileList;
class TPlayerCommands;
class TPlaylistModel;
class TQProgressBar;
class TZoButton;

// The list view of the playlist window ("lsvSongList"): a report list over
// TPlaylistModel; rows dragged inside it are moved.
class TSongListView : public QTableView {
  Q_OBJECT

 public:
  explicit TSongListView(QWidget* parent = nullptr);
  ~TSongListView() override;

 signals:
  // Selected rows dropped on `row`.
  void MoveRequested(int row);
  // Names dropped from outside.
  void NamesDropped(const QMimeData* data);
  // The list took a new size (the window's layout moves it after the
  // window's own resize, and a hidden window's only when it is shown).
  void Resized();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The playlist window ("frmPlayList"): the buttons that add, save and
// clear, the count of songs, the list of entries and the position bar. The
// rows follow the command layer's notifications; changes go through the
// command layer or the playlist.
class TfrmPlayList : public TfrmProtoZovaForm {
  Q_OBJECT

 public:
  // Blinking period of the playing row, in the command layer's clock.
  static constexpr int64_t kBlinkInterval = 220;

  explicit TfrmPlayList(TPlayerCommands& commands, QWidget* parent = nullptr);
  ~TfrmPlayList() override;

  TSongListView* List() const { return list_; }
  TPlaylistModel* Model() const { return model_; }
  QLabel* CountLabel() const { return count_; }
  TQProgressBar* PositionBar() const { return bar_; }

  // The selected rows, ascending.
  std::vector<int> SelectedRows() const;
  void SelectRows(const std::vector<int>& rows);
  // Moves the selected rows to `target` (nothing out of range or without a
  // selection); entries are never lost or duplicated.
  void MoveSelection(int target);
  void RemoveSelection();
  // "Déplacer": asks for the new position (from 1) of the selected rows.
  void MoveDialog();
  // The playlist sorted by a column kind; only this window's rows follow.
  void SortBy(int kind);
  // Fits the columns to their texts and (with `share`) shares the room
  // left in the list's width among them.
  void FitColumns(bool share = true);
  // "Changer l'intitulé": asks for the first selected entry's label.
  void LabelDialog();
  // "Supprimer tous les intitulés" / "Copier les titres sur les
  // intitulés" (a title without its final "*"; a label keeps its "+").
  void ClearAllLabels();
  void CopyTitlesToLabels();
  // The list of titles ("001) Title - Album - Artist"), numbered to the
  // width of the count.
  static std::string TitleList(const TAudioFileList& list);
  void ShowTitleList();
  // "Copier l'URL": the first selected entry's address to the clipboard.
  void CopySelectedUrl();
  // "Ouvrir le dossier": the first selected entry's folder in the file
  // manager (the player's data folder for entries that are not files).
  void OpenSelectedFolder();
  // The folder OpenSelectedFolder shows (empty without a selection).
  std::string SelectedFolder() const;
  // "Ajuster la fenetre": the size the rows need, at least the player
  // window's width.
  void AutoSizeWindow();
  // Scrolls so that a newly selected row stays in view the list's way: at
  // or past the last fully visible place it becomes the first visible row,
  // above the view the last one.
  void ScrollToSelected(int row);

  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnSelectingSong() override;
  void OnSelectSong() override;
  void OnSelectSongFailed() override;
  void OnStopSong() override;
  void OnSongTitleChange() override;
  void OnTimerTick() override;
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers) override;
  void OnRetranslate() override;
  bool ApplySkinBox(const TSkinBoxBase& box) override;
  void RedrawSkin() override;
  void AutosizeButtonClick() override;

 protected:
  void BeforeSystemButtons() override;
  void MenuButtonClick() override;
  void changeEvent(QEvent* event) override;
  void OnInitWithNoSkin() override;

 private:
  void BuildMenu();
  void BuildRowMenu();
  void ApplyOwnLook();
  // Texts drawn on the window itself take a colour that reads on it.
  void FollowWindowColor();
  void ShowCount();
  void MarkCurrent();
  void PlayRow(int row);
  void UpdateBar();

  TPlayerCommands& commands_;
  TPlaylistModel* model_ = nullptr;
  TSongListView* list_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* title_ = nullptr;
  TTitleBand* band_ = nullptr;
  TQProgressBar* bar_ = nullptr;
  std::vector<TZoButton*> buttons_;
  QMenu* menu_ = nullptr;
  QMenu* rowMenu_ = nullptr;
  bool playRequested_ = false;
  bool movingRows_ = false;
  bool sizingSelf_ = false;
  int64_t lastBlink_ = 0;
};

}  // namespace zova
