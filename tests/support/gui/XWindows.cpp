/*
 * Looks up X windows by parsing xwininfo output, drives the pointer and keyboard through xdotool,
 * and grabs the whole screen through Qt; each tool runs as a child process with a timeout.
 */
#include "XWindows.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <regex>

#include "TestSupport.h"

namespace zova::test {

TXWindow FindXWindow(const std::string& title) {
  TXWindow w;
  const auto r = RunProcess({"xwininfo", "-name", title}, {}, {}, 5000);
  // A failed lookup or an unmapped window leaves the result with `found` false and zeros.
  if (r.exitCode != 0 || r.out.find("IsViewable") == std::string::npos) return w;
  auto number = [&](const char* label) {
    std::smatch m;
    // For example "Width:   456" yields 456; a missing label yields 0.
    const std::regex re(std::string(label) + R"(:\s+(-?\d+))");
    return std::regex_search(r.out, m, re) ? std::stoi(m[1]) : 0;
  };
  w.found = true;
  w.x = number("Absolute upper-left X");
  w.y = number("Absolute upper-left Y");
  w.width = number("Width");
  w.height = number("Height");
  return w;
}

void Xdotool(const std::vector<std::string>& arguments, int timeoutMs) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The result is ignored; a failure or timeout is not reported.
  RunProcess(argv, {}, {}, timeoutMs);
}

void ClickAt(int x, int y) {
  Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}, 5000);
}

QImage RootPicture() {
  // Window id 0 grabs the root window, so every visible window is included.
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

}  // namespace zova::test
