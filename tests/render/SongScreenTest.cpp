// The song screen's state machine, layout, slide-in, time and meter, and its
// texts, without OpenGL: an injected clock and text measurer drive the
// renderers as the control's timer would.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/AEVar.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/objects/AEVChannel.h"
#include "media/AudioFile.h"
#include "render/gl/GLRBasic.h"
#include "render/gl/GLRImgDeform.h"
#include "render/gl/GLRTriangle.h"
#include "render/gl/SongTexts.h"

namespace zova {
namespace {

using S = TGLRenderSong;

// Every character 7 pixels wide, every text 16 high.
QSize Measure(int font, const std::string& text) {
  // The font argument is ignored, so width follows character count alone: "Titre : Abc" has 11
  // characters and measures 77 × 16, the width the layout tables below add up.
  return QSize(7 * static_cast<int>(text.size()), 16);
}

// A renderer of class R on a W × H screen with a clock the test moves.
template <class R>
struct Screen {
  // The renderer reads this through the clock set in the constructor. Tests that add to it
  // directly move time without an animation step, so the next Animate sees the whole jump.
  int64_t now = 1000;
  R r;
  // This is the only channel value the lookup below hands out. Tests write PositionMs and Level
  // into it to feed the renderer.
  TAEVChannel channel;
  explicit Screen(int w = 400, int h = 150) {
    // The lambdas capture this, so a Screen must stay where it was built: a copy or move would
    // leave the renderer reading the clock and channel of the old object.
    r.SetClock([this] { return now; });
    r.SetTextMeasurer(&Measure);
    r.SetTarget(w, h);
    // Only "/test/A" resolves. Any other path, an empty one included, yields nullptr, which the
    // tests observe as position −1 and level 0.
    r.SetChannelLookup(
        [this](const std::string& path) { return path == "/test/A" ? &channel : nullptr; });
  }
  // Moves the clock by `ms` in 10 ms ticks, animating at each.
  void Run(int64_t ms) {
    // The clock moves before each Animate, so every step is seen 10 ms later. A length that is not
    // a multiple of 10 rounds up: Run(15) gives two ticks, 20 ms.
    for (int64_t t = 0; t < ms; t += 10) {
      now += 10;
      r.Animate();
    }
  }
  // The loop is bounded at 10000 steps of 10 ms, 100 s of clock time, so a state that never comes
  // ends the loop instead of hanging, and the caller's own expectation then fails.
  void RunUntil(int state) {
    for (int i = 0; i < 10000 && r.State() != state; ++i) Run(10);
  }
};

TEST(SongTexts, Formats) {
  // Seconds round to the nearest whole second, half to even (60.5 gives 01:00, 61.5 gives 01:02),
  // and negatives show as 00:00. From 3600 s on, the hours come first with a prime: 3599.7 rounds
  // to 3600 and reads "1' 00:00", and 90000 s reads "25' 00:00".
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{3725.4, "1' 02:05"}, {65, "01:05"},        {59.6, "01:00"},
                   {0, "00:00"},         {3599.7, "1' 00:00"}, {60.5, "01:00"},
                   {61.5, "01:02"},      {-3, "00:00"},        {90000, "25' 00:00"}};
  for (const auto& d : durations) EXPECT_EQ(SongDurationText(d.seconds), d.text) << d.seconds;
  EXPECT_EQ(SampleRateText(22050), "22 Khz");
  EXPECT_EQ(SampleRateText(44100), "44 Khz");
  EXPECT_EQ(SampleRateText(22500), "22 Khz");  // half to even
  EXPECT_EQ(SampleRateText(0), "0 Khz");
  EXPECT_EQ(BitRateText(192), "192 bps");
  // Fractional bit rates also round half to even: 128.5 gives 128.
  EXPECT_EQ(BitRateText(128.5), "128 bps");
  EXPECT_EQ(TrackLineText(3, 12), "Morceau 3/12");
  // A total of 0 drops the "/total" part, and a track number of 0 empties the whole line.
  EXPECT_EQ(TrackLineText(3, 0), "Morceau 3");
  EXPECT_EQ(TrackLineText(0, 0), "");
  // Positions split into minutes:seconds and a three-digit millisecond field. Negatives read as
  // zero, and minutes do not roll over into hours, so 3600000 ms shows as "60:00".
  const struct {
    int64_t ms;
    const char *minSec, *millis;
  } positions[] = {{61234, "01:01", "234"},
                   {0, "00:00", "000"},
                   {-1, "00:00", "000"},
                   {3600000, "60:00", "000"},
                   {59999, "00:59", "999"}};
  for (const auto& p : positions) {
    std::string a, b;
    PositionTexts(p.ms, a, b);
    EXPECT_EQ(a, p.minSec);
    EXPECT_EQ(b, p.millis);
  }
}

TEST(SongStates, EventsMoveTheDisplayAsTheTableSays) {
  // (state before, event) → state after.
  const struct {
    // The rows show that Play restarts the start animation from the stopped, starting, playing,
    // paused and stopping states. None, Error and LoadingSong ignore every event listed for them.
    int from;
    char event;  // p play, s stop, z pause
    int to;
  } table[] = {
      {S::dsNone, 'p', S::dsNone},
      {S::dsStopped, 'p', S::dsStarting},
      {S::dsStarting, 'p', S::dsStarting},
      {S::dsPlaying, 'p', S::dsStarting},
      {S::dsPaused, 'p', S::dsStarting},
      {S::dsStopping, 'p', S::dsStarting},
      {S::dsError, 'p', S::dsError},
      {S::dsLoadingSong, 'p', S::dsLoadingSong},
      {S::dsNone, 's', S::dsNone},
      {S::dsLoading, 's', S::dsStopping},
      {S::dsStopped, 's', S::dsStopped},
      {S::dsStarting, 's', S::dsStopping},
      {S::dsPlaying, 's', S::dsStopping},
      {S::dsPaused, 's', S::dsStopping},
      {S::dsStopping, 's', S::dsStopping},
      {S::dsError, 's', S::dsError},
      {S::dsLoadingSong, 's', S::dsLoadingSong},
      {S::dsNone, 'z', S::dsNone},
      {S::dsLoading, 'z', S::dsLoading},
      {S::dsStopped, 'z', S::dsStopped},
      {S::dsStarting, 'z', S::dsPaused},
      {S::dsPlaying, 'z', S::dsPaused},
      {S::dsStopping, 'z', S::dsStopping},
  };
  // Each row gets a fresh Screen, so no state, pending play or progress carries from one row to
  // the next. SetState puts the display straight into the row's starting state without animating.
  for (const auto& row : table) {
    Screen<TGLRBasic> s;
    s.r.SetState(row.from);
    if (row.event == 'p') s.r.Play();
    if (row.event == 's') s.r.Stop();
    if (row.event == 'z') s.r.Pause();
    EXPECT_EQ(s.r.State(), row.to) << row.from << " " << row.event;
  }
  Screen<TGLRBasic> s;
  // Even without a file, SongLoaded enters the slide-in state.
  s.r.SongLoaded(nullptr, 0, 0);
  EXPECT_EQ(s.r.State(), S::dsLoading);
  s.r.Error();
  EXPECT_EQ(s.r.State(), S::dsError);
  s.r.Loading();
  EXPECT_EQ(s.r.State(), S::dsLoadingSong);
  s.r.Clear();
  EXPECT_EQ(s.r.State(), S::dsNone);
  EXPECT_STREQ(S::StatusWord(S::dsStarting), "Lecture...");
  EXPECT_STREQ(S::StatusWord(S::dsLoadingSong), "Chargement ...");
  // A value outside the states has an empty status word.
  EXPECT_STREQ(S::StatusWord(9), "");
}

TEST(SongStates, TimedTransitionsAndPlayDuringTheSlideIn) {
  Screen<TGLRBasic> s;
  // With a 500 ms loading length (progress 0.4 after 200 ms), this pins the tick of each change.
  // The slide-in leaves dsLoading at 520 ms and the waiting play starts one tick later. The start
  // animation then runs a little over 3000 ms and stopping about 1000 ms.
  s.r.SongLoaded(nullptr, 1, 2);
  s.Run(200);
  s.r.Play();  // while sliding in: waits
  EXPECT_EQ(s.r.State(), S::dsLoading);
  EXPECT_TRUE(s.r.PlayRequested());
  s.Run(300);  // progress reaches 1 at 500 ms, passes it at the next tick
  EXPECT_EQ(s.r.State(), S::dsLoading);
  s.Run(10);
  EXPECT_EQ(s.r.State(), S::dsLoading);  // progress 1.0 is not past the end
  s.Run(10);
  EXPECT_EQ(s.r.State(), S::dsStopped);
  s.Run(10);  // right after reaching "Arrete" the starting animation begins
  EXPECT_EQ(s.r.State(), S::dsStarting);
  EXPECT_FALSE(s.r.PlayRequested());
  s.Run(3000);
  EXPECT_EQ(s.r.State(), S::dsStarting);
  s.Run(20);
  EXPECT_EQ(s.r.State(), S::dsPlaying);
  // A minute of playing changes nothing: dsPlaying has no timed end and leaves only on an event.
  s.Run(60000);
  EXPECT_EQ(s.r.State(), S::dsPlaying);
  s.r.Stop();
  s.Run(1020);
  EXPECT_EQ(s.r.State(), S::dsStopped);

  // A stop cancels a play that waits for the slide-in.
  s.r.SongLoaded(nullptr, 0, 0);
  s.r.Play();
  s.r.Stop();
  s.RunUntil(S::dsStopped);
  // Fifty more milliseconds give a pending start its chance to appear; none must come.
  s.Run(50);
  EXPECT_EQ(s.r.State(), S::dsStopped);

  // A loading length of 0 ends the slide-in at the first tick.
  s.r.SetLoadingLength(0);
  s.r.SongLoaded(nullptr, 0, 0);
  s.Run(20);
  EXPECT_EQ(s.r.State(), S::dsStopped);
}

TEST(SongStates, PauseTwiceResumesWithTheProgressUnchanged) {
  Screen<TGLRBasic> s;
  // The start animation lasts 3000 ms, so progress is elapsed / 3000, one third after 1000 ms.
  s.r.SetState(S::dsStarting);
  s.Run(1000);
  const double before = s.r.Progress();
  EXPECT_NEAR(before, 1000.0 / 3000, 1e-9);
  s.r.Pause();
  EXPECT_EQ(s.r.State(), S::dsPaused);
  s.Run(5000);
  EXPECT_EQ(s.r.State(), S::dsPaused);
  s.r.Pause();
  EXPECT_EQ(s.r.State(), S::dsStarting);
  EXPECT_DOUBLE_EQ(s.r.Progress(), before);
  // A single manual tick instead of Run, so the only time counted after resuming is these 10 ms.
  s.now += 10;
  s.r.Animate();
  EXPECT_NEAR(s.r.Progress(), 1010.0 / 3000, 1e-9);  // the paused 5 s do not count

  s.r.SetState(S::dsPlaying);
  // Pausing from dsPlaying and pausing again returns to dsPlaying, not dsStarting: the resume goes
  // back to the state that was paused.
  s.r.Pause();
  s.Run(100);
  s.r.Pause();
  EXPECT_EQ(s.r.State(), S::dsPlaying);
  // Saving and restoring by hand (the player around a temporary display).
  s.r.SaveState();
  s.r.SetState(S::dsError);
  s.r.RestoreState();
  EXPECT_EQ(s.r.State(), S::dsPlaying);  // the state before the last SetState
}

TEST(SongStates, PositionComesFromTheChannelValue) {
  Screen<TGLRBasic> s;
  // This is set before any path exists, so the −1 below comes from the missing path, not from a
  // zero position.
  s.channel.PositionMs = 61234;
  s.r.SetState(S::dsPlaying);
  // Position is read during Animate, so each path change is followed by one tick before Position
  // is checked.
  s.Run(10);
  EXPECT_EQ(s.r.Position(), -1);  // no path yet
  s.r.SetChannelPath("/test/A");
  s.Run(10);
  EXPECT_EQ(s.r.Position(), 61234);
  // A path the lookup does not know gives −1 again, replacing the earlier value.
  s.r.SetChannelPath("/test/B");
  s.Run(10);
  EXPECT_EQ(s.r.Position(), -1);
}

// A variable of the engine's tree holding a channel value.
class TTestChannelVar : public TAEVar {
 public:
  using TAEVar::TAEVar;
  // Returns the member's address, so writes to value after registration are what the renderer
  // reads.
  TAEVal* GetValue() override { return &value; }
  TAEVChannel value;
};

TEST(SongStates, PositionAndLevelAreReadThroughTheVariableHeap) {
  // No channel lookup is given here, so the path resolves through the engine's variable heap, by
  // the registered name with a leading slash.
  auto var = std::make_unique<TTestChannelVar>("render_test_channel");
  TTestChannelVar* channel = var.get();
  ASSERT_TRUE(TAEVar::Register(var));
  channel->value.PositionMs = 4321;
  // Two 16-bit levels are packed in one word, 1000 low and 2000 high. The sampled slot keeps the
  // packed word unchanged.
  channel->value.Level = 1000 | (2000u << 16);

  int64_t now = 0;
  TGLRBasic r;
  // The clock stays at 0 throughout. This test only reads values and needs no time.
  r.SetClock([&] { return now; });
  r.SetTarget(400, 150);
  r.SetTextMeasurer(&Measure);
  r.SetChannelPath("/render_test_channel");
  r.SetState(S::dsPlaying);
  r.Animate();
  EXPECT_EQ(r.Position(), 4321);
  r.SampleLevel();
  EXPECT_EQ(r.Levels()[0], channel->value.Level);
  // Once the variable leaves the heap, the next Animate finds nothing under the path and Position
  // falls back to −1.
  EXPECT_TRUE(TAudioEngine::GetVarHeap().Remove(channel));
  r.Animate();
  EXPECT_EQ(r.Position(), -1);
}

TEST(SongLayout, LinesFitTheHeight) {
  const struct {
    int height;
    double titleY, albumY, artistY;
    double titleT, albumT, artistT;
  } table[] = {
      // a = h − 63, c = 16: three lines when a ≥ 48, two when a ≥ 32.
      {150, 55, 81, 107, 15, 15, 15},               // p = round(39 / 4) = 10
      {111, 45, 61, 77, 15, 15, 15},                // a = 48: p = 0
      {110, 50, 71, 71, 15, 15, 15 + 7 * 11 + 10},  // two lines: p = round(15 / 3) = 5
      {95, 45, 61, 61, 15, 15, 15 + 77 + 10},       // a = 32: p = 0
      {94, 53, 53, 53, 15, 15 + 77 + 10, 15 + 77 + 10 + 77 + 10},  // one line: p = round(7.5) = 8
      {40, 25, 25, 25, 15, 102, 189},  // a < c: p = round(-19.5) = -20 (half to even)
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.height);
    Screen<TGLRBasic> s(400, row.height);
    s.r.SetTexts("Abc", "Def", "Gh");  // "Titre : Abc" 11 chars, "Album : Def" 11, ...
    ASSERT_EQ(s.r.TitleLine(), "Titre : Abc");
    ASSERT_EQ(s.r.AlbumLine(), "Album : Def");
    s.r.SetState(S::dsLoading);
    // The first line sits at y 45 + p and each following row 16 + p lower. With fewer rows than
    // lines, later lines share the last row and move right, each after the previous line's 77
    // pixels of text and a 10-pixel gap, so 15 + 77 + 10 = 102.
    EXPECT_EQ(s.r.Title().y, row.titleY);
    EXPECT_EQ(s.r.Album().y, row.albumY);
    EXPECT_EQ(s.r.Artist().y, row.artistY);
    EXPECT_EQ(s.r.Title().target, row.titleT);
    EXPECT_EQ(s.r.Album().target, row.albumT);
    EXPECT_EQ(s.r.Artist().target, row.artistT);
    // Lines start at the screen width plus 10, off the right edge, ready to slide in.
    EXPECT_EQ(s.r.Title().x, 410);
    EXPECT_EQ(s.r.Artist().x, 410);
  }
}

TEST(SongLayout, SlideInMovesTheLinesInTurn) {
  Screen<TGLRBasic> s;  // 400 × 150, three lines, every target 15: d = 385
  s.r.SetTexts("Abc", "Def", "Gh");
  // SongLoaded without a file clears every text, so the texts are set again after it for the
  // slide-in to move.
  s.r.SongLoaded(nullptr, 0, 0);
  s.r.SetTexts("Abc", "Def", "Gh");
  // Each line lags the next by d: x = 15 + (1 − q)·3·385 − i·385, with i 0 for the artist, 1 for
  // the album and 2 for the title. A line stops at its target once it reaches it. At q 0.2 this
  // gives 939, 554 and 169.
  s.Run(100);  // q = 0.2
  EXPECT_DOUBLE_EQ(s.r.Artist().x, 15 + 0.8 * 3 * 385);
  EXPECT_DOUBLE_EQ(s.r.Album().x, 15 + 0.8 * 3 * 385 - 385);
  EXPECT_DOUBLE_EQ(s.r.Title().x, 15 + 0.8 * 3 * 385 - 770);
  // The details rise as 39q − 29, from −29 to 10, while the text alpha drops as 1 − 0.2q to 0.8.
  EXPECT_DOUBLE_EQ(s.r.DetailsY(), 39 * 0.2 - 29);
  EXPECT_DOUBLE_EQ(s.r.TextAlpha(), 1 - 0.2 * 0.2);
  // Alpha grows to 0.85 as a line nears its target, relative to its distance at q 0: 385 for the
  // title, 770 for the album.
  EXPECT_NEAR(s.r.LineAlpha(0), 0.85 * (1 - (s.r.Title().x - 15) / 385), 1e-12);
  EXPECT_NEAR(s.r.LineAlpha(1), 0.85 * (1 - (s.r.Album().x - 15) / 770), 1e-12);
  s.Run(150);  // q = 0.5: the title arrived (raised to its target), the others follow
  EXPECT_EQ(s.r.Title().x, 15);
  EXPECT_DOUBLE_EQ(s.r.LineAlpha(0), 0.85);
  EXPECT_GT(s.r.Artist().x, s.r.Album().x);
  // That makes 520 ms since SongLoaded, the tick at which the slide-in ends.
  s.Run(270);  // past the end: every line at its target, details at y 10
  EXPECT_EQ(s.r.State(), S::dsStopped);
  EXPECT_EQ(s.r.Album().x, 15);
  EXPECT_EQ(s.r.Artist().x, 15);
  EXPECT_DOUBLE_EQ(s.r.DetailsY(), 10);
  EXPECT_DOUBLE_EQ(s.r.TextAlpha(), 0.8);

  // A resize places the lines again at once (two lines now: p = round(5 / 3)).
  s.r.SetTarget(400, 100);
  EXPECT_EQ(s.r.Title().y, 45 + 2);
  EXPECT_EQ(s.r.Artist().target, 15 + 77 + 10);
  EXPECT_EQ(s.r.Artist().x, s.r.Artist().target);
}

TEST(SongLayout, TimeSlidesInAndOut) {
  Screen<TGLRBasic> s;
  s.r.SetState(S::dsStarting);
  // Before any tick the time sits at the bottom edge, y 150, and is invisible.
  EXPECT_EQ(s.r.TimeY(), 150);
  EXPECT_EQ(s.r.TimeAlpha(), 0);
  s.Run(60);  // q = 0.02, k = 3000 / 350: e = 0.1714...
  // e grows as q · 3000 / 350, so the time arrives after the first 350 ms of the 3000 ms start,
  // with y = round(150 − 15e) and alpha = e.
  const double e = 3000.0 / 350 * 0.02;
  EXPECT_EQ(s.r.TimeY(), std::nearbyint(150 - 15 * e));
  EXPECT_DOUBLE_EQ(s.r.TimeAlpha(), e);
  // Meanwhile the last line's alpha climbs from 0.85 to 1 over the whole start.
  EXPECT_DOUBLE_EQ(s.r.LineAlpha(2), 0.85 + 0.15 * 0.02);
  // By now e has passed 1, and both values hold at y 135 and alpha 1.
  s.Run(400);
  EXPECT_EQ(s.r.TimeY(), 135);
  EXPECT_EQ(s.r.TimeAlpha(), 1);
  s.RunUntil(S::dsPlaying);
  s.Run(10);
  EXPECT_EQ(s.r.TimeY(), 135);
  EXPECT_EQ(s.r.LineAlpha(0), 1);
  s.r.Stop();
  // On stop the slide runs backwards over the first 350 ms of 1000. out keeps falling below 0, so
  // y keeps growing while alpha stays at 0: at q 0.9, 150 − 15·(1 − 2.57) ≈ 174.
  s.Run(100);  // q = 0.1, k = 1000 / 350
  const double out = 1 - 1000.0 / 350 * 0.1;
  EXPECT_EQ(s.r.TimeY(), std::nearbyint(150 - 15 * out));
  EXPECT_DOUBLE_EQ(s.r.TimeAlpha(), out);
  s.Run(800);
  EXPECT_GE(s.r.TimeY(), 170);  // gone below the screen
  EXPECT_EQ(s.r.TimeAlpha(), 0);
}

TEST(SongMeter, HistoryShiftsEverySamplingInterval) {
  Screen<TGLRBasic> s;
  s.r.SetChannelPath("/test/A");
  // FillLevels sets all 40 slots. Slot 0 is the newest, and higher indexes are older.
  s.r.FillLevels(7);
  EXPECT_EQ(s.r.Levels()[39], 7u);
  s.channel.Level = 100;
  s.r.SampleLevel();  // interval not over: newest slot only
  EXPECT_EQ(s.r.Levels()[0], 100u);
  EXPECT_EQ(s.r.Levels()[1], 7u);
  // 80 ms after the sampling above, the history shifts by one before the newest slot is written.
  s.now += 80;
  s.channel.Level = 200;
  s.r.SampleLevel();
  EXPECT_EQ(s.r.Levels()[0], 200u);
  EXPECT_EQ(s.r.Levels()[1], 100u);
  // Only 79 ms after that shift, so the newest slot is overwritten without a shift.
  s.now += 79;
  s.r.SampleLevel();
  EXPECT_EQ(s.r.Levels()[1], 100u);
  // With interval 0 every call shifts, which moves 200 into slot 1.
  s.r.SetMeterInterval(0);  // every draw
  s.r.SampleLevel();
  EXPECT_EQ(s.r.Levels()[1], 200u);
  // An empty path resolves to no channel and samples level 0.
  s.r.SetChannelPath("");
  s.r.SampleLevel();
  EXPECT_EQ(s.r.Levels()[0], 0u);
}

TEST(SongBackgrounds, TriangleSpinsUpAndDown) {
  Screen<TGLRTriangle> s;
  s.r.SetState(S::dsStarting);
  EXPECT_EQ(s.r.Angle(), 0);
  EXPECT_EQ(s.r.Speed(), 0.5);
  // The first tick rounds an angle of 0.5 half to even to 0 and sets the speed to 10q, 10 · 10 /
  // 3000.
  s.Run(10);
  EXPECT_EQ(s.r.Angle(), 0);  // round(0.5) = 0: half to even
  EXPECT_DOUBLE_EQ(s.r.Speed(), 10 * 10.0 / 3000);
  s.Run(1490);  // q = 0.5
  EXPECT_DOUBLE_EQ(s.r.Alpha(), 0.5);
  // At full speed, each 10 ms tick adds 10 degrees, wrapped into [0, 360).
  s.RunUntil(S::dsPlaying);
  const double angle = s.r.Angle();
  s.Run(10);
  EXPECT_EQ(s.r.Angle(), std::fmod(angle + 10, 360));
  EXPECT_GE(s.r.Angle(), 0);
  EXPECT_LT(s.r.Angle(), 360);
  s.r.Stop();
  // Halfway through the 1000 ms stop, alpha and speed are half their full values of 1 and 10.
  s.Run(500);
  EXPECT_NEAR(s.r.Alpha(), 0.5, 1e-9);
  EXPECT_NEAR(s.r.Speed(), 5, 1e-9);
  s.r.SongLoaded(nullptr, 0, 0);  // entering the slide-in resets it
  EXPECT_EQ(s.r.Angle(), 0);
  EXPECT_EQ(s.r.Alpha(), 0);
}

TEST(SongBackgrounds, WavingPictureFadesInAndFreezesWhenPaused) {
  Screen<TGLRImgDeform> s;
  EXPECT_FLOAT_EQ(s.r.Point(0, 0)[0], -16);
  EXPECT_FLOAT_EQ(s.r.Point(0, 0)[1], -8);
  EXPECT_FLOAT_EQ(s.r.Point(16, 16)[0], 2 * std::sin(160 * M_PI / 360) + 16);
  s.r.SetState(S::dsStarting);
  s.Run(1500);  // 150 ticks, q = 0.5
  // One frame per tick while starting, so 150 frames bring the phase to 600. Picture alpha is 0.9q
  // and text alpha 0.1 + 0.7q, here at q 0.5.
  EXPECT_EQ(s.r.FrameCount(), 150);
  EXPECT_FLOAT_EQ(s.r.Phase(), 600);
  EXPECT_DOUBLE_EQ(s.r.PictureAlpha(), 0.45);
  EXPECT_DOUBLE_EQ(s.r.TextAlpha(), 0.7 * 0.5 + 0.1);
  s.r.Pause();
  s.Run(1000);
  // Paused ticks add no frames.
  EXPECT_EQ(s.r.FrameCount(), 150);
  s.r.Pause();
  s.RunUntil(S::dsPlaying);
  s.Run(100);
  s.r.Stop();
  s.Run(500);
  EXPECT_NEAR(s.r.PictureAlpha(), 0.45, 1e-9);
  EXPECT_NEAR(s.r.TextAlpha(), 0.4, 1e-9);
  s.r.Clear();
  EXPECT_EQ(s.r.FrameCount(), 0);
  EXPECT_EQ(s.r.PictureAlpha(), 0);
}

TEST(SongInfo, TextsOfRealFiles) {
  // The test is skipped, not failed, without the programs that build its files.
  if (!test::HaveProgram("sox") || !test::HaveProgram("lame")) GTEST_SKIP() << "needs sox, lame";
  test::TempDir dir;
  std::filesystem::create_directories(dir / "Mon album");
  const std::string wav = (dir / "Mon album" / "chanson.wav").string();
  const std::string mp3 = (dir / "tagged.mp3").string();
  // 65 s of a 440 Hz sine, mono at 22050 Hz, which the screen must show as "01:05" and "22 Khz".
  ASSERT_EQ(
      test::RunProcess({"sox", "-n", "-r", "22050", "-c", "1", wav, "synth", "65", "sine", "440"})
          .exitCode,
      0);
  // Title, artist and album tags with accented letters, compared below in full; the 128 kbit/s
  // rate shows as "128 bps".
  ASSERT_EQ(test::RunProcess({"lame", "--quiet", "-b", "128", "--tt", "Été indien", "--ta", "Zoé",
                              "--tl", "Ça ira", wav, mp3})
                .exitCode,
            0);

  Screen<TGLRBasic> s;
  TAudioFile file;
  ASSERT_TRUE(file.Open(wav));
  s.r.SongLoaded(&file, 3, 0);
  EXPECT_EQ(s.r.State(), S::dsLoading);
  EXPECT_EQ(s.r.TrackLine(), "Morceau 3");
  // The title comes from the file name without its extension and the album from the folder holding
  // it. A trailing * marks each guess.
  EXPECT_EQ(s.r.TitleLine(), "Titre : chanson*");  // guessed from the names
  EXPECT_EQ(s.r.AlbumLine(), "Album : Mon album*");
  EXPECT_EQ(s.r.ArtistLine(), "Artiste : inconnu");
  EXPECT_EQ(s.r.FileName(), "WAV");
  EXPECT_EQ(s.r.SampleRate(), "22 Khz");
  EXPECT_EQ(s.r.Duration(), "01:05");
  // Only non-emptiness is checked; the exact format name is not fixed here.
  EXPECT_FALSE(s.r.FormatName().empty());

  TAudioFile tagged;
  ASSERT_TRUE(tagged.Open(mp3));
  s.r.SongLoaded(&tagged, 2, 12);
  EXPECT_EQ(s.r.TrackLine(), "Morceau 2/12");
  EXPECT_EQ(s.r.TitleLine(), "Titre : Été indien");
  EXPECT_EQ(s.r.ArtistLine(), "Artiste : Zoé");
  EXPECT_EQ(s.r.AlbumLine(), "Album : Ça ira");
  EXPECT_EQ(s.r.BitRate(), "128 bps");
  EXPECT_EQ(s.r.FileName(), "MP3");

  s.r.SongLoaded(nullptr, 5, 6);  // no file: every text cleared
  EXPECT_EQ(s.r.TrackLine(), "");
  EXPECT_EQ(s.r.TitleLine(), "");
  EXPECT_EQ(s.r.Duration(), "");
  s.r.SongLoaded(&tagged, 2, 12);
  // Clear empties the texts as well as returning to dsNone.
  s.r.Clear();
  EXPECT_EQ(s.r.TitleLine(), "");
  EXPECT_EQ(s.r.State(), S::dsNone);
}

}  // namespace
}  // namespace zova
