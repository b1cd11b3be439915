/*
 * Lays out, animates and draws the song information on top of the TGLRenderSong state machine. The
 * Enter and Tick hooks move three text lines, the details line, the playing time and their alphas
 * according to the state's progress, and SetTarget and ComputeLayout place the lines for the
 * current size and fonts. Player events fill the texts before the base class enters the loading
 * state, so the layout measures the new texts. Draw reads all this shared state each frame, and
 * AddToFrameKey folds the same values into a key. The level history is sampled from the channel
 * while the meter is drawn.
 */
#include "render/gl/GLRenderSongInfo.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>

#include "common/Translate.h"
#include "engine/objects/AEVChannel.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "render/gl/FrameKey.h"
#include "render/gl/SongTexts.h"

namespace zova {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Nothing is drawn at this alpha or below: an invisible shape would still
// take its pixels from everything drawn after it in the frame.
bool Visible(double alpha) {
  // The threshold is 1/512 of full alpha.
  return alpha > 1.0 / 512;
}

int64_t Round(double value) {
  // nearbyint rounds in the current rounding mode, to nearest by default.
  return static_cast<int64_t>(std::nearbyint(value));
}

std::string Text(const char* french) {
  return Tr(french);
}

std::string OrUnknown(const std::string& text) {
  // Empty fields show as the translated word for unknown.
  return text.empty() ? Text("inconnu") : text;
}

// The file's type as the details line shows it: its extension, upper-cased.
std::string FileType(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // Only a dot after the last slash counts: "dir.x/file" gives "" and "a/song.mp3" gives "MP3".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return QString::fromUtf8(fileName.substr(dot + 1)).toUpper().toStdString();
}

}  // namespace

TGLRenderSongInfo::TGLRenderSongInfo() = default;

TGLRenderSongInfo::~TGLRenderSongInfo() = default;

void TGLRenderSongInfo::CreateSongFonts() {
  Invalidate();
  // The font table is emptied first, so these two become the only fonts, and their indices are
  // kept for every later text call.
  ClearFonts();
  largeFont_ = CreateFont(largeFontSpec_.name, largeFontSpec_.size, largeFontSpec_.style);
  smallFont_ = CreateFont(smallFontSpec_.name, smallFontSpec_.size, smallFontSpec_.style);
}

void TGLRenderSongInfo::InitGL() {
  TGLRenderSong::InitGL();
  glEnable(GL_BLEND);
  // Standard alpha blending, which every SetColor alpha in Draw relies on.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  CreateSongFonts();
}

void TGLRenderSongInfo::SetTarget(int width, int height) {
  TGLRenderSong::SetTarget(width, height);
  // Only states that show the lines are laid out again. Outside the slide-in the lines jump
  // straight to their new targets; during it, TickLoading moves them from the new targets on its
  // next tick.
  if (State() >= dsLoading && State() <= dsStopping) {
    ComputeLayout();
    if (State() != dsLoading) {
      title_.x = title_.target;
      album_.x = album_.target;
      artist_.x = artist_.target;
    }
  }
}

void TGLRenderSongInfo::ApplySkin(const TGLRSkin& skin) {
  TGLRenderSong::ApplySkin(skin);
  // Colours are masked to 24 bits so a high byte in the skin value cannot reach SetColor.
  boxFill_ = skin.panelFillColor & 0xFFFFFF;
  boxFrame_ = skin.panelBorderColor & 0xFFFFFF;
  boxAlpha_ = std::clamp(skin.panelOpacity, 0.0, 1.0);
  meterLeft_ = skin.meterLeftColor & 0xFFFFFF;
  meterRight_ = skin.meterRightColor & 0xFFFFFF;
  meterLine_ = skin.meterLineColor & 0xFFFFFF;
  smallFontSpec_ = skin.smallFont;
  largeFontSpec_ = skin.bigFont;
  // Fonts are rebuilt only when some already exist or a QGuiApplication runs, since CreateFont
  // needs one.
  if (FontCount() > 0 || qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    CreateSongFonts();
  SetTarget(Width(), Height());  // the lines follow the new fonts
}

void TGLRenderSongInfo::SetTexts(const std::string& title, const std::string& album,
                                 const std::string& artist) {
  // Each line carries its translated prefix, so the layout measures prefix and value together.
  titleLine_ = Text("Titre : ") + OrUnknown(title);
  albumLine_ = Text("Album : ") + OrUnknown(album);
  artistLine_ = Text("Artiste : ") + OrUnknown(artist);
  SetTarget(Width(), Height());  // lines already shown take their new places
  Invalidate();
}

void TGLRenderSongInfo::SongLoaded(const TAudioFile* file, int index, int count) {
  // Every text is cleared first, so a null file leaves a blank display that still enters the
  // loading state.
  trackLine_.clear();
  titleLine_.clear();
  albumLine_.clear();
  artistLine_.clear();
  formatName_.clear();
  sampleRate_.clear();
  bitRate_.clear();
  duration_.clear();
  fileName_.clear();
  if (file) {
    trackLine_ = TrackLineText(index, count);
    std::string title, album, artist;
    TAudioFileList::GetSongInfo(*file, title, album, artist);
    SetTexts(title, album, artist);
    fileName_ = FileType(file->FileName());
    SetDetails(file->Info());
  }
  Invalidate();
  // Called last: the base class enters loading, whose EnterLoading lays out the texts set above.
  TGLRenderSong::SongLoaded(file, index, count);
}

void TGLRenderSongInfo::SetDetails(const TAudioFileInfo* info) {
  formatName_.clear();
  sampleRate_.clear();
  bitRate_.clear();
  duration_.clear();
  if (info == nullptr) return;
  // A stream tells its rates once it is open, and a radio has no length:
  // what is not known stays blank rather than reading 0.
  const bool stream =
      info->AudioType() == TAudioType::Net || info->AudioType() == TAudioType::Radio;
  formatName_ = info->GetChannelMode();
  // Files that are not streams always show their values, 0 included; a stream shows only values
  // above 0.
  if (!stream || info->GetSampleRate() > 0) sampleRate_ = SampleRateText(info->GetSampleRate());
  if (!stream || info->GetBitRate() > 0) bitRate_ = BitRateText(info->GetBitRate());
  if (!stream || info->GetDuration() > 0) duration_ = SongDurationText(info->GetDuration());
}

void TGLRenderSongInfo::SongTextsChanged(const TAudioFile* file) {
  // An empty title line means no song texts are shown, so there is nothing to update.
  if (file == nullptr || titleLine_.empty()) return;  // nothing shown to change
  std::string title, album, artist;
  TAudioFileList::GetSongInfo(*file, title, album, artist);
  // Details come first; SetTexts then relays out and invalidates once for both.
  SetDetails(file->Info());
  SetTexts(title, album, artist);
}

void TGLRenderSongInfo::Clear() {
  trackLine_.clear();
  titleLine_.clear();
  albumLine_.clear();
  artistLine_.clear();
  formatName_.clear();
  sampleRate_.clear();
  bitRate_.clear();
  duration_.clear();
  fileName_.clear();
  // The base Clear enters dsNone, whose EnterNone restores the picture's full alpha.
  TGLRenderSong::Clear();
}

void TGLRenderSongInfo::EnterNone() {
  textAlpha_ = 1;
}

void TGLRenderSongInfo::ComputeLayout() {
  // Layout can run before InitGL, so the fonts are made here on demand when a GUI application
  // exists.
  if (FontCount() == 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    CreateSongFonts();
  // a is the height left for the lines once the fixed top and bottom bands are taken; c is the
  // large font's line height.
  const double a = Height() - 63;
  const double c = TextExtent(largeFont_, albumLine_).height();
  title_.target = album_.target = artist_.target = 15;
  if (a >= 3 * c) {
    // With three rows the spare height is split into four equal gaps. E.g. height 200 and c 15: a
    // is 137, p is round(92 / 4) = 23, and the baselines are 68, 106 and 144.
    const double p = static_cast<double>(Round((a - 3 * c) / 4));
    title_.y = p + 45;
    album_.y = title_.y + c + p;
    artist_.y = album_.y + c + p;
  } else if (a >= 2 * c) {
    // Two rows: three gaps, with the artist 10 px after the album text on the album's row.
    const double p = static_cast<double>(Round((a - 2 * c) / 3));
    title_.y = p + 45;
    album_.y = title_.y + c + p;
    // The artist follows the album on its line.
    artist_.target = album_.target + TextExtent(largeFont_, albumLine_).width() + 10;
    artist_.y = album_.y;
  } else {
    // One row: all three lines follow each other on the title's row, 10 px apart.
    const double p = static_cast<double>(Round((a - c) / 2));
    title_.y = p + 45;
    album_.target = 15 + TextExtent(largeFont_, titleLine_).width() + 10;
    album_.y = title_.y;
    artist_.target = album_.target + TextExtent(largeFont_, albumLine_).width() + 10;
    artist_.y = title_.y;
  }
}

void TGLRenderSongInfo::EnterLoading() {
  ComputeLayout();
  // All lines start 10 px past the right edge; TickLoading moves them in.
  title_.x = album_.x = artist_.x = Width() + 10;
  textAlpha_ = 1;
}

void TGLRenderSongInfo::TickLoading() {
  // The last tick of a slide-in may come a little after its end: the
  // layout stops where it ends.
  const double q = std::min(Progress(), 1.0);
  // Each d is the distance from the right edge to a line's target.
  const double d1 = static_cast<double>(Round(Width() - title_.target));
  const double d2 = static_cast<double>(Round(Width() - album_.target));
  const double d3 = static_cast<double>(Round(Width() - artist_.target));
  // The lines move as one train: the artist leads off-screen and each earlier line trails it by
  // its own distance, each clamped at its target. E.g. width 400 and all targets 15 (each d is
  // 385): at q 0 the title sits at 400; at q 2/3 the title and album are in place and the artist
  // is at 400; at q 1 all are at 15.
  artist_.x = artist_.target + (1 - q) * (d1 + d2 + d3);
  album_.x = artist_.x - d2;
  title_.x = album_.x - d1;
  for (TLine* line : {&title_, &album_, &artist_}) line->x = std::max(line->x, line->target);
  // The details line comes down from y -29 to 10 while the picture fades from alpha 1 to 0.8.
  detailsY_ = 39 * q - 29;
  textAlpha_ = 1 - 0.2 * q;
}

void TGLRenderSongInfo::EnterStarting() {
  timeAlpha_ = 0;
  // The time starts at the bottom edge, fully transparent.
  timeY_ = Height();
}

void TGLRenderSongInfo::TickStarting() {
  TGLRenderSong::TickStarting();
  const double q = std::min(Progress(), 1.0);
  if (timeY_ > Height() - 15) {
    // k makes the rise take about 350 ms however long the starting animation is. E.g. a 3000 ms
    // start gives k about 8.57, so e reaches 1 at q about 0.117, which is 350 ms.
    const double k = StartingLength() <= 350 ? 1.0 : StartingLength() / 350.0;
    const double e = std::min(k * q, 1.0);
    // The time rises 15 px, from the bottom edge up to its resting baseline.
    timeY_ = static_cast<double>(Round(Height() - 15 * e));
    timeAlpha_ = e;
  } else {
    // In place: fully shown (the last step may have stopped just short).
    timeY_ = Height() - 15;
    timeAlpha_ = 1;
  }
}

void TGLRenderSongInfo::TickPlaying() {
  TGLRenderSong::TickPlaying();
  // The time is pinned in place for as long as the song plays.
  timeY_ = Height() - 15;
}

void TGLRenderSongInfo::TickStopping() {
  const double q = std::min(Progress(), 1.0);
  if (timeY_ < Height() + 20) {
    // The time sinks and fades over about 350 ms.
    const double k = StoppingLength() <= 350 ? 1.0 : StoppingLength() / 350.0;
    // e goes negative past that point, which keeps the time sinking below the bottom edge. Updates
    // stop once it is 20 px below.
    const double e = 1 - k * q;
    timeY_ = static_cast<double>(Round(Height() - 15 * e));
    // The alpha stays at 0 once e is negative.
    timeAlpha_ = std::max(e, 0.0);
  }
}

double TGLRenderSongInfo::Distance(int line) const {
  const double d1 = static_cast<double>(Round(Width() - title_.target));
  const double d2 = static_cast<double>(Round(Width() - album_.target));
  const double d3 = static_cast<double>(Round(Width() - artist_.target));
  // Cumulative distances, matching how far each line starts from its target in TickLoading's
  // train.
  return line == 0 ? d1 : line == 1 ? d1 + d2 : d1 + d2 + d3;
}

double TGLRenderSongInfo::LineAlpha(int line) const {
  const double q = std::min(Progress(), 1.0);
  switch (State()) {
    case dsLoading: {
      const TLine& l = line == 0 ? title_ : line == 1 ? album_ : artist_;
      const double distance = Distance(line);
      if (distance <= 0) return 0.85;
      // During the slide-in each line fades from 0 at its starting place to 0.85 at its target. A
      // distance of 0 or less, where the target is at or past the right edge, gives 0.85 straight
      // away.
      return std::clamp(0.85 * (1 - (l.x - l.target) / distance), 0.0, 0.85);
    }
    case dsStarting:
      // Starting brightens the lines from 0.85 to 1, and stopping (below) dims them back.
      return 0.85 + 0.15 * q;
    case dsPlaying:
      return 1;
    case dsStopping:
      return 0.85 + 0.15 * (1 - q);
    default:
      return 0.85;
  }
}

void TGLRenderSongInfo::AddToFrameKey(TFrameKey& key) {
  const int state = State();
  // The key gathers every value that changes what Draw shows, so equal keys mean equal frames.
  key.Add(state).Add(title_.x).Add(album_.x).Add(artist_.x).Add(detailsY_).Add(textAlpha_);
  key.Add(timeY_).Add(timeAlpha_).Add(MeterStyle());
  if (state == dsLoading || state == dsStarting || state == dsStopping)
    key.Add(std::min(Progress(), 1.0));
  if (state >= dsStarting && state <= dsStopping) key.Add(Position());
  // Style 0 shows the meter in every state with lines. Style 1 shows it only from starting on,
  // since Draw hides it while loading or stopped.
  const bool meterShown = MeterStyle() == 0 || (MeterStyle() == 1 && state >= dsStarting);
  if (state >= dsLoading && state <= dsStopping && MeterStyle() != -1 && meterShown) {
    // The meter moves when a shift is due or the level changed.
    const TAEVChannel* channel = Channel();
    // Adding whether a shift is due makes the key change when the history is about to scroll, even
    // if the level itself did not change.
    key.Add(channel ? channel->Level : 0u).Add(Now() - lastShift_ >= MeterInterval());
    for (uint32_t level : levels_) key.Add(level);
  }
}

int TGLRenderSongInfo::FrameInterval() {
  const int least = MinFrameInterval();
  // A least interval of 0 or less is passed through unchanged, and every state but playing over a
  // still background uses the least interval.
  if (least <= 0 || State() != dsPlaying || BackgroundMoves()) return least;
  const int step = MeterStyle() == -1 ? kSteadyFrameInterval : MeterInterval();
  // E.g. a least of 16 gives 80 for a meter interval of 80 or 200, and for no meter. A least of
  // 100 gives 100.
  return std::clamp(step, least, std::max(least, kSteadyFrameInterval));
}

uint64_t TGLRenderSongInfo::FrameKey() {
  TFrameKey key;
  AddToFrameKey(key);
  return key.Value();
}

void TGLRenderSongInfo::FillLevels(uint32_t level) {
  levels_.fill(level);
  // Resetting the shift clock keeps the filled history from scrolling at once.
  lastShift_ = Now();
}

void TGLRenderSongInfo::SampleLevel() {
  const int64_t now = Now();
  if (now - lastShift_ >= MeterInterval()) {
    // Moves every entry one slot older, dropping the oldest.
    std::copy_backward(levels_.begin(), levels_.end() - 1, levels_.end());
    lastShift_ = now;
  }
  const TAEVChannel* channel = Channel();
  // Slot 0 is overwritten on every call, so between shifts it follows the latest level.
  levels_[0] = channel ? channel->Level : 0;
}

void TGLRenderSongInfo::DrawPanel(double left, double top, double right, double bottom,
                                  double alpha) {
  if (!Visible(alpha)) return;
  SetColor(boxFill_, alpha);
  FillRect(left, top, right, bottom);
  SetColor(boxFrame_, alpha);
  FrameRect(left, top, right, bottom, 2);
}

void TGLRenderSongInfo::DrawLevelMeter() {
  if (MeterStyle() == -1) return;
  SampleLevel();
  const double w = Width(), h = Height();
  const double q = std::min(Progress(), 1.0);
  for (int i = 0; i < kLevelSlots; ++i) {
    // Left level from the low 16 bits, right level from the high 16 bits, each out of 65535.
    const double left = levels_[static_cast<size_t>(i)] & 0xFFFF;
    const double right = levels_[static_cast<size_t>(i)] >> 16;
    // Older entries fade: slot 0 is at 0.975 and slot 39 at 0, which Visible skips.
    double alpha = (39.0 - i) / 40.0;
    if (MeterStyle() == 0) {
      if (!Visible(alpha)) continue;
      // Style 0: bars 9 px apart leftward from 10 px inside the right edge, each a 4 px left half
      // and a 4 px right half, rising from 35 px above the bottom by the level's share of the full
      // height.
      const double x = w - 9 * (i + 1) - 10;
      const double bottom = h - 35;
      SetColor(meterLeft_, alpha);
      FillRect(x, bottom - h * left / 65535, x + 4, bottom);
      SetColor(meterRight_, alpha);
      FillRect(x + 4, bottom - h * right / 65535, x + 8, bottom);
    } else {
      // Style 1 is hidden while loading or stopped, and fades in and out with the starting and
      // stopping progress.
      if (State() == dsLoading || State() == dsStopped) alpha = 0;
      if (State() == dsStarting) alpha *= q;
      if (State() == dsStopping) alpha *= 1 - q;
      if (!Visible(alpha)) continue;
      const double x = w - 5 * (i + 1) - 10;
      const double centre = (h - 15) - 50;
      SetColor(meterLine_, alpha);
      FillRect(x - 6, centre, x + 4, centre + 1);
      const double l = 100 * left / 65535, r = 100 * right / 65535;
      const double top = centre - (l + r) / 2;
      SetColor(meterLeft_, alpha);
      FillRect(x, top, x + 4, top + l);
      SetColor(meterRight_, alpha);
      FillRect(x, top + l, x + 4, top + l + r);
    }
  }
}

void TGLRenderSongInfo::Draw() {
  DrawBorders();
  // Texturing is off for the flat shapes and text; only the picture at the end turns it back on.
  glDisable(GL_TEXTURE_2D);
  const int state = State();
  const double w = Width(), h = Height();

  if (state >= dsLoading && state <= dsStopping) {
    // Status line: the track line and the display's status word.
    if (!trackLine_.empty()) {
      const double y = h - 15;
      const double tw = TextExtent(smallFont_, trackLine_).width();
      SetColor(kWhite, 1);
      DrawTextAt(trackLine_, smallFont_, y, 20);
      // The panel is sized to the track line: from 10 px to 10 px past the text's end.
      DrawPanel(10, y - 12, 20 + tw + 10, y + 5, boxAlpha_);
      SetColor(kWhite, 0.75);
      // The status word starts 40 px after the track text.
      DrawTextAt(Text(StatusWord(state)), smallFont_, y, 20 + tw + 40);
    }
    // Playing time.
    if (state >= dsStarting && state <= dsStopping && Visible(timeAlpha_)) {
      std::string minutesSeconds, milliseconds;
      PositionTexts(Position(), minutesSeconds, milliseconds);
      const double w1 = TextExtent(largeFont_, minutesSeconds).width();
      const double w2 = TextExtent(smallFont_, milliseconds).width();
      // Minutes and seconds in the large font, then milliseconds in the small font 3 px after,
      // right-aligned 13 px from the edge.
      const double tw = w1 + w2 + 13;
      SetColor(kWhite, timeAlpha_);
      DrawTextAt(minutesSeconds, largeFont_, timeY_, w - tw);
      DrawTextAt(milliseconds, smallFont_, timeY_, w - tw + w1 + 3);
      // The panel fades together with the time.
      DrawPanel(w - tw - 10, timeY_ - 15, w - 10, timeY_ + 5, boxAlpha_ * timeAlpha_);
    }
    // Title, album, artist (or the pause message).
    if (state == dsPaused) {
      DrawMessage(Text("Pause"), kWhite, 0.7);
    } else {
      const TLine* lines[] = {&title_, &album_, &artist_};
      const std::string* texts[] = {&titleLine_, &albumLine_, &artistLine_};
      for (int i = 0; i < 3; ++i) {
        const double alpha = LineAlpha(i);
        // Lines still at or past the right edge are skipped.
        if (!Visible(alpha) || lines[i]->x >= w) continue;
        SetColor(kWhite, alpha);
        DrawTextAt(*texts[i], largeFont_, lines[i]->y, lines[i]->x);
      }
    }
    // Details line.
    const double y0 = detailsY_ + 10;
    // The file type's fixed colour is set directly, without SetColor.
    glColor4d(1, 0.4, 0.4, 1);
    DrawTextAt(fileName_, smallFont_, y0, 15);
    SetColor(kWhite, 1);
    DrawTextAt(formatName_, smallFont_, y0, 45);
    DrawTextAt(sampleRate_, smallFont_, y0, 110);
    DrawTextAt(bitRate_, smallFont_, y0, 150);
    // The duration is right-aligned 13 px from the edge.
    DrawTextAt(duration_, smallFont_, y0, w - TextExtent(smallFont_, duration_).width() - 13);
    DrawPanel(10, detailsY_, w - 10, detailsY_ + 15, boxAlpha_);
    DrawLevelMeter();
  } else if (state == dsError) {
    DrawMessage(Text("Erreur de chargement"), kWhite, 0.7);
  } else if (state == dsNone) {
    DrawMessage(Text("Aucun morceau"), kWhite, 0.7);
  } else if (state == dsLoadingSong) {
    if (trackLine_.empty()) {
      DrawMessage(Text("Chargement ..."), kWhite, 0.7);
    } else {
      // The track line replaces the %s placeholder in the translated message.
      const QString message = QString::fromUtf8(Tr("Chargement : %s"))
                                  .replace(QLatin1String("%s"), QString::fromStdString(trackLine_));
      DrawMessage(message.toStdString(), kWhite, 0.7);
    }
  }

  // The picture shows wherever nothing was drawn yet in the frame.
  const TGLBMP* picture = Picture();
  // A texture name of 0 means no texture was built yet, for example before a context was ready.
  if (picture && picture->TextureName() != 0 && Visible(textAlpha_)) {
    glEnable(GL_TEXTURE_2D);
    picture->Bind();
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    SetColor(kWhite, textAlpha_);
    glBegin(GL_QUADS);
    // The texture's t coordinate runs from the bottom (y = h) to the top (y = 0), covering the
    // whole target.
    glTexCoord2d(0, 0);
    glVertex2d(0, h);
    glTexCoord2d(1, 0);
    glVertex2d(w, h);
    glTexCoord2d(1, 1);
    glVertex2d(w, 0);
    glTexCoord2d(0, 1);
    glVertex2d(0, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }
}

}  // namespace zova
