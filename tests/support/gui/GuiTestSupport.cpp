/*
 * Test-program support: waiting on conditions while processing Qt events, saving optional
 * screenshots, and a main that picks the Qt platform and creates the single QApplication before
 * the tests run.
 */
#include "GuiTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "render/gl/GLRender.h"

namespace zova::test {

bool HaveDisplay() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

void ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    // After the timeout the condition is tested once more, so a change made by the last processed
    // events still counts as success.
    if (clock.elapsed() > timeoutMs) return condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The short sleep keeps the loop from spinning while nothing is pending.
    QThread::msleep(2);
  }
  return true;
}

std::filesystem::path SaveShot(const QImage& image, const std::string& name) {
  const char* dir = std::getenv("ZOVA_SHOTS_DIR");
  // Returns an empty path when the variable is unset or empty, or when the image is null.
  if (!dir || !*dir || image.isNull()) return {};
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = std::filesystem::path(dir) / (name + ".png");
  return image.save(QString::fromStdString(file.string()), "PNG") ? file : std::filesystem::path();
}

}  // namespace zova::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) {
    const char* display = std::getenv("DISPLAY");
    // A non-empty DISPLAY selects xcb; otherwise offscreen, where HaveDisplay answers false.
    setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
  }
  // Set before the QApplication exists, so windows and contexts made later take this format.
  QSurfaceFormat::setDefaultFormat(zova::TGLRender::DefaultFormat());
  QApplication app(argc, argv);
  // Reset after QApplication, which may set the locale from the environment, so numbers keep '.'
  // as their decimal point.
  std::setlocale(LC_NUMERIC, "C");
  return RUN_ALL_TESTS();
}
