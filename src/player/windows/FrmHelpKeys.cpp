/*
 * Shows the player's keyboard shortcuts in a read-only, two-column table inside an always-on-top
 * tool window. The table is built from the static kRows table, where a row with an empty key is
 * drawn as a bold, coloured section title. Retranslate rebuilds the title, the headers and every
 * cell. The window is sized to show every row and is centred on the primary screen each time it is
 * shown. Key presses go first to the desktop's dispatcher, so the shortcuts listed still work
 * while this window has focus.
 */
#include "player/windows/FrmHelpKeys.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "common/Translate.h"
#include "skins/desktop/ZoDesktop.h"

namespace zova {

// Each row pairs a function text, passed through Tr when shown, with a key text shown
// untranslated; an empty key marks a section title.
const TfrmHelpKeys::TRow TfrmHelpKeys::kRows[] = {
    {"       ---[Toutes les fenêtres]---", ""},
    {"Liste des touches (cette fenetre)", "F1"},
    {"Jouer ou arréter le morceau en cours", "Espace"},
    {"Morceau suivant", "Fleche droite"},
    {"Morceau précédant", "Fleche gauche"},
    {"Ajouter des fichiers dans la playlist", "Control+O"},
    {"Afficher le panneau de confguration", "Control+C"},
    {"Afficher la fenetre du player", "Control+P"},
    {"Afficher la fenetre de la playlist", "Control+L"},
    {"Afficher la fenetre d'info", "Control+I"},
    {"Afficher le bureau", "Control+D"},
    {"Editer le Skin actif", "Control+E"},
    {"Afficher la fenetre de volume Windows", "Control+V"},
    {"Masquer toutes les fenetres", "H ou Alt+0 (pavé num)"},
    {"Activer la disposition N", "Alt+N (pavé num)"},
    {"Quitter le player", "Control+X"},
    {"Monter le volume", "+"},
    {"Baisser le volume", "-"},
    {"Volume max", "PageUp"},
    {"Volume min", "PageDown"},
    {"Volume moyen", "*"},
    {"Panning vers la gauche", "Control+ -"},
    {"Panning vers la droite", "Control+ +"},
    {"Panning à gauche", "Control+PageUp"},
    {"Panning à droite", "Control+PageDown"},
    {"Panning au centre", "Control+*"},
    {"       ---[Fenêtre Playlist]---", ""},
    {"Déplacer le morceau sélectionné en bas", "Insert"},
    {"Déplacer le morceau sélectionné en haut", "Backspace"},
    {"Charger le morceau sélectionné dans la liste", "Entrée"},
    {"Changer l'intitulé du morceau sélectionné", "F2"},
};
// The count comes from the array itself, so an added row enlarges the table and the window height
// with no other change.
const int TfrmHelpKeys::kRowCount = static_cast<int>(std::size(kRows));

TfrmHelpKeys::TfrmHelpKeys(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmKeyHelp"));
  // Colour 2955008 (red in the lowest byte): a deep blue.
  setStyleSheet(QStringLiteral(
      "QWidget#frmKeyHelp { background: #001745; }"
      "QTableWidget { background: #001745; color: #dee4ef; border: none;"
      " gridline-color: #0c2a66; selection-background-color: #1c8cb0; }"
      "QHeaderView::section { background: #0c2a66; color: #c8d0e0; border: none;"
      " padding: 3px 6px; font-weight: bold; }"
      "QScrollBar:vertical { background: #001745; width: 12px; margin: 0; }"
      "QScrollBar::handle:vertical { background: #2a4a8a; min-height: 20px; border-radius: 4px;"
      " margin: 2px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"));
  table_ = new QTableWidget(kRowCount, 2, this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The fixed row height, the font's line height plus 5 pixels, is what the window height below is
  // computed from.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 5);
  table_->setShowGrid(false);
  // The function column takes the spare width and the key column fits its longest text.
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(table_);
  Retranslate();
  // Every row at once where the screen allows.
  const int rows = kRowCount * table_->verticalHeader()->defaultSectionSize();
  // The height is the 31 rows times the row height, plus the header height, plus 16, of which 12
  // are the layout's top and bottom margins. With a 15-pixel font line, rows are 20 pixels, giving
  // 620 plus the header plus 16.
  resize(480, rows + table_->horizontalHeader()->sizeHint().height() + 16);
}

TfrmHelpKeys::~TfrmHelpKeys() = default;

void TfrmHelpKeys::Retranslate() {
  setWindowTitle(QString::fromUtf8(Tr("Liste des touches du clavier")));
  table_->setHorizontalHeaderLabels(
      {QString::fromUtf8(Tr("Fonction")), QString::fromUtf8(Tr("Touche"))});
  // setItem deletes any item already at that cell, so calling this again after a language change
  // replaces the cells rather than piling them up.
  for (int i = 0; i < kRowCount; ++i) {
    auto* function = new QTableWidgetItem(QString::fromUtf8(Tr(kRows[i].function)));
    auto* key = new QTableWidgetItem(QString::fromUtf8(kRows[i].key));
    if (!*kRows[i].key) {  // a section title
      QFont bold = function->font();
      bold.setBold(true);
      function->setFont(bold);
      function->setForeground(QColor(70, 210, 230));
    }
    table_->setItem(i, 0, function);
    table_->setItem(i, 1, key);
  }
}

void TfrmHelpKeys::keyPressEvent(QKeyEvent* event) {
  // A key the desktop handles stops here; otherwise, or when no desktop exists, the default
  // QWidget handling runs.
  if (TZoDesktop::Exists() && TZoDesktop::Instance().DispatchKey(event->key(), event->modifiers()))
    return;
  QWidget::keyPressEvent(event);
}

void TfrmHelpKeys::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centred on the desktop.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

}  // namespace zova
