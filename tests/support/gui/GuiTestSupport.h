#pragma once

#include <QImage>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

// Helpers of the GUI test programs (library zova_gui_test_support, which
// also brings their main: link it with zova_test(... OWN_MAIN)).
//
// The main creates one QApplication before the tests run, with the OpenGL
// format of the song screen as default and LC_NUMERIC back to "C". Without
// QT_QPA_PLATFORM it uses the X display named by DISPLAY (xcb), or, when
// DISPLAY is empty, the offscreen platform: tests that need a display then
// skip (ZOVA_REQUIRE_DISPLAY). Tests of widgets without OpenGL set
// QT_QPA_PLATFORM=offscreen in their ENV and run anywhere.
namespace zova::test {

// True when the application runs on an X display (xcb).
bool HaveDisplay();

// Processes events until `condition` holds or `timeoutMs` passed; answers
// whether it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Processes the pending events (no waiting).
void ProcessEvents();

// Saves a screenshot for review as NAME.png in $ZOVA_SHOTS_DIR when that is
// set (nothing otherwise); answers the file written, or an empty path.
std::filesystem::path SaveShot(const QImage& image, const std::string& name);

}  // namespace zova::test

// Skips the current test when there is no X display.
#define ZOVA_REQUIRE_DISPLAY()                                               \
  do {                                                                       \
    if (!::zova::test::HaveDisplay())                                        \
      GTEST_SKIP() << "needs an X display with OpenGL (DISPLAY is not set; " \
                      "tools/run-tests.sh starts Xvfb)";                     \
  } while (0)
