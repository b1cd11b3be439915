#pragma once

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

// Windows as the X server sees them, for tests that run `zova` under X and
// drive it as a user would (library zova_gui_test_support; needs xwininfo
// and xdotool).
namespace zova::test {

// A top-level window: where it is on the screen and its size.
struct TXWindow {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;
  QRect Rect() const { return QRect(x, y, width, height); }
};

// The mapped (viewable) window titled `title`; `found` is false while there
// is none.
TXWindow FindXWindow(const std::string& title);

// Runs xdotool with `arguments` ("mousemove", "click", "type", "key", ...)
// and waits for it (`timeoutMs` at most).
void Xdotool(const std::vector<std::string>& arguments, int timeoutMs = 20000);

// Moves the pointer to (x, y) on the screen and clicks the left button.
void ClickAt(int x, int y);

// The whole screen as shown (every window, shapes included), RGB32.
QImage RootPicture();

}  // namespace zova::test
