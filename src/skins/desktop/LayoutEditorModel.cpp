/*
 * Keeps the layout editor's working copy of a layout and converts between the per-mille values
 * each entry stores and the pixel text the settings fields show. The constructor copies the
 * entries into checked rows. View reads the selected row into a TView, the Set and Edit methods
 * write back into the selected entry, and Result gathers the checked rows into a new layout.
 * Window facts such as the caption, prototype limits and current bounds are not stored: the
 * windowOf_ callback is asked each time, so they follow the live windows.
 */
#include "skins/desktop/LayoutEditorModel.h"

#include <charconv>
#include <filesystem>

#include "common/FunLib.h"
#include "skins/desktop/DesktopPlacement.h"

namespace zova {

using placement::PerMilleToPixels;
using placement::PixelsToPerMille;

TLayoutEditorModel::TLayoutEditorModel(const TDesktopInfo& layout, bool nameFixed,
                                       const QRect& area, TWindowOf windowOf)
    : skinFile_(layout.SkinFile), area_(area), windowOf_(std::move(windowOf)) {
  for (const TFormDesktopInfo& e : layout.Entries) {
    TRow row;
    row.Entry = e;
    // A new layout records where the visible windows are now, so those entries get both flags;
    // hidden entries, and every entry of a layout whose name is fixed, keep their stored flags.
    if (!nameFixed && e.Visible) {
      row.Entry.SetPos = true;
      row.Entry.SetSize = true;
    }
    rows_.push_back(std::move(row));
  }
  // An empty layout leaves selected_ at -1, which View, Selected and CurrentPosition treat as
  // nothing selected.
  if (!rows_.empty()) selected_ = 0;
}

TLayoutWindowState TLayoutEditorModel::Window(int row) const {
  // Without a callback every window counts as not existing, so captions fall back to entry names
  // and CurrentPosition and CurrentSize return false.
  return windowOf_ ? windowOf_(rows_[row].Entry) : TLayoutWindowState{};
}

std::string TLayoutEditorModel::RowCaption(int row) const {
  const TLayoutWindowState w = Window(row);
  return w.Exists && !w.Caption.empty() ? w.Caption : rows_[row].Entry.Name;
}

// Blanks are trimmed and one leading '+' is skipped. Anything from_chars cannot read whole gives
// 0: " +12 " is 12, "-5" is -5, and "12px", an empty field or a value outside int range are 0.
int TLayoutEditorModel::NumberOf(const std::string& text) {
  const std::string_view t = TrimBlanks(text);
  int value = 0;
  const char* first = t.data();
  if (!t.empty() && t.front() == '+') ++first;
  auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return 0;
  return value;
}

TLayoutEditorModel::TView TLayoutEditorModel::View() const {
  TView v;
  if (selected_ < 0 || selected_ >= RowCount()) return v;
  const TRow& row = rows_[selected_];
  v.PanelVisible = row.Checked;
  const TFormDesktopInfo& e = row.Entry;
  const TLayoutWindowState w = Window(selected_);
  v.Visible = e.Visible;
  // A window that cannot be moved shows a disabled, unticked position, and X and Y stay empty.
  if (w.Prototype && !w.Movable) {
    v.PosEnabled = false;
    v.SetPos = false;
  } else {
    v.SetPos = e.SetPos;
    // A negative Left counts from the right edge: Left -250 shows haRight and the pixels of 250
    // per mille. The far-edge marker is shown as 0.
    if (e.Left < 0) {
      v.HorzAlign = haRight;
      v.X = e.Left == placement::kAgainstFarEdge
                ? "0"
                : std::to_string(PerMilleToPixels(-int64_t{e.Left}, area_.width()));
    } else {
      v.X = std::to_string(PerMilleToPixels(e.Left, area_.width()));
    }
    if (e.Top < 0) {
      v.VertAlign = vaBottom;
      v.Y = e.Top == placement::kAgainstFarEdge
                ? "0"
                : std::to_string(PerMilleToPixels(-int64_t{e.Top}, area_.height()));
    } else {
      v.Y = std::to_string(PerMilleToPixels(e.Top, area_.height()));
    }
  }
  // A window of fixed size leaves SetSize false and the size fields empty in the same way.
  if (w.Prototype && !w.Sizable) {
    v.SizeEnabled = false;
  } else {
    v.SetSize = e.SetSize;
    v.Width = std::to_string(PerMilleToPixels(e.Width, area_.width()));
    v.Height = std::to_string(PerMilleToPixels(e.Height, area_.height()));
  }
  return v;
}

TFormDesktopInfo* TLayoutEditorModel::Selected() {
  if (selected_ < 0 || selected_ >= RowCount()) return nullptr;
  return &rows_[selected_].Entry;
}

void TLayoutEditorModel::SetVisible(bool visible) {
  if (auto* e = Selected()) e->Visible = visible;
}
void TLayoutEditorModel::SetSetPos(bool on) {
  if (auto* e = Selected()) e->SetPos = on;
}
void TLayoutEditorModel::SetSetSize(bool on) {
  if (auto* e = Selected()) e->SetSize = on;
}

void TLayoutEditorModel::EditX(const std::string& text, THorzAlign align) {
  auto* e = Selected();
  if (!e) return;
  const int p = PixelsToPerMille(NumberOf(text), area_.width());
  // 0 cannot be stored negated, so a right-aligned 0 takes the far-edge marker. View turns the
  // marker back into 0 with haRight, whereas a plain 0 would read back as left-aligned.
  if (align == haLeft)
    e->Left = p;
  else
    e->Left = p == 0 ? placement::kAgainstFarEdge : -p;
}

void TLayoutEditorModel::EditY(const std::string& text, TVertAlign align) {
  auto* e = Selected();
  if (!e) return;
  const int p = PixelsToPerMille(NumberOf(text), area_.height());
  // Same rule as EditX, with vaBottom in place of haRight.
  if (align == vaTop)
    e->Top = p;
  else
    e->Top = p == 0 ? placement::kAgainstFarEdge : -p;
}

void TLayoutEditorModel::EditWidth(const std::string& text) {
  if (auto* e = Selected())
    e->Width = static_cast<int16_t>(PixelsToPerMille(NumberOf(text), area_.width()));
}

void TLayoutEditorModel::EditHeight(const std::string& text) {
  if (auto* e = Selected())
    e->Height = static_cast<int16_t>(PixelsToPerMille(NumberOf(text), area_.height()));
}

bool TLayoutEditorModel::CurrentPosition(THorzAlign horz, TVertAlign vert, int& x, int& y) const {
  if (selected_ < 0 || selected_ >= RowCount()) return false;
  const TLayoutWindowState w = Window(selected_);
  if (!w.Exists) return false;
  const QRect& b = w.Bounds;
  // With haRight, x is the gap between the window's right side and the area's right side. For an
  // area at x 0 and 1000 wide, a window at x 700 and 200 wide gives 100.
  x = horz == haLeft ? b.x() - area_.x() : area_.x() + area_.width() - b.x() - b.width();
  y = vert == vaTop ? b.y() - area_.y() : area_.y() + area_.height() - b.y() - b.height();
  return true;
}

bool TLayoutEditorModel::CurrentSize(int& width, int& height) const {
  if (selected_ < 0 || selected_ >= RowCount()) return false;
  const TLayoutWindowState w = Window(selected_);
  if (!w.Exists) return false;
  width = w.Bounds.width();
  height = w.Bounds.height();
  return true;
}

TDesktopInfo TLayoutEditorModel::Result(const std::string& name, bool useSkin,
                                        const std::string& skinName) const {
  TDesktopInfo out;
  out.Name = name;
  // A skin name "Blue" becomes "Blue.skn". Without useSkin, or with an empty name, the layout
  // keeps no skin file.
  if (useSkin && !skinName.empty()) out.SkinFile = skinName + ".skn";
  for (const TRow& row : rows_)
    if (row.Checked) out.Entries.push_back(row.Entry);
  return out;
}

std::string TLayoutEditorModel::SkinName() const {
  // Layouts written on other systems may hold "\" separators.
  std::string file = skinFile_;
  for (char& c : file)
    if (c == '\\') c = '/';
  // "Skins\Blue.skn" becomes "Skins/Blue.skn", whose stem is "Blue".
  return std::filesystem::path(file).stem().string();
}

}  // namespace zova
