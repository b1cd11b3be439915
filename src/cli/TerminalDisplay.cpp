/*
 * Implements the terminal player's output: plain lines, plus one status line redrawn in place with
 * a carriage return and an erase-to-end-of-line sequence. drawn_ tracks whether the status stands
 * on the screen. Line uses it to clear the status, print above it and draw it again, while Clear
 * removes it and Finish leaves it in place. Draw writes only on a terminal, in the foreground and
 * with non-empty status text. The width comes from the TIOCGWINSZ ioctl at construction and in
 * Resized, and Fit cuts the status to that width by display columns.
 */
#include "cli/TerminalDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cwchar>

namespace zova::cli {

TTerminalDisplay::TTerminalDisplay(bool terminal) : terminal_(terminal) {
  ReadColumns();
}

void TTerminalDisplay::SetForeground(bool foreground) {
  if (foreground == foreground_) return;
  foreground_ = foreground;
  if (!foreground) {
    drawn_ = false;  // the shell owns the screen now
  } else {
    Draw();
  }
}

void TTerminalDisplay::ReadColumns() {
  winsize size{};
  // Falls back to 80 when output is not a terminal, the ioctl fails or it reports a width of 0.
  columns_ = terminal_ && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0
                 ? size.ws_col
                 : 80;
}

// Sums wcwidth character by character and remembers the first point where the text would pass
// columns - 3. Once the text would pass columns, it is cut there and "..." is added. For example,
// "abcdefgh" at 6 columns cuts at 3 and gives "abc..."; text that fits is returned whole, and
// below 3 columns the result is empty.
std::string TTerminalDisplay::Fit(const std::string& text, int columns) {
  if (columns <= 0) return {};
  // Display columns of each character (UTF-8 in a UTF-8 locale; bytes
  // otherwise), so that wide characters count twice.
  std::mbstate_t state{};
  std::string out;
  int used = 0;
  size_t i = 0;
  const int room = columns - 3;  // for "..."
  size_t cut = std::string::npos;
  while (i < text.size()) {
    wchar_t wc = 0;
    size_t n = std::mbrtowc(&wc, text.data() + i, text.size() - i, &state);
    int width = 1;
    // Invalid or incomplete sequences and NUL are taken as one byte of width 1, and the conversion
    // state is reset.
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0) {
      n = 1;
      state = {};
    } else {
      width = ::wcwidth(wc);
      if (width < 0) width = 1;
    }
    if (used + width > room && cut == std::string::npos) cut = i;
    if (used + width > columns) return text.substr(0, cut) + (columns >= 3 ? "..." : "");
    used += width;
    i += n;
  }
  return text;
}

void TTerminalDisplay::Draw() {
  if (!terminal_ || !foreground_ || status_.empty()) return;
  // One column is left free: writing into the last one makes some
  // terminals wrap.
  shown_ = Fit(status_, Columns() - 1);
  std::fputs("\r", stdout);
  std::fputs(shown_.c_str(), stdout);
  std::fputs("\033[K", stdout);
  std::fflush(stdout);
  drawn_ = true;
}

void TTerminalDisplay::Status(const std::string& text, bool line) {
  if (!terminal_) {
    if (line && text != status_) {
      std::printf("%s\n", text.c_str());
      std::fflush(stdout);
    }
    status_ = text;
    return;
  }
  // Unchanged text is drawn again only if it was cleared from the screen meanwhile.
  if (text == status_ && drawn_) return;
  status_ = text;
  Draw();
}

void TTerminalDisplay::Resized() {
  ReadColumns();
  if (drawn_) Draw();
}

void TTerminalDisplay::Clear() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stdout);
  std::fflush(stdout);
  drawn_ = false;
}

void TTerminalDisplay::Line(const std::string& text, bool error) {
  // In the background on a terminal, only error lines are printed.
  if (!error && terminal_ && !foreground_) return;
  const bool redraw = drawn_;
  Clear();
  std::fflush(stdout);
  FILE* out = error ? stderr : stdout;
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
  if (redraw) Draw();
}

void TTerminalDisplay::Finish() {
  if (!drawn_) return;
  std::fputs("\n", stdout);
  std::fflush(stdout);
  drawn_ = false;
}

}  // namespace zova::cli
