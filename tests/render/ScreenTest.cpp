// The OpenGL panel and the song screen in real windows on an X display
// (Xvfb with Mesa): frames grabbed from the control's framebuffer, for each
// background and display state, the skin's border rings, titles in several
// scripts, GL objects made once and made again when the screen is made
// again.
// Screenshots go to $ZOVA_SHOTS_DIR when it is set.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "engine/core/AEVar.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/objects/AEVChannel.h"
#include "media/AudioFile.h"
#include "render/controls/ZoImageGL.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRBasic.h"
#include "render/gl/GLRImgDeform.h"
#include "render/gl/GLRenderSongInfo.h"
#include "render/gl/GlyphCache.h"

namespace zova {
namespace {

using S = TGLRenderSong;

// A channel variable of the engine's tree the screens read.
class TTestChannelVar : public TAEVar {
 public:
  using TAEVar::TAEVar;
  TAEVal* GetValue() override { return &value; }
  TAEVChannel value;
};

// A 64 × 64 bitmap: a green and a yellow half (a picture for the screens).
std::string WritePicture(const test::TempDir& dir) {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      image.setPixel(x, y, y < 32 ? qRgb(40, 160, 60) : qRgb(230, 200, 40));
  const std::string file = (dir / "picture.bmp").string();
  EXPECT_TRUE(image.save(QString::fromStdString(file), "BMP"));
  return file;
}

// A 256 × 256 JPEG landscape: sky, sun and hills (the waving picture).
std::string WriteLandscape(const test::TempDir& dir) {
  QImage image(256, 256, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 256);
  sky.setColorAt(0, QColor(20, 30, 90));
  sky.setColorAt(0.6, QColor(230, 120, 60));
  sky.setColorAt(1, QColor(250, 200, 120));
  painter.fillRect(image.rect(), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 230, 150));
  painter.drawEllipse(QPointF(170, 150), 34, 34);
  painter.setBrush(QColor(40, 60, 50));
  painter.drawEllipse(QPointF(60, 300), 150, 110);
  painter.setBrush(QColor(25, 40, 35));
  painter.drawEllipse(QPointF(220, 320), 160, 120);
  painter.end();
  const std::string file = (dir / "landscape.jpg").string();
  EXPECT_TRUE(image.save(QString::fromStdString(file), "JPEG", 90));
  return file;
}

// A shown window holding a 400 × 150 song screen of a render type, with a
// clock the test moves and a channel in the engine's tree.
struct Stage {
  QWidget window;
  TZoScreenSong* screen;
  TGLRenderSongInfo* song = nullptr;
  int64_t now = 5000;
  TTestChannelVar* channel = nullptr;

  explicit Stage(TGLRenderType type, int width = 400, int height = 150) {
    window.resize(width, height);
    screen = new TZoScreenSong(&window);
    screen->setObjectName(QStringLiteral("imgScreen"));
    screen->setGeometry(0, 0, width, height);
    screen->SetGLRenderType(type);
    song = dynamic_cast<TGLRenderSongInfo*>(screen->Renderer());
    song->SetClock([this] { return now; });
    auto var = std::make_unique<TTestChannelVar>("screen_test_channel");
    channel = var.get();
    EXPECT_TRUE(TAEVar::Register(var));
    channel->value.PositionMs = 61234;
    channel->value.Level = 40000 | (25000u << 16);
    song->SetChannelPath(channel->GetPath());
    window.show();
    EXPECT_TRUE(test::WaitFor([&] { return song->Ready(); }));
  }
  ~Stage() { TAudioEngine::GetVarHeap().Remove(channel); }

  void Run(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 10) {
      now += 10;
      song->Animate();
    }
  }
  void RunUntil(int state) {
    for (int i = 0; i < 2000 && song->State() != state; ++i) Run(10);
  }
  // The display a player's events lead to, for `file` (none: texts set
  // by hand) as entry 2 of 12.
  void Show(int state, int64_t at, const TAudioFile* file = nullptr) {
    if (state == S::dsNone) {
      song->Clear();
    } else {
      song->SongLoaded(file, 2, 12);
      if (!file) song->SetTexts("Le Café de la Forêt", "Été à Montréal", "Zoé Müller");
    }
    if (state >= S::dsStopped) RunUntil(S::dsStopped);
    if (state >= S::dsStarting) {
      song->Play();
      Run(10);
    }
    if (state >= S::dsPlaying) RunUntil(S::dsPlaying);
    if (state == S::dsPaused) song->Pause();
    Run(at);
    // A level history that moves like music.
    const uint32_t level = channel->value.Level;
    for (int i = 0; i < 40; ++i) {
      const double f = 0.55 + 0.45 * std::sin(i * 0.7) * std::cos(i * 0.23);
      channel->value.Level =
          static_cast<uint32_t>(30000 * f) | (static_cast<uint32_t>(26000 * (1.1 - f * 0.6)) << 16);
      now += song->MeterInterval();
      song->SampleLevel();
    }
    channel->value.Level = level;
  }
  QImage Frame() { return screen->GrabFrame().convertToFormat(QImage::Format_RGB32); }
};

bool Reddish(QRgb c) {
  return qRed(c) > 120 && qGreen(c) < 60 && qBlue(c) < 60;
}

int CountPixels(const QImage& image, QRect area, bool (*test)(QRgb)) {
  int n = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (test(image.pixel(x, y))) ++n;
  return n;
}

bool Bright(QRgb c) {
  return qGray(c) > 200;
}

TEST(ZoImageGL, WithoutRendererDrawsItsColour) {
  ZOVA_REQUIRE_DISPLAY();
  QWidget window;
  window.resize(120, 60);
  auto* panel = new TZoImageGL(&window);
  panel->setGeometry(10, 10, 100, 40);
  panel->SetColor(0x00FF00 /* green */);
  int drawn = 0;
  QObject::connect(panel, &TZoImageGL::AfterDraw, [&](TZoImageGL* control) {
    EXPECT_EQ(control, panel);
    ++drawn;
  });
  window.show();
  ASSERT_TRUE(test::WaitFor([&] { return drawn > 0; }));
  QImage frame = panel->GrabFrame();
  ASSERT_EQ(frame.size(), QSize(100, 40));
  EXPECT_EQ(frame.pixel(50, 20) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(panel->Renderer(), nullptr);
}

TEST(SongScreen, EachBackgroundInItsDisplays) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  const std::string picture = WriteLandscape(dir);
  // A tagged song for the texts (the information shows without it too).
  std::unique_ptr<TAudioFile> song;
  if (test::HaveProgram("sox") && test::HaveProgram("lame")) {
    const std::string wav = (dir / "a.wav").string(), mp3 = (dir / "02 - chanson.mp3").string();
    test::RunProcess({"sox", "-n", "-r", "44100", "-c", "2", wav, "synth", "205", "sine", "440"});
    test::RunProcess({"lame", "--quiet", "-b", "192", "--tt", "Le Café de la Forêt", "--ta",
                      "Zoé Müller", "--tl", "Été à Montréal", wav, mp3});
    song = std::make_unique<TAudioFile>();
    if (!song->Open(mp3)) song.reset();
  }
  const struct {
    TGLRenderType type;
    const char* name;
  } types[] = {{TZoImageGL::glrBasic, "basic"},
               {TZoImageGL::glrTriangle, "triangle"},
               {TZoImageGL::glrImage, "imgdeform"}};
  const struct {
    int state;
    int64_t at;
    const char* name;
  } displays[] = {{S::dsNone, 0, "none"},
                  {S::dsLoading, 250, "loading"},
                  {S::dsPlaying, 1500, "playing"},
                  {S::dsPaused, 200, "paused"}};
  for (const auto& type : types) {
    for (const auto& display : displays) {
      SCOPED_TRACE(std::string(type.name) + " " + display.name);
      Stage stage(type.type);
      if (type.type == TZoImageGL::glrImage) {
        ASSERT_TRUE(stage.song->LoadPicture(picture));
      }
      stage.Show(display.state, display.at, song.get());
      ASSERT_EQ(stage.song->State(), display.state);
      const QImage frame = stage.Frame();
      ASSERT_EQ(frame.size(), QSize(400, 150));
      test::SaveShot(frame, std::string("screen-") + type.name + "-" + display.name);
      const QRect centre(150, 60, 100, 25);
      switch (display.state) {
        case S::dsNone:
        case S::dsPaused:
          // The red message box at the centre.
          EXPECT_GT(CountPixels(frame, centre, &Reddish), 600);
          break;
        case S::dsLoading:
          // The title arrived, the artist is still on its way.
          EXPECT_GT(CountPixels(frame, QRect(15, 40, 150, 18), &Bright), 40);
          EXPECT_EQ(CountPixels(frame, QRect(15, 92, 60, 18), &Bright), 0);
          break;
        case S::dsPlaying:
          // The time box at the bottom right, and the level meter.
          EXPECT_GT(CountPixels(frame, QRect(330, 123, 60, 20), &Bright), 20);
          EXPECT_GT(CountPixels(frame, QRect(200, 40, 190, 90), &Reddish), 500);
          break;
      }
    }
  }
}

TEST(SongScreen, BorderRingsAtTheirOffsets) {
  ZOVA_REQUIRE_DISPLAY();
  Stage stage(TZoImageGL::glrBasic, 200, 100);
  TGLRSkin skin;
  skin.borderWidth = 3;
  skin.borderCount = 3;
  skin.borderColors = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue outside in
  skin.backgroundColor = 0x402020;                     // dark blue
  stage.song->ApplySkin(skin);
  stage.song->SetMeterStyle(-1);
  stage.Show(S::dsStopped, 0);
  const QImage frame = stage.Frame();
  test::SaveShot(frame, "screen-borders");
  const QRgb ring[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    for (int d = 3 * i; d < 3 * i + 3; ++d) {
      SCOPED_TRACE(d);
      EXPECT_EQ(frame.pixel(d, 60), ring[i]);        // left
      EXPECT_EQ(frame.pixel(199 - d, 60), ring[i]);  // right
      EXPECT_EQ(frame.pixel(100, d), ring[i]);       // top
      EXPECT_EQ(frame.pixel(100, 99 - d), ring[i]);  // bottom
    }
  }
  EXPECT_EQ(frame.pixel(9, 60), qRgb(0x20, 0x20, 0x40));  // the background inside
}

TEST(SongScreen, TitlesInAnyScriptShowTheirCharacters) {
  ZOVA_REQUIRE_DISPLAY();
  Stage stage(TZoImageGL::glrBasic, 520, 150);
  stage.song->SetMeterStyle(-1);
  stage.Show(S::dsStopped, 0);
  const std::string title = "Ça été déjà l'Été — Ωμέγα Привет עברית عربي 日本語";
  stage.song->SetTexts(title, "Œuvre n° 5 · ½ · ∞", "Ærø Øster Ålborg");
  stage.song->SetTarget(520, 150);
  const QImage frame = stage.Frame();
  test::SaveShot(frame, "screen-scripts");
  TGlyphCache* font = stage.song->FontCache(stage.song->LargeFont());
  ASSERT_NE(font, nullptr);
  // Each script's part of the line is drawn where the same glyphs measure it.
  const int y = static_cast<int>(stage.song->Title().y);
  int x = 15;
  std::string drawn = "Titre : ";
  for (const char* part :
       {"Ça été déjà l'Été — ", "Ωμέγα ", "Привет ", "עברית ", "عربي ", "日本語"}) {
    const int from = 15 + stage.song->TextExtent(stage.song->LargeFont(), drawn).width();
    drawn += part;
    const int to = 15 + stage.song->TextExtent(stage.song->LargeFont(), drawn).width();
    SCOPED_TRACE(part);
    EXPECT_GT(to - from, 10);
    EXPECT_GT(CountPixels(frame, QRect(from, y - 14, to - from, 18), &Bright), (to - from) / 2);
    x = to;
  }
  EXPECT_LT(x, 520);
  // Accented letters are not their plain neighbours.
  EXPECT_NE(stage.song->TextExtent(0, "é"), QSize(0, 0));
  const size_t glyphs = font->GlyphCount();
  stage.Frame();
  EXPECT_EQ(font->GlyphCount(), glyphs);
}

TEST(SongScreen, GlObjectsAreMadeOnceAndAgainInANewContext) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  Stage stage(TZoImageGL::glrImage);
  ASSERT_TRUE(stage.song->LoadPicture(WritePicture(dir)));
  stage.Show(S::dsPlaying, 500);
  stage.Frame();
  TGlyphCache* font = stage.song->FontCache(stage.song->LargeFont());
  const size_t glyphs = font->GlyphCount();
  const unsigned texture = stage.song->Picture()->TextureName();
  EXPECT_GT(glyphs, 10u);
  EXPECT_NE(texture, 0u);
  // Frames of an animation reuse everything (the time changes every frame).
  for (int i = 0; i < 20; ++i) {
    stage.Run(10);
    stage.Frame();
  }
  EXPECT_LE(font->GlyphCount(), glyphs + 10);  // at most the digits not seen yet
  EXPECT_EQ(stage.song->Picture()->TextureName(), texture);

  // Hosted in another window (the screen keeps its own context): it keeps
  // drawing.
  QWidget other;
  other.resize(400, 150);
  auto* layout = new QVBoxLayout(&other);
  layout->setContentsMargins(0, 0, 0, 0);
  stage.screen->setParent(&other);
  layout->addWidget(stage.screen);
  other.show();
  stage.screen->show();
  ASSERT_TRUE(test::WaitFor([&] { return stage.song->Ready(); }));
  const QImage frame = stage.Frame();
  test::SaveShot(frame, "screen-rehosted");
  EXPECT_GT(CountPixels(frame, QRect(15, 40, 200, 70), &Bright), 100);
  EXPECT_NE(stage.song->Picture()->TextureName(), 0u);
  // Made again ("Rafraichir OpenGL"): the objects are freed and made anew,
  // and the screen draws the same picture.
  stage.screen->Recreate();
  EXPECT_TRUE(stage.song->Ready());
  EXPECT_NE(stage.song->Picture()->TextureName(), 0u);
  EXPECT_EQ(stage.Frame(), frame);
  stage.screen->setParent(&stage.window);  // back, so the stage frees it
}

TEST(SongScreen, PictureShowsWhereNothingElseWasDrawn) {
  ZOVA_REQUIRE_DISPLAY();
  test::TempDir dir;
  Stage stage(TZoImageGL::glrBasic);
  ASSERT_TRUE(stage.song->LoadPicture(WritePicture(dir)));
  stage.song->SetMeterStyle(-1);
  stage.Show(S::dsStopped, 0);
  const QImage frame = stage.Frame();
  test::SaveShot(frame, "screen-basic-picture");
  // Text alpha 0.8 over black: the picture's top half (green) at the top.
  const QRgb top = frame.pixel(300, 40), bottom = frame.pixel(300, 110);
  EXPECT_NEAR(qGreen(top), 160 * 0.8, 12);
  EXPECT_NEAR(qRed(bottom), 230 * 0.8, 12);
  // The texts and boxes keep their own pixels.
  EXPECT_EQ(frame.pixel(12, 14), qRgb(128, 128, 128));
}

TEST(SongScreen, LevelMeterTakesTheSkinsColours) {
  ZOVA_REQUIRE_DISPLAY();
  Stage stage(TZoImageGL::glrBasic);
  TGLRSkin skin;
  skin.meterLeftColor = 0x00FFFF;   // yellow
  skin.meterRightColor = 0xFF00FF;  // magenta
  skin.meterLineColor = 0xFFFF00;   // cyan
  stage.song->ApplySkin(skin);
  stage.Show(S::dsPlaying, 0);
  const QImage frame = stage.Frame();
  test::SaveShot(frame, "screen-meter-colours");
  const QRect meter(200, 30, 190, 100);
  EXPECT_GT(CountPixels(frame, meter,
                        [](QRgb c) { return qRed(c) > 100 && qGreen(c) > 100 && qBlue(c) < 40; }),
            200);
  EXPECT_GT(CountPixels(frame, meter,
                        [](QRgb c) { return qRed(c) > 100 && qBlue(c) > 100 && qGreen(c) < 40; }),
            200);
  EXPECT_GT(CountPixels(frame, meter,
                        [](QRgb c) { return qGreen(c) > 100 && qBlue(c) > 100 && qRed(c) < 40; }),
            20);
  EXPECT_EQ(CountPixels(frame, meter, &Reddish), 0);
}

TEST(SongScreen, StillDisplaysAreNotDrawnAgain) {
  ZOVA_REQUIRE_DISPLAY();
  Stage stage(TZoImageGL::glrBasic);
  stage.Show(S::dsStopped, 0);
  int frames = 0, ticks = 0;
  QObject::connect(stage.screen, &TZoImageGL::AfterDraw, [&] { ++frames; });
  QObject::connect(&stage.screen->Timer(), &QTimer::timeout, [&] {
    ++ticks;
    stage.now += 10;  // the clock runs; nothing on a stopped display moves
  });
  stage.screen->SetOwnTimer(true);
  stage.screen->SetTimerDelay(5);
  stage.screen->StartTimer();
  ASSERT_TRUE(test::WaitFor([&] { return ticks >= 30; }));
  EXPECT_LE(frames, 1);
  // Playing: the position moves, every tick draws.
  QObject::connect(&stage.screen->Timer(), &QTimer::timeout,
                   [&] { stage.channel->value.PositionMs += 10; });
  stage.screen->ScreenPlay();
  const int before = frames;
  ASSERT_TRUE(test::WaitFor([&] { return frames >= before + 20; }));
}

TEST(SongScreen, FramesFollowEachOtherNoSoonerThanTheFrameInterval) {
  ZOVA_REQUIRE_DISPLAY();
  Stage stage(TZoImageGL::glrBasic);
  stage.Show(S::dsPlaying, 0);
  TGLRender* renderer = stage.screen->Renderer();
  ASSERT_EQ(renderer->MinFrameInterval(), 40);
  // Playing with the texts in place over a still background, a frame each
  // level meter step, no sooner than the interval.
  EXPECT_EQ(renderer->FrameInterval(), TGLRenderSongInfo::kSteadyFrameInterval);
  stage.song->SetMeterInterval(50);
  EXPECT_EQ(renderer->FrameInterval(), 50);
  stage.song->SetMeterInterval(10);
  EXPECT_EQ(renderer->FrameInterval(), 40);
  stage.song->SetMeterInterval(500);
  EXPECT_EQ(renderer->FrameInterval(), TGLRenderSongInfo::kSteadyFrameInterval);
  stage.song->SetMeterInterval(80);
  int frames = 0;
  QObject::connect(stage.screen, &TZoImageGL::AfterDraw, [&] { ++frames; });
  const auto step = [&] {
    stage.channel->value.PositionMs += 10;
    stage.now += 10;
    stage.song->Animate();
    stage.song->Render();
  };
  // Ticks as fast as the machine goes for a while (several intervals),
  // each moving the time shown: frames come at most once per interval of
  // the real time that went by.
  const int64_t start = SteadyMilliseconds();
  for (int i = 0; i < 300 || SteadyMilliseconds() - start < 5 * renderer->MinFrameInterval(); ++i) {
    step();
    test::ProcessEvents();
  }
  const int64_t elapsed = SteadyMilliseconds() - start;
  EXPECT_GE(frames, 1);
  EXPECT_LE(frames, elapsed / renderer->MinFrameInterval() + 2) << elapsed << " ms";
  // A picture asked for right after a frame waits, and is drawn once the
  // interval has passed (a long one here, so the request surely comes
  // within it).
  renderer->SetMinFrameInterval(400);
  ASSERT_TRUE(test::WaitFor([&] { return !renderer->FramePending(); }));
  const int settled = frames;
  step();
  ASSERT_TRUE(test::WaitFor([&] { return frames > settled; }));
  const int drawn = frames;
  step();
  test::ProcessEvents();
  EXPECT_TRUE(renderer->FramePending());
  EXPECT_EQ(frames, drawn);
  ASSERT_TRUE(test::WaitFor([&] { return frames > drawn; }));
  EXPECT_FALSE(renderer->FramePending());
  const QImage last = stage.screen->GrabFrame();
  EXPECT_FALSE(last.isNull());
  // Without a limit every request draws.
  renderer->SetMinFrameInterval(0);
  const int unlimited = frames;
  for (int i = 0; i < 5; ++i) {
    stage.channel->value.PositionMs += 10;
    stage.now += 10;
    stage.song->Animate();
    stage.song->Render();
    ASSERT_TRUE(test::WaitFor([&] { return frames >= unlimited + i + 1; }));
  }
}

TEST(SongScreen, SameRenderTypeKeepsItsRendererAndTheTimerAnimates) {
  ZOVA_REQUIRE_DISPLAY();
  Stage stage(TZoImageGL::glrTriangle);
  TGLRender* renderer = stage.screen->Renderer();
  stage.screen->SetGLRenderType(TZoImageGL::glrTriangle);
  EXPECT_EQ(stage.screen->Renderer(), renderer);
  EXPECT_TRUE(renderer->Ready());
  stage.screen->SetGLRenderType(TZoImageGL::glrBasic);
  EXPECT_NE(dynamic_cast<TGLRBasic*>(stage.screen->Renderer()), nullptr);

  // The control's own timer drives the real clock.
  auto* song = stage.screen->SongRenderer();
  song->SetClock(nullptr);
  song->SetChannelPath(stage.channel->GetPath());
  int frames = 0;
  QObject::connect(stage.screen, &TZoImageGL::AfterDraw, [&] { ++frames; });
  stage.screen->SetOwnTimer(true);
  stage.screen->SetTimerDelay(15);
  stage.screen->ShowSong(nullptr, 1, 1);
  EXPECT_TRUE(stage.screen->Timer().isActive());
  stage.screen->ScreenPlay();
  ASSERT_TRUE(test::WaitFor([&] { return song->State() == S::dsStarting; }));
  EXPECT_GT(frames, 5);
  stage.screen->ScreenStop();
  EXPECT_EQ(song->State(), S::dsStopping);
  stage.screen->SetOwnTimer(false);
  stage.screen->ScreenClear();
  stage.screen->StartTimer();
  EXPECT_FALSE(stage.screen->Timer().isActive());
  stage.screen->SetGLRenderType(TZoImageGL::glrNone);
  EXPECT_EQ(stage.screen->Renderer(), nullptr);
  stage.screen->ScreenPlay();  // nothing without a renderer
}

}  // namespace
}  // namespace zova
