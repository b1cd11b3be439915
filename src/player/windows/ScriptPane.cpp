/*
 * Provides a console editor whose right-hand margin widget shows a mark for each line. The mark is
 * stored as QTextBlockUserData on the text block itself, so it moves with its line when text is
 * edited and disappears when the line is deleted. Enter, Ctrl+Enter and the repeat keys become
 * signals rather than edits. The owner answers by appending result lines with AppendLine and
 * setting marks with MarkLine. The margin follows the editor's updateRequest and paints only the
 * blocks that are visible.
 */
#include "player/windows/ScriptPane.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

#include "common/Translate.h"
#include "engine/core/ResultCodes.h"
#include "player/windows/DebugLook.h"

namespace zova {

namespace {

// The same width is reserved by setViewportMargins and given to the margin in resizeEvent; the two
// must agree or text runs under the margin.
constexpr int kMarginWidth = 150;

// The mark of one line, kept by the line itself.
class TLineMark : public QTextBlockUserData {
 public:
  TLineMark(TScriptPane::TMarkState s, int32_t c) : state(s), code(c) {}
  TScriptPane::TMarkState state;
  int32_t code;
};

}  // namespace

// The margin on the right of the pane.
class TScriptMargin : public QWidget {
 public:
  explicit TScriptMargin(TScriptPane* pane) : QWidget(pane), pane_(pane) {
    setObjectName(QStringLiteral("_scriptMarks"));
  }

 protected:
  // Painting is left to the pane, which alone can reach the protected block geometry
  // (firstVisibleBlock, contentOffset); that is why the pane declares this class a friend.
  void paintEvent(QPaintEvent* event) override { pane_->PaintMargin(event); }

 private:
  TScriptPane* pane_;
};

TScriptPane::TScriptPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("REStdin"));
  setFont(ConsoleFont());
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  setStyleSheet(QStringLiteral(
      "QPlainTextEdit { background: #000000; color: #00ffff; border: 1px solid #4a5468;"
      " selection-background-color: #1c8cb0; selection-color: #ffffff; }"));
  margin_ = new TScriptMargin(this);
  setViewportMargins(0, 0, kMarginWidth, 0);
  // Sets the caret's format so the first characters typed are aqua.
  setCurrentCharFormat(TypingFormat());
  // On scrolling, the margin scrolls by the same dy so marks stay next to their lines; otherwise
  // only the strip the editor repaints is repainted in the margin.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy != 0)
      margin_->scroll(0, dy);
    else
      margin_->update(0, rect.y(), margin_->width(), rect.height());
  });
}

TScriptPane::~TScriptPane() = default;

QTextCharFormat TScriptPane::TypingFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(0, 255, 255));
  format.setFontWeight(QFont::Normal);
  return format;
}

QTextCharFormat TScriptPane::AcceptedFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(0, 255, 0));
  format.setFontWeight(QFont::Bold);
  return format;
}

QTextCharFormat TScriptPane::RefusedFormat() {
  QTextCharFormat format;
  format.setForeground(QColor(255, 0, 0));
  format.setFontWeight(QFont::Bold);
  return format;
}

void TScriptPane::AppendLine(const QString& text, const QTextCharFormat& format) {
  // Works on a cursor of its own, then hands it to the view so the caret ends after the new line.
  // insertBlock always starts a new line, even after an empty last line.
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock(QTextBlockFormat(), format);
  cursor.insertText(text, format);
  setTextCursor(cursor);
  // Restores the typing look so later typing is not coloured like the result.
  setCurrentCharFormat(TypingFormat());
}

void TScriptPane::EndWithLineBreak() {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock(QTextBlockFormat(), TypingFormat());
  setTextCursor(cursor);
  setCurrentCharFormat(TypingFormat());
  ensureCursorVisible();
}

QString TScriptPane::LastLine() const {
  // This is the line that Enter on the last line executes.
  return document()->lastBlock().text();
}

void TScriptPane::MarkLine(int block, TMarkState state, int32_t code) {
  QTextBlock line = document()->findBlockByNumber(block);
  if (!line.isValid()) return;
  // msNone removes the mark (the old data is deleted); a block number that does not exist is
  // ignored, and the whole margin repaints.
  line.setUserData(state == msNone ? nullptr : new TLineMark(state, code));
  margin_->update();
}

TScriptPane::TMarkState TScriptPane::MarkOf(int block) const {
  const QTextBlock line = document()->findBlockByNumber(block);
  // The cast holds because every user data this pane sets is a TLineMark.
  const auto* mark = line.isValid() ? static_cast<const TLineMark*>(line.userData()) : nullptr;
  return mark ? mark->state : msNone;
}

int32_t TScriptPane::CodeOf(int block) const {
  const QTextBlock line = document()->findBlockByNumber(block);
  const auto* mark = line.isValid() ? static_cast<const TLineMark*>(line.userData()) : nullptr;
  // A line without a mark gives code 0.
  return mark ? mark->code : 0;
}

QString TScriptPane::MarkText(TMarkState state, int32_t code) {
  switch (state) {
    case msWaiting:
      return QStringLiteral("…");
    case msRefused:
      return QString::fromUtf8(Tr("refusé"));
    case msResult: {
      // The id appears in uppercase hex inside brackets only when it is non-zero; for example, id
      // 26 gives "[1A] ". A code with no name falls back to "0x" followed by its hex value.
      const int id = ResultId(code);
      const char* name = ResultCodeName(code);
      QString text =
          id != 0 ? QStringLiteral("[") + QString::number(id, 16).toUpper() + QStringLiteral("] ")
                  : QString();
      if (name != nullptr)
        text += QString::fromLatin1(name);
      else
        text += QStringLiteral("0x") +
                QString::number(static_cast<uint32_t>(ResultCode(code)), 16).toUpper();
      return text;
    }
    case msNone:
      break;
  }
  return {};
}

void TScriptPane::ClearMarks() {
  // Walks every line of the document, not just the visible ones.
  for (QTextBlock line = document()->begin(); line.isValid(); line = line.next())
    if (line.userData() != nullptr) line.setUserData(nullptr);
  margin_->update();
}

void TScriptPane::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect inside = contentsRect();
  // Places the margin inside the frame at the right edge, over the space the viewport margin
  // leaves free; for example, with contentsRect().right() at 599, it spans x 450..599.
  margin_->setGeometry(inside.right() - kMarginWidth + 1, inside.top(), kMarginWidth,
                       inside.height());
}

// Starts at the first visible block, at its top moved by contentOffset, then steps down by each
// block's height until it passes the area to repaint.
void TScriptPane::PaintMargin(QPaintEvent* event) {
  QPainter painter(margin_);
  painter.fillRect(event->rect(), QColor(12, 15, 21));
  painter.setPen(QColor(58, 66, 83));
  painter.drawLine(0, event->rect().top(), 0, event->rect().bottom());
  QFont font = ConsoleFont();
  font.setPixelSize(11);
  painter.setFont(font);
  QTextBlock line = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(line).translated(contentOffset()).top());
  while (line.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(line).height());
    if (const auto* mark = static_cast<const TLineMark*>(line.userData())) {
      QColor ink(132, 145, 170);
      QString sign = QStringLiteral("·");
      // A result whose code is 0 gets a green tick; any other result, or a refusal, gets a red
      // cross; a waiting line keeps the grey dot.
      if (mark->state == msResult && ResultCode(mark->code) == 0) {
        ink = QColor(0, 230, 0);
        sign = QStringLiteral("✔");
      } else if (mark->state == msResult || mark->state == msRefused) {
        ink = QColor(255, 70, 70);
        sign = QStringLiteral("✘");
      }
      painter.setPen(ink);
      const QRect box(6, top, kMarginWidth - 10, height);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       sign + QLatin1Char(' ') + MarkText(mark->state, mark->code));
    }
    line = line.next();
    top += height;
  }
}

void TScriptPane::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_twosuperior || key == Qt::Key_F3) {
    // The key is replaced by a backspace: the character typed never stays.
    emit RepeatLastLine();
    event->accept();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Ctrl+Enter is tested first, so on the last line it emits ExecuteBlock, not ExecuteLastLine.
    if (event->modifiers() & Qt::ControlModifier) {
      emit ExecuteBlock(textCursor().blockNumber());
      event->accept();
      return;
    }
    // Enter on any other line falls through and inserts an ordinary line break.
    if (textCursor().block() == document()->lastBlock()) {
      emit ExecuteLastLine();
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace zova
