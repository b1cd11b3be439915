/*
 * Measures report lists given only as QAbstractItemView by casting to QTreeView or QTableView,
 * since column widths and header access live on those classes. Content width and content height
 * are built from the column-width and row-height helpers. A view of any other kind measures 0 per
 * column; its row height comes from the visual rect or the size hint.
 */
#include "player/windows/ListViewMeasure.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace zova {

int ListViewColumnWidth(const QAbstractItemView& list, int column) {
  if (const auto* tree = qobject_cast<const QTreeView*>(&list)) return tree->columnWidth(column);
  if (const auto* table = qobject_cast<const QTableView*>(&list)) return table->columnWidth(column);
  return 0;
}

int ListViewRowHeight(const QAbstractItemView& list) {
  const QAbstractItemModel* model = list.model();
  // With no model or no rows there is no row 0 to measure, so the height is 0, and
  // ListViewContentHeight then returns `empty` before multiplying.
  if (model == nullptr || model->rowCount() == 0) return 0;
  if (const auto* table = qobject_cast<const QTableView*>(&list)) return table->rowHeight(0);
  // A tree has no per-row height, so row 0's visual rect is used. That rect is empty while the
  // view is not laid out or the row is scrolled away, hence the size-hint fallback.
  const int height = list.visualRect(model->index(0, 0)).height();
  return height > 0 ? height : list.sizeHintForRow(0);
}

int ListViewContentWidth(const QAbstractItemView& list, int empty) {
  const QAbstractItemModel* model = list.model();
  if (model == nullptr || model->columnCount() == 0) return empty;
  int sum = 0;
  for (int c = 0; c < model->columnCount(); ++c) sum += ListViewColumnWidth(list, c);
  const int rows = model->rowCount();
  if (rows > 0) {
    // The last row's bottom edge, in the list's coordinates.
    int header = 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(&list))
      header = tree->isHeaderHidden() ? 0 : tree->header()->height();
    else if (const auto* table = qobject_cast<const QTableView*>(&list))
      header = table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->height();
    // Example: a 20 px header and 10 rows of 18 px end at 200. In a list 150 px high that
    // overflows, so 16 is added for the scroll bar.
    const int bottom = header + rows * ListViewRowHeight(list);
    if (bottom > list.height()) sum += 16;
  }
  return sum;
}

int ListViewContentHeight(const QAbstractItemView& list, int empty) {
  const QAbstractItemModel* model = list.model();
  if (model == nullptr || model->rowCount() == 0) return empty;
  // Example: 5 rows of 18 px give (5 + 1) * 18 = 108.
  return (model->rowCount() + 1) * ListViewRowHeight(list);
}

}  // namespace zova
