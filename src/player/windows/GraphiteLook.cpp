/*
 * Hands out the shared graphite look as ready-made values: two style sheets (report lists and
 * dialogs), a menu palette, a title label factory, and a helper that recolours labels according to
 * how light the window is. Each call builds a fresh value and nothing is stored, so callers apply
 * the result themselves with setStyleSheet or setPalette. The title label's text and colour are
 * left to the caller; FollowWindowColorOf supplies the colour.
 */
#include "player/windows/GraphiteLook.h"

#include <QLabel>
#include <QWidget>

namespace zova {

// The list sheet also styles both scroll bars: arrow buttons are sized to zero so only track and
// handle show. Header sections share the header's own background and have no border except a thin
// right divider.
QString GraphiteListStyle() {
  return QStringLiteral(
      "QTableView, QTreeView { background: #0a0d13; alternate-background-color: #10141c;"
      " color: #dee4ef; border: 1px solid #4a5468; gridline-color: transparent;"
      " selection-background-color: #1c8cb0; selection-color: #ffffff; outline: 0; }"
      "QTreeView::item { padding: 0 2px; }"
      "QTreeView::item:selected { background: #1c8cb0; color: #ffffff; }"
      "QHeaderView { background: #2c3341; border: none; }"
      "QHeaderView::section { background: #2c3341; color: #8491aa; border: none;"
      " border-right: 1px solid #1d2129; padding: 2px 4px; }"
      "QTableCornerButton::section { background: #2c3341; border: none; }"
      "QScrollBar:vertical { background: #12151c; width: 12px; margin: 0; }"
      "QScrollBar::handle:vertical { background: #46505f; min-height: 20px; border-radius: 4px;"
      " margin: 2px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
      "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
      "QScrollBar:horizontal { background: #12151c; height: 12px; margin: 0; }"
      "QScrollBar::handle:horizontal { background: #46505f; min-width: 20px; border-radius: 4px;"
      " margin: 2px; }");
}

// The dialog sheet repeats only the vertical scroll-bar rules. The QPushButton:default rule gives
// whichever button is the dialog's default an accent border, such as the text viewer's close
// button.
QString GraphiteDialogStyle() {
  return QStringLiteral(
      "QDialog { background: #1d212b; color: #dee4ef; }"
      "QLabel, QRadioButton { color: #dee4ef; }"
      "QPlainTextEdit, QComboBox, QLineEdit { background: #0a0d13; color: #dee4ef;"
      " border: 1px solid #4a5468; border-radius: 3px; padding: 2px 4px;"
      " selection-background-color: #1c8cb0; selection-color: #ffffff; }"
      "QComboBox QAbstractItemView { background: #0a0d13; color: #dee4ef;"
      " selection-background-color: #1c8cb0; border: 1px solid #4a5468; }"
      "QComboBox::drop-down { border: none; width: 16px; }"
      "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3e4759,"
      " stop:1 #272d39); color: #dee4ef; border: 1px solid #07090d; border-radius: 4px;"
      " padding: 4px 14px; min-width: 56px; }"
      "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4e596e,"
      " stop:1 #303746); color: #ffffff; }"
      "QPushButton:pressed { background: #161a21; color: #bec7d6; }"
      "QPushButton:default { border: 1px solid #1c8cb0; }"
      "QScrollBar:vertical { background: #12151c; width: 12px; margin: 0; }"
      "QScrollBar::handle:vertical { background: #46505f; min-height: 20px; border-radius: 4px;"
      " margin: 2px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
      "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

QPalette GraphiteMenuPalette() {
  const QColor body(0x1d, 0x21, 0x2b), text(0xde, 0xe4, 0xef), quiet(0x5d, 0x66, 0x78);
  const QColor accent(0x1c, 0x8c, 0xb0), frame(0x4a, 0x54, 0x68), line(0x36, 0x3e, 0x4e);
  QPalette palette;
  // The same colours go into all three groups, so a menu looks the same whether or not its window
  // is active. Only the Disabled group switches the texts to the quiet colour and Light to the
  // body colour.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
      palette.setColor(group, role, body);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, disabled ? quiet : text);
    // Highlight is set in the Disabled group too, so a disabled item under the pointer still gets
    // the accent band.
    palette.setColor(group, QPalette::Highlight, accent);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
    // Disabled texts are drawn flat (no light copy under them).
    palette.setColor(group, QPalette::Light, disabled ? body : frame);
    palette.setColor(group, QPalette::Midlight, line);
    palette.setColor(group, QPalette::Mid, line);
    palette.setColor(group, QPalette::Dark, frame);
    palette.setColor(group, QPalette::Shadow, QColor(0x07, 0x09, 0x0d));
  }
  return palette;
}

QLabel* MakeWindowTitle(QWidget* window) {
  auto* title = new QLabel(window);
  title->setObjectName(QStringLiteral("_lblTitle"));
  // Fixed geometry: 28 px from the left, 3 px down, 220 by 20 px. Captions longer than that are
  // clipped at the label's right edge.
  title->setGeometry(28, 3, 220, 20);
  // The label lets mouse events through, so presses in the title band reach the window under it
  // instead of stopping at the caption.
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font = title->font();
  font.setPixelSize(11);
  font.setBold(true);
  // AbsoluteSpacing adds 1.5 pixels between letters whatever the font size.
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  title->setFont(font);
  return title;
}

void FollowWindowColorOf(const QWidget& window, QLabel* title,
                         std::initializer_list<QLabel*> texts) {
  // Lightness is on a 0..255 scale, and anything below 128 counts as dark. For example, the menu
  // palette's body colour (0x1d, 0x21, 0x2b) has lightness (43 + 29) / 2 = 36, so it picks the
  // light label colours.
  const bool dark = window.palette().color(QPalette::Window).lightness() < 128;
  if (title != nullptr)
    title->setStyleSheet(dark ? QStringLiteral("color: #8491aa;")
                              : QStringLiteral("color: #2c3341;"));
  // Null entries are skipped like a null title, so callers can pass labels that may not exist.
  for (QLabel* text : texts)
    if (text != nullptr)
      text->setStyleSheet(dark ? QStringLiteral("color: #dee4ef;")
                               : QStringLiteral("color: #1d2129;"));
}

}  // namespace zova
