#pragma once

#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "skins/desktop/DesktopInfo.h"

namespace zova {

// What the layout editor knows of the window of an entry.
struct TLayoutWindowState {
  bool Exists = false;     // the window was created
  std::string Caption;     // its caption (empty: the entry's name is shown)
  bool Prototype = false;  // a skinnable desktop window (movable and sizable below count)
  bool Movable = true;
  bool Sizable = true;
  QRect Bounds;  // its current place on screen (or in the hosting panel)
};

// The working state of the layout editor: a copy of a layout's entries, one
// row per entry (checked rows stay in the layout), the selected row, and
// the conversions between the pixels the fields show and the per-mille
// values the entries hold.
class TLayoutEditorModel {
 public:
  enum THorzAlign { haLeft = 0, haRight = 1 };  // "Gauche", "Droite"
  enum TVertAlign { vaTop = 0, vaBottom = 1 };  // "Haut", "Bas"

  using TWindowOf = std::function<TLayoutWindowState(const TFormDesktopInfo&)>;

  // With `nameFixed` false (a new layout), every visible entry takes set
  // position and set size.
  TLayoutEditorModel(const TDesktopInfo& layout, bool nameFixed, const QRect& area,
                     TWindowOf windowOf);

  // What the settings panel shows for the selected row.
  struct TView {
    bool PanelVisible = false;  // the selected row is checked
    bool Visible = false;       // "Afficher" (else "Masquer")
    bool PosEnabled = true;
    bool SetPos = false;
    std::string X, Y;
    THorzAlign HorzAlign = haLeft;
    TVertAlign VertAlign = vaTop;
    bool SizeEnabled = true;
    bool SetSize = false;
    std::string Width, Height;
  };

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The row's text: the window's caption when it exists and has one, else
  // the entry's name.
  std::string RowCaption(int row) const;
  bool RowChecked(int row) const { return rows_[row].Checked; }
  void SetRowChecked(int row, bool checked) { rows_[row].Checked = checked; }
  int SelectedRow() const { return selected_; }
  void SelectRow(int row) { selected_ = row; }
  TView View() const;

  const TFormDesktopInfo& Entry(int row) const { return rows_[row].Entry; }

  // Changes of the selected entry. Numbers typed in the fields are pixels;
  // text that is not a number counts as 0.
  void SetVisible(bool visible);
  void SetSetPos(bool on);
  void SetSetSize(bool on);
  void EditX(const std::string& text, THorzAlign align);
  void EditY(const std::string& text, TVertAlign align);
  void EditWidth(const std::string& text);
  void EditHeight(const std::string& text);
  // "actuelle": the window's current position as the fields show it for
  // the alignments (distance from the right or bottom edge with "Droite" or
  // "Bas"), or its current size; false when the window does not exist.
  bool CurrentPosition(THorzAlign horz, TVertAlign vert, int& x, int& y) const;
  bool CurrentSize(int& width, int& height) const;

  // The layout on confirmation: the checked rows' entries in row order, the
  // skin file ("NAME.skn" when `useSkin` and the name is not empty).
  TDesktopInfo Result(const std::string& name, bool useSkin, const std::string& skinName) const;

  // The name shown in the skin list (the layout's skin file without folder
  // and extension) and whether "Utiliser le skin" starts checked.
  std::string SkinName() const;
  bool UsesSkin() const { return !skinFile_.empty(); }

  static int NumberOf(const std::string& text);

 private:
  struct TRow {
    TFormDesktopInfo Entry;
    bool Checked = true;
  };
  TFormDesktopInfo* Selected();
  TLayoutWindowState Window(int row) const;

  std::vector<TRow> rows_;
  std::string skinFile_;
  QRect area_;
  TWindowOf windowOf_;
  int selected_ = -1;
};

}  // namespace zova
