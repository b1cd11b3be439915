// The song screen's cost under an X display (Xvfb and Mesa's llvmpipe here):
// frames per second and CPU seconds per second of each background at
// 400 × 150, driven by the screen's own timer at the player's 10 ms tick,
// while a song plays (position and level moving as the engine moves them)
// and while it is stopped (nothing moves: no frame is drawn); then the cost
// of drawing one frame with a 60-character title, the first (glyphs
// rasterised) and the following ones. Without a display it
// says so and ends.
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bin/zova-bench-render [SECONDS]
#include <GL/gl.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AEVar.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/objects/AEVChannel.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRenderSongInfo.h"
#include "render/gl/GlyphCache.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Runs the event loop for `ms` (idle when nothing happens).
void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

std::string Landscape(const QTemporaryDir& dir) {
  QImage image(256, 256, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 256);
  sky.setColorAt(0, QColor(20, 30, 90));
  sky.setColorAt(1, QColor(250, 200, 120));
  painter.fillRect(image.rect(), sky);
  painter.end();
  const QString file = dir.filePath(QStringLiteral("landscape.jpg"));
  image.save(file, "JPEG", 90);
  return file.toStdString();
}

// A channel of the engine's tree whose position and level move as the
// engine's 10 ms tick would move them while a song plays.
class TBenchChannel : public zova::TAEVar {
 public:
  TBenchChannel() : zova::TAEVar("bench_channel") {}
  zova::TAEVal* GetValue() override { return &value; }
  zova::TAEVChannel value;
};

// The OpenGL renderer of the display (llvmpipe under Xvfb).
std::string Renderer() {
  QWidget window;
  auto* screen = new zova::TZoScreenSong(&window);
  screen->resize(16, 16);
  std::string name = "unknown";
  QObject::connect(screen, &zova::TZoImageGL::AfterDraw, [&] {
    if (const GLubyte* text = glGetString(GL_RENDERER)) name = reinterpret_cast<const char*>(text);
  });
  screen->GrabFrame();
  return name;
}

struct TRun {
  double fps, cpuPerSecond;
};

// A playing (or stopped) screen of `type`, animated by its own timer every
// `delay` ms for `seconds`.
TRun Measure(zova::TGLRenderType type, int delay, double seconds, const std::string& picture,
             bool playing = true) {
  QWidget window;
  window.resize(400, 150);
  auto* screen = new zova::TZoScreenSong(&window);
  screen->setGeometry(0, 0, 400, 150);
  screen->SetGLRenderType(type);
  auto* song = dynamic_cast<zova::TGLRenderSongInfo*>(screen->Renderer());
  if (type == zova::TZoImageGL::glrImage) song->LoadPicture(picture);
  window.show();
  while (!song->Ready()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  song->SetLoadingLength(0);
  song->SetStartingLength(200);
  auto channel = std::make_unique<TBenchChannel>();
  TBenchChannel* var = channel.get();
  zova::TAEVar::Register(channel);
  song->SetChannelPath(var->GetPath());
  QTimer engine;  // the engine's fast tick
  QElapsedTimer played;
  played.start();
  QObject::connect(&engine, &QTimer::timeout, [&] {
    if (!playing) return;
    const int64_t ms = played.elapsed();
    var->value.PositionMs = ms;
    const uint32_t left = static_cast<uint32_t>(20000 + 15000 * std::sin(ms / 90.0));
    const uint32_t right = static_cast<uint32_t>(18000 + 14000 * std::cos(ms / 70.0));
    var->value.Level = left | (right << 16);
  });
  engine.start(10);
  screen->SetOwnTimer(true);
  screen->SetTimerDelay(delay);
  screen->ShowSong(nullptr, 4, 12);
  song->SetTexts("Le Café de la Forêt", "Été à Montréal", "Zoé Müller");
  if (playing) screen->ScreenPlay();
  Spin(500);  // past the slide-in and the start; glyphs made
  int frames = 0;
  QObject::connect(screen, &zova::TZoImageGL::AfterDraw, [&] { ++frames; });
  const double cpu0 = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  Spin(static_cast<int>(seconds * 1000));
  const double elapsed = wall.elapsed() / 1000.0;
  const double cpu = CpuSeconds() - cpu0;
  zova::TAudioEngine::GetVarHeap().Remove(var);
  return {frames / elapsed, cpu / elapsed};
}

// Milliseconds to draw frames of a playing basic screen with a long title:
// the first one, then the median of `count` more.
void TitleFrameCost(int count) {
  QWidget window;
  window.resize(400, 150);
  auto* screen = new zova::TZoScreenSong(&window);
  screen->setGeometry(0, 0, 400, 150);
  screen->SetGLRenderType(zova::TZoImageGL::glrBasic);
  auto* song = dynamic_cast<zova::TGLRenderSongInfo*>(screen->Renderer());
  window.show();
  while (!song->Ready()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  int64_t now = 0;
  song->SetClock([&] { return now; });
  const std::string title = "Symphonie n° 9 en ré mineur, op. 125 « Ode à la joie » — Fin";
  song->SongLoaded(nullptr, 1, 1);
  for (; song->State() != zova::TGLRenderSong::dsStopped; now += 10) song->Animate();
  song->Play();
  for (; song->State() != zova::TGLRenderSong::dsPlaying; now += 10) song->Animate();
  song->ApplySkin(zova::TGLRSkin());  // fresh fonts: nothing rasterised yet
  song->SetTexts(title, "Wiener Philharmoniker", "Ludwig van Beethoven");

  song->MakeCurrent();
  std::vector<double> times;
  for (int i = 0; i <= count; ++i) {
    now += 10;
    song->Animate();
    QElapsedTimer clock;
    clock.start();
    song->Paint();
    glFinish();
    times.push_back(clock.nsecsElapsed() / 1e6);
  }
  const double first = times.front();
  std::vector<double> rest(times.begin() + 1, times.end());
  std::sort(rest.begin(), rest.end());
  const auto* font = song->FontCache(song->LargeFont());
  std::printf("one frame with a %zu-character title (%d glyphs in the large font):\n",
              static_cast<size_t>(QString::fromStdString(title).size()),
              static_cast<int>(font->GlyphCount()));
  std::printf("  first frame (glyphs rasterised)               %8.3f ms\n", first);
  std::printf("  following frames, median of %d               %8.3f ms\n", count,
              rest[rest.size() / 2]);
  std::printf("  following frames, 90th percentile             %8.3f ms\n",
              rest[rest.size() * 9 / 10]);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("zova-bench-render: needs an X display (run it under xvfb-run); skipped\n");
    return 0;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QSurfaceFormat::setDefaultFormat(zova::TGLRender::DefaultFormat());
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QTemporaryDir dir;
  const std::string picture = Landscape(dir);

  std::printf("song screen 400x150, timer every 10 ms, %.1f s per run, OpenGL: %s\n", seconds,
              Renderer().c_str());
  std::printf("%-12s %14s %16s %18s %13s %17s\n", "background", "fps (playing)",
              "CPU s/s (playing)", "CPU ms per frame", "fps (stopped)", "CPU s/s (stopped)");
  const struct {
    zova::TGLRenderType type;
    const char* name;
  } types[] = {{zova::TZoImageGL::glrBasic, "basic"},
               {zova::TZoImageGL::glrTriangle, "triangle"},
               {zova::TZoImageGL::glrImage, "imgdeform"}};
  for (const auto& t : types) {
    const TRun playing = Measure(t.type, 10, seconds, picture);
    const TRun stopped = Measure(t.type, 10, seconds, picture, false);
    std::printf("%-12s %14.1f %16.3f %18.3f %13.1f %17.3f\n", t.name, playing.fps,
                playing.cpuPerSecond, 1000 * playing.cpuPerSecond / playing.fps, stopped.fps,
                stopped.cpuPerSecond);
  }
  TitleFrameCost(300);
  return 0;
}
