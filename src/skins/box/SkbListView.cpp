/*
 * Skins item views: palette colours, grid lines, header visibility, frame shape and shadow, inner
 * padding and flat scroll bars, all set from the box's fields in ApplyTo. Reset, Assign, WriteKeys
 * and ReadKeys chain to the VCL base and then handle those six fields in the same order.
 */
#include "skins/box/SkbListView.h"

#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

#include "skins/box/BitmapCanvas.h"
#include "skins/box/SkinBoxReader.h"
#include "skins/box/SkinBoxWriter.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbListView, TSkinboxVCL)

namespace {

// Turns a skin colour into a #rrggbb string for use in style sheets.
QString CssColor(TColor color) {
  return QColor::fromRgb(ColorToPixel(color)).name();
}

// Scroll bars drawn flat: a plain track in the list's colour and a plain
// handle, without arrows or bevels.
void SetFlatScrollBars(QAbstractScrollArea* area, bool flat, TColor background, TColor text) {
  // Both bars are visited and a missing one is skipped. When not flat, any earlier sheet is
  // cleared, so switching back restores the style's own bars.
  for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    if (!bar) continue;
    if (!flat) {
      bar->setStyleSheet(QString());
      continue;
    }
    // Arrow buttons shrink to zero size and the page areas are cleared, leaving a track in %1 and
    // a handle in %2.
    bar->setStyleSheet(QStringLiteral("QScrollBar { background: %1; border: none; margin: 0; }"
                                      "QScrollBar:vertical { width: 12px; }"
                                      "QScrollBar:horizontal { height: 12px; }"
                                      "QScrollBar::handle { background: %2; border: none; "
                                      "min-width: 16px; min-height: 16px; }"
                                      "QScrollBar::add-line, QScrollBar::sub-line { border: none; "
                                      "background: none; width: 0; height: 0; }"
                                      "QScrollBar::add-page, QScrollBar::sub-page { background: "
                                      "none; }")
                           .arg(CssColor(background), CssColor(text)));
  }
}

}  // namespace

void TSkbListView::Reset() {
  TSkinboxVCL::Reset();
  ShowGrid = false;
  ShowHeader = false;
  FlatScrollBar = false;
  BorderStyle = bsSingle;
  BevelKind = bkNone;
  BorderWidth = 0;
}

void TSkbListView::Assign(const TMetaSkinBox& source) {
  TSkinboxVCL::Assign(source);
  auto* other = dynamic_cast<const TSkbListView*>(&source);
  // A source that is not a list view, or a copy from itself, keeps this box's own six fields.
  if (!other || other == this) return;
  ShowGrid = other->ShowGrid;
  ShowHeader = other->ShowHeader;
  FlatScrollBar = other->FlatScrollBar;
  BorderStyle = other->BorderStyle;
  BevelKind = other->BevelKind;
  BorderWidth = other->BorderWidth;
}

void TSkbListView::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  ApplyColorAndFont(control, QPalette::Base, QPalette::Text);
  // Recorded as a widget property whatever the view type; only tables and tree views below act on
  // it directly.
  control->setProperty("showGrid", ShowGrid);
  if (auto* table = qobject_cast<QTableView*>(control)) {
    table->setShowGrid(ShowGrid);
    // Only the horizontal header follows ShowHeader; the vertical row header is left as it is.
    table->horizontalHeader()->setVisible(ShowHeader);
  } else if (auto* tree = qobject_cast<QTreeView*>(control)) {
    tree->setHeaderHidden(!ShowHeader);
  }
  // Grid lines of tree views under and between the cells; the border width
  // as padding inside the frame (a frame's own margins hold its frame).
  QString sheet;
  // Tree views have no grid switch, so ShowGrid draws silver lines under and to the right of each
  // item instead.
  if (ShowGrid && qobject_cast<QTreeView*>(control))
    sheet += QStringLiteral(
                 "QTreeView::item { border-bottom: 1px solid %1; "
                 "border-right: 1px solid %1; }")
                 .arg(CssColor(clSilver));
  // Clamped to 0..1000. For example, -5 gives no padding and 5000 gives 1000px.
  const int margin = std::clamp(BorderWidth, 0, 1000);
  if (margin > 0 && qobject_cast<QAbstractScrollArea*>(control))
    sheet += QStringLiteral("QAbstractScrollArea { padding: %1px; }").arg(margin);
  // The whole sheet is replaced on each apply, so an empty string removes grid lines and padding
  // set by an earlier apply.
  control->setStyleSheet(sheet);
  if (auto* frame = qobject_cast<QFrame*>(control)) {
    // Any BorderStyle other than bsNone gives a styled panel.
    frame->setFrameShape(BorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    switch (BevelKind) {
      case bkTile:
        frame->setFrameShadow(QFrame::Sunken);
        break;
      case bkSoft:
        frame->setFrameShadow(QFrame::Raised);
        break;
      case bkFlat:
        frame->setFrameShadow(QFrame::Plain);
        break;
      // bkNone and unknown values leave the frame's current shadow as it is.
      default:
        break;
    }
  }
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
    SetFlatScrollBars(area, FlatScrollBar, BgColor, clGray);
}

void TSkbListView::WriteKeys(TSkinBoxWriter& writer) const {
  TSkinboxVCL::WriteKeys(writer);
  writer.Bool("ShowGrid", ShowGrid);
  writer.Bool("ShowHeader", ShowHeader);
  writer.Bool("FlatScrollBar", FlatScrollBar);
  writer.Int("BorderStyle", BorderStyle);
  writer.Int("BevelKind", BevelKind);
  writer.Int("BorderWidth", BorderWidth);
}

void TSkbListView::ReadKeys(const TSkinBoxReader& reader) {
  TSkinboxVCL::ReadKeys(reader);
  reader.Bool("ShowGrid", ShowGrid);
  reader.Bool("ShowHeader", ShowHeader);
  reader.Bool("FlatScrollBar", FlatScrollBar);
  reader.Int("BorderStyle", BorderStyle);
  reader.Int("BevelKind", BevelKind);
  reader.Int("BorderWidth", BorderWidth);
}

}  // namespace zova
