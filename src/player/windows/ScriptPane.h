#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <string>

namespace zova {

// The console's script pane ("REStdin"): black, aqua text in the console
// font, and a margin on the right where each executed line shows what
// became of it (waiting for its result, its result code with its name, or
// refused). Enter on the last line asks for it to be executed; the key that
// repeats the last line asks for that.
class TScriptPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  // What became of an executed line.
  enum TMarkState { msNone = 0, msWaiting = 1, msResult = 2, msRefused = 3 };

  explicit TScriptPane(QWidget* parent = nullptr);
  ~TScriptPane() override;

  // The typing look (aqua, not bold) and the two answers of Enter.
  static QTextCharFormat TypingFormat();
  static QTextCharFormat AcceptedFormat();  // lime, bold
  static QTextCharFormat RefusedFormat();   // red, bold

  // Appends `text` as a new last line in `format`; the typing look follows.
  void AppendLine(const QString& text, const QTextCharFormat& format);
  // Ends the text with a line break in the typing look, the caret after it.
  void EndWithLineBreak();
  // Text of the last line.
  QString LastLine() const;

  void MarkLine(int block, TMarkState state, int32_t code = 0);
  TMarkState MarkOf(int block) const;
  int32_t CodeOf(int block) const;
  // What the margin shows for a mark ("…", "AE_OK", "[1] AE_NO_TARGET", "refusé").
  static QString MarkText(TMarkState state, int32_t code);
  void ClearMarks();

  int MarginWidth() const { return margin_->width(); }
  // The margin as drawn (for screenshots).
  QWidget* Margin() const { return margin_; }

 signals:
  // Enter on the last line: execute it (the line break is not inserted).
  void ExecuteLastLine();
  // Ctrl+Enter anywhere: execute the line of the caret.
  void ExecuteBlock(int block);
  // The key that appends the last executed line again.
  void RepeatLastLine();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TScriptMargin;
  void PaintMargin(QPaintEvent* event);

  QWidget* margin_ = nullptr;
};

}  // namespace zova
