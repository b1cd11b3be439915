#pragma once

#include <QPalette>
#include <QString>
#include <initializer_list>

class QLabel;
class QWidget;

namespace zova {

// The look the player's sizable windows bring themselves (a skin's boxes
// replace it): the graphite of the default skin, dark report lists with the
// cyan accent for the selection, and the caption drawn in the title band.

// The style sheet of a report list (QTableView or QTreeView).
QString GraphiteListStyle();

// The style sheet of the player's own dialogs (station choice, text
// viewer): the graphite body, light texts, quiet buttons with a hover look.
QString GraphiteDialogStyle();

// The colours of the player's menus (the tray menu, the windows' menus and
// the context menus): the graphite body, light texts, the cyan accent under
// the pointer, quiet disabled items. A palette rather than a style sheet, so
// it can be the application's palette for every QMenu without making the
// other widgets paint through the style sheet engine.
QPalette GraphiteMenuPalette();

// The caption in the title band, right of the menu button: upper case,
// small, spaced. The caller sets its text.
QLabel* MakeWindowTitle(QWidget* window);

// Texts drawn on the window itself take a colour that reads on the window's
// colour: `title` the quiet one, `texts` the bright one.
void FollowWindowColorOf(const QWidget& window, QLabel* title,
                         std::initializer_list<QLabel*> texts);

}  // namespace zova
