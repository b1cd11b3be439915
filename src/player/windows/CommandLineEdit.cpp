/*
 * A single-line command entry that shows a completion list under the text and walks a command
 * history. Each user edit goes through Typed, which refreshes the completion targets, feeds the
 * text to completion_, and shows or hides the popup. Edits made by the code set completing_ so
 * they do not run completion again. Tab, Shift+Tab, the arrow keys and Ctrl+Space pick candidates
 * through completion_, Ctrl+Up and Ctrl+Down walk history_, and Return emits ExecuteRequested. The
 * popup is a child of the top-level window, created on first use and placed under the line.
 */
#include "player/windows/CommandLineEdit.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include "player/windows/DebugLook.h"

namespace zova {

namespace {

constexpr int kVisibleRows = 8;

}  // namespace

TCommandLineEdit::TCommandLineEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("EdLigneCmd"));
  setFont(ConsoleFont());
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Text set by SetCompletedText is skipped here, so picking a candidate does not recompute the
    // candidates.
    if (!completing_) Typed(text);
  });
}

TCommandLineEdit::~TCommandLineEdit() = default;

bool TCommandLineEdit::PopupVisible() const {
  return popup_ != nullptr && popup_->isVisible();
}

void TCommandLineEdit::Typed(const QString& text) {
  // Every text change, including one made by WalkHistory, resets the history position; WalkHistory
  // restores it after its setText.
  historyIndex_ = -1;
  // The paths first, so that the proposals for a target are the tree's of
  // now.
  if (targetSource_) completion_.SetTargets(targetSource_());
  completion_.SetInput(text.toStdString());
  // The popup shows only while the line itself is visible and there is at least one candidate.
  if (completion_.Completable() && !completion_.Candidates().empty() && isVisible())
    ShowPopup();
  else
    HidePopup();
}

void TCommandLineEdit::SetCompletedText(const std::string& text) {
  completing_ = true;
  setText(QString::fromStdString(text));
  // end(false) moves the cursor after the last character without selecting anything.
  end(false);
  completing_ = false;
  SelectInPopup();
}

void TCommandLineEdit::ShowPopup() {
  QWidget* window = this->window();
  if (popup_ == nullptr) {
    popup_ = new QListWidget(window);
    popup_->setObjectName(QStringLiteral("_lstCompletion"));
    popup_->setFont(ConsoleFont());
    popup_->setFocusPolicy(Qt::NoFocus);
    popup_->setUniformItemSizes(true);
    popup_->setStyleSheet(QStringLiteral(
        "QListWidget { background: #10141c; color: #dee4ef; border: 1px solid #46d2e6;"
        " outline: none; }"
        "QListWidget::item { padding: 1px 4px; }"
        "QListWidget::item:selected { background: #1c8cb0; color: #ffffff; }"
        "QListWidget::item:hover { background: #2c3341; }"));
    connect(popup_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      // An item holds only the candidate, so the prefix before the field being completed is joined
      // back on.
      SetCompletedText(completion_.Prefix() + item->text().toStdString());
      HidePopup();
      setFocus();
    });
  }
  popup_->clear();
  for (const std::string& candidate : completion_.Candidates())
    popup_->addItem(QString::fromStdString(candidate));
  // Rows use the first item's size hint, or 18 pixels when it reports none. At most kVisibleRows
  // rows show: 20 candidates give 8 rows of 18 pixels plus 4, which is 148 pixels.
  const int rowHeight = popup_->sizeHintForRow(0) > 0 ? popup_->sizeHintForRow(0) : 18;
  const int rows = std::min(kVisibleRows, popup_->count());
  // Under the line, from where the field being completed starts.
  const int indent = fontMetrics().horizontalAdvance(QString::fromStdString(completion_.Prefix()));
  // The indent is capped at width() minus 120, so a long prefix does not push the list past the
  // line's right end.
  const QPoint at = mapTo(window, QPoint(std::min(indent, width() - 120), height()));
  int width = 160;
  for (const std::string& candidate : completion_.Candidates())
    width = std::max(
        width, popup_->fontMetrics().horizontalAdvance(QString::fromStdString(candidate)) + 30);
  // The width is at least 160 and grows to the widest candidate plus 30, then is cut so the list
  // ends 4 pixels before the window's right edge.
  width = std::min(width, window->width() - at.x() - 4);
  popup_->setGeometry(at.x(), at.y() + 1, width, rows * rowHeight + 4);
  popup_->show();
  popup_->raise();
  SelectInPopup();
}

void TCommandLineEdit::HidePopup() {
  if (popup_ != nullptr) popup_->hide();
}

void TCommandLineEdit::SelectInPopup() {
  if (!PopupVisible()) return;
  const int index = completion_.Index();
  // An index outside the list, such as -1 before any pick, clears the selection.
  if (index >= 0 && index < popup_->count()) {
    popup_->setCurrentRow(index);
    popup_->scrollToItem(popup_->item(index));
  } else {
    popup_->clearSelection();
    popup_->setCurrentRow(-1);
  }
}

void TCommandLineEdit::WalkHistory(int step) {
  if (history_ == nullptr || history_->empty()) return;
  const int count = static_cast<int>(history_->size());
  // A new walk starts at the last entry when going up, or one past the end when going down, which
  // is the empty line. With 3 entries, Ctrl+Up shows entry 2, and a fresh Ctrl+Down empties the
  // line.
  if (historyIndex_ < 0)
    historyIndex_ = step < 0 ? count - 1 : count;
  else
    historyIndex_ += step;
  if (historyIndex_ < 0) historyIndex_ = 0;
  // Stepping past the newest entry stops one past the end and clears the line; the index is saved
  // around setText because the change resets it.
  if (historyIndex_ >= count) {
    historyIndex_ = count;
    const int keep = historyIndex_;
    setText(QString());
    historyIndex_ = keep;
    return;
  }
  const int keep = historyIndex_;
  setText(QString::fromStdString((*history_)[static_cast<size_t>(historyIndex_)]));
  historyIndex_ = keep;  // the change analysed above restarted the walk
  HidePopup();
}

bool TCommandLineEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab is caught here because QWidget::event uses Tab to move focus before keyPressEvent would
    // receive it.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Tab walks the proposals instead of leaving the line.
      const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      SetCompletedText(back ? completion_.Previous() : completion_.Next());
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TCommandLineEdit::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Space:
      if (control) {
        SetCompletedText(completion_.First());
        return;
      }
      break;
    case Qt::Key_Up:
      if (control)
        WalkHistory(-1);
      else
        SetCompletedText(completion_.Previous());
      return;
    case Qt::Key_Down:
      if (control)
        WalkHistory(+1);
      else
        SetCompletedText(completion_.Next());
      return;
    case Qt::Key_Escape:
      // Escape with no popup falls through to QLineEdit's own handling.
      if (PopupVisible()) {
        HidePopup();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      HidePopup();
      // The line is not cleared here; the receiver of ExecuteRequested reads the text.
      emit ExecuteRequested();
      return;
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

void TCommandLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The popup hides once the base has processed the focus loss.
  HidePopup();
}

}  // namespace zova
