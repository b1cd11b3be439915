#pragma once

#include <cstdio>
#include <string>

namespace zova::cli {

// What the terminal player writes: lines (songs, messages) and, on a
// terminal, one status line kept under them and redrawn in place. The status
// line is written only when its text changes, cut to the terminal's width so
// that it never wraps; lines printed meanwhile go above it. While the program
// runs in the background nothing is written to the terminal but errors.
//
// Without a terminal on standard output every status is a line of its own.
class TTerminalDisplay {
 public:
  // `terminal`: standard output is a terminal.
  explicit TTerminalDisplay(bool terminal);

  bool Terminal() const { return terminal_; }
  // Foreground (true) or background: in the background the status line is
  // not drawn and lines on standard output are not written.
  void SetForeground(bool foreground);
  bool Foreground() const { return foreground_; }

  // The status text; on a terminal redrawn only when it differs from the
  // one shown. Without a terminal it is written as a line when `line`.
  void Status(const std::string& text, bool line = true);
  // A line on standard output (or standard error with `error`), above the
  // status line.
  void Line(const std::string& text, bool error = false);
  // Removes the status line from the screen (before the program stops or
  // hands the terminal over); the next Status draws it again.
  void Clear();
  // The end: the status line stays and the cursor goes to the next line.
  void Finish();

  // `text` cut to `columns` display columns, "..." marking the cut.
  static std::string Fit(const std::string& text, int columns);
  // The terminal's width (80 when it cannot be asked), as last read: at the
  // start and by Resized.
  int Columns() const { return columns_; }
  // The terminal's size changed: its width is read again and the status
  // line drawn again.
  void Resized();

 private:
  void Draw();
  void ReadColumns();

  bool terminal_;
  bool foreground_ = true;
  std::string status_;  // the text last given
  bool drawn_ = false;  // the status line stands on the screen
  std::string shown_;   // what was drawn
  int columns_ = 80;
};

}  // namespace zova::cli
