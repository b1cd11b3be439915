/*
 * Builds the shared look of the debugging windows: a controls style sheet, a fixed-pitch console
 * font, and a conversion of skin colours to QColor. FollowWindowColor ties the pieces together. It
 * judges the window dark or light from its palette, recolours the marked labels and then installs
 * DebugControlsStyle for that choice. The result therefore holds only for the current palette, and
 * the function has to run again whenever the palette changes.
 */
#include "player/windows/DebugLook.h"

#include <QLabel>
#include <QWidget>

namespace zova {

// Only %INK% and %CAPTION% change with the window, because check and radio captions and group
// titles are drawn on the window's own background. Every other rule gives its control a background
// of its own, so its colours suit either window.
QString DebugControlsStyle(bool darkWindow) {
  QString style = QStringLiteral(
      "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a4253,"
      " stop:1 #2c3340); color: #dee4ef; border: 1px solid #07090d; border-radius: 4px;"
      " padding: 2px 8px; min-height: 18px; }"
      "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #485266,"
      " stop:1 #343c4c); color: #ffffff; }"
      "QPushButton:pressed { background: #1e232d; color: #bec7d6; }"
      "QPushButton:disabled { background: #232833; color: #5a6477; border-color: #15181e; }"
      "QLineEdit, QComboBox { background: #0a0d13; color: #dee4ef; border: 1px solid #4a5468;"
      " border-radius: 3px; padding: 1px 4px; selection-background-color: #1c8cb0; }"
      "QLineEdit:focus, QComboBox:focus { border-color: #46d2e6; }"
      "QLineEdit:disabled { color: #6b7589; background: #141820; }"
      "QComboBox QAbstractItemView { background: #0a0d13; color: #dee4ef;"
      " selection-background-color: #1c8cb0; border: 1px solid #4a5468; }"
      "QCheckBox, QRadioButton { color: %INK%; spacing: 5px; }"
      "QCheckBox::indicator, QRadioButton::indicator { width: 12px; height: 12px;"
      " background: #0a0d13; border: 1px solid #4a5468; }"
      "QRadioButton::indicator { border-radius: 6px; }"
      "QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: #46d2e6;"
      " border-color: #1c8cb0; }"
      "QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: #46d2e6; }"
      "QGroupBox { color: %CAPTION%; border: 1px solid #3a4253; border-radius: 5px;"
      " margin-top: 8px; padding-top: 4px; font-weight: bold; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
      "QTabWidget::pane { border: 1px solid #3a4253; border-radius: 4px; top: -1px; }"
      "QTabBar::tab { background: #232833; color: #8491aa; border: 1px solid #3a4253;"
      " border-bottom: none; padding: 3px 12px; margin-right: 2px;"
      " border-top-left-radius: 4px; border-top-right-radius: 4px; }"
      "QTabBar::tab:selected { background: #2f3644; color: #ffffff; }"
      "QTabBar::tab:hover { color: #dee4ef; }"
      "QProgressBar { background: #0a0d13; border: 1px solid #4a5468; border-radius: 2px; }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
      " stop:0 #1c8cb0, stop:1 #46d2e6); }"
      "QListWidget, QListView { background: #0a0d13; color: #dee4ef; border: 1px solid #4a5468;"
      " selection-background-color: #1c8cb0; selection-color: #ffffff; }"
      "QScrollBar:vertical { background: #12151c; width: 12px; margin: 0; }"
      "QScrollBar::handle:vertical { background: #46505f; min-height: 20px; border-radius: 4px;"
      " margin: 2px; }"
      "QScrollBar:horizontal { background: #12151c; height: 12px; margin: 0; }"
      "QScrollBar::handle:horizontal { background: #46505f; min-width: 20px; border-radius: 4px;"
      " margin: 2px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
      "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
  // Each marker occurs once in the sheet, so each replace swaps in exactly one colour.
  style.replace(QStringLiteral("%INK%"),
                darkWindow ? QStringLiteral("#dee4ef") : QStringLiteral("#1d2129"));
  style.replace(QStringLiteral("%CAPTION%"),
                darkWindow ? QStringLiteral("#8491aa") : QStringLiteral("#2c3341"));
  return style;
}

QFont ConsoleFont() {
  // If no Courier family is installed, the TypeWriter hint and fixed pitch let Qt pick another
  // fixed-pitch font. A pixel size keeps the 13 pixels independent of the screen's dots per inch.
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  return font;
}

// Red comes from the lowest byte, green from the next and blue from the third; the top byte is
// ignored. Example: 0x00336699 gives red 0x99, green 0x66, blue 0x33.
QColor ColorOfTColor(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

void FollowWindowColor(QWidget* window) {
  // A window colour whose lightness (0 to 255) is under 128 counts as dark; 128 and above counts
  // as light.
  const bool dark = window->palette().color(QPalette::Window).lightness() < 128;
  // Labels carrying neither property keep whatever style sheet they already had.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->property("zovaCaption").toBool())
      label->setStyleSheet(dark ? QStringLiteral("color: #8491aa;")
                                : QStringLiteral("color: #2c3341;"));
    else if (label->property("zovaValue").toBool())
      label->setStyleSheet(dark ? QStringLiteral("color: #dee4ef;")
                                : QStringLiteral("color: #1d2129;"));
  }
  // The window's sheet is set after the labels, and each label's own sheet still decides its text
  // colour, since a widget's own style sheet takes precedence over its parent's.
  window->setStyleSheet(DebugControlsStyle(dark));
}

}  // namespace zova
