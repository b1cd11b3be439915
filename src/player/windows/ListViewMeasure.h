#pragma once

class QAbstractItemView;

namespace zova {

// Measures of a report list shared by the windows that size themselves to
// their lists (playlist, song information). Both work for QTableView and
// QTreeView over any model.

// The sum of the column widths, plus 16 when a vertical scroll bar is
// needed (the last row ends below the list's height); `empty` when the list
// has no columns.
int ListViewContentWidth(const QAbstractItemView& list, int empty);

// (rows + 1) times the height of the first row (the extra row stands for
// the header); `empty` when the list has no rows.
int ListViewContentHeight(const QAbstractItemView& list, int empty);

// The width of column `column` and the height of row 0 of either kind of
// view (0 when there is none).
int ListViewColumnWidth(const QAbstractItemView& list, int column);
int ListViewRowHeight(const QAbstractItemView& list);

}  // namespace zova
