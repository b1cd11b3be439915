#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "render/gl/GLRSkin.h"
#include "render/gl/GLRenderSong.h"

namespace zova {

class TFrameKey;

// The song's information over the background: the track line with the
// display's status word, the playing time, the title, album and artist
// lines that slide in from the right, the details line (file type, channel
// mode, sample rate, bit rate, duration) and the scrolling level meter.
// Each effect draws its background, then calls Draw of this class.
//
// Layout and animation need no OpenGL (only a text measurer), so they can
// be driven with an injected clock and measurer.
class TGLRenderSongInfo : public TGLRenderSong {
 public:
  // A line that slides in: current x, y (baseline) and target x.
  struct TLine {
    double x = 0, y = 0, target = 0;
  };
  static constexpr int kLevelSlots = 40;

  TGLRenderSongInfo();
  ~TGLRenderSongInfo() override;

  // Blending on; the large font (index 0) and the small font (index 1).
  void InitGL() override;
  void SetTarget(int width, int height) override;
  // Also the panel colours and opacity, the level meter's colours and the
  // two fonts; the layout follows the new fonts.
  void ApplySkin(const TGLRSkin& skin) override;
  // While a song plays with its texts in place over a still background,
  // only the time and the level meter move: a frame each meter step
  // (the sampling interval, at most kSteadyFrameInterval), at least
  // MinFrameInterval apart. Otherwise MinFrameInterval.
  int FrameInterval() override;
  static constexpr int kSteadyFrameInterval = 80;

  void SongLoaded(const TAudioFile* file, int index, int count) override;
  void SongTextsChanged(const TAudioFile* file) override;
  void Clear() override;
  void EnterNone() override;
  void EnterLoading() override;
  void EnterStarting() override;
  void TickLoading() override;
  void TickStarting() override;
  void TickPlaying() override;
  void TickStopping() override;
  void Draw() override;

  // The texts (title, album and artist lines already prefixed).
  const std::string& TrackLine() const { return trackLine_; }
  const std::string& TitleLine() const { return titleLine_; }
  const std::string& AlbumLine() const { return albumLine_; }
  const std::string& ArtistLine() const { return artistLine_; }
  const std::string& FormatName() const { return formatName_; }
  const std::string& SampleRate() const { return sampleRate_; }
  const std::string& BitRate() const { return bitRate_; }
  const std::string& Duration() const { return duration_; }
  const std::string& FileName() const { return fileName_; }
  // Sets the texts directly (the screen of an address without information).
  void SetTexts(const std::string& title, const std::string& album, const std::string& artist);
  // The details line: channel mode, rate, bit rate and length of `info`.
  void SetDetails(const TAudioFileInfo* info);

  const TLine& Title() const { return title_; }
  const TLine& Album() const { return album_; }
  const TLine& Artist() const { return artist_; }
  double DetailsY() const { return detailsY_; }
  double TextAlpha() const { return textAlpha_; }
  void SetTextAlpha(double alpha) { textAlpha_ = alpha; }
  double TimeAlpha() const { return timeAlpha_; }
  double TimeY() const { return timeY_; }
  int LargeFont() const { return largeFont_; }
  int SmallFont() const { return smallFont_; }
  // The alpha of each of the three lines as drawn in the current state.
  double LineAlpha(int line) const;

  // Level history, newest first: left level in the low 16 bits, right in
  // the high 16 bits.
  const std::array<uint32_t, kLevelSlots>& Levels() const { return levels_; }
  void FillLevels(uint32_t level);
  uint32_t MeterLeftColor() const { return meterLeft_; }
  uint32_t MeterRightColor() const { return meterRight_; }
  uint32_t MeterLineColor() const { return meterLine_; }
  // One meter step: shifts the history when the sampling interval passed,
  // then stores the channel's current level as the newest value.
  void SampleLevel();

 protected:
  uint64_t FrameKey() override;
  // What the song information shows in a frame (backgrounds add theirs).
  void AddToFrameKey(TFrameKey& key);
  // Whether the background moves by itself while a song plays (the
  // spinning triangle, the waving picture).
  virtual bool BackgroundMoves() const { return false; }
  // The font table from the skin's fonts (QGuiApplication needed).
  void CreateSongFonts();
  // Places the lines (y and target x) for the current size and fonts.
  void ComputeLayout();

 private:
  void DrawPanel(double left, double top, double right, double bottom, double alpha);
  void DrawLevelMeter();
  double Distance(int line) const;

  std::string trackLine_, titleLine_, albumLine_, artistLine_;
  std::string formatName_, sampleRate_, bitRate_, duration_, fileName_;
  TLine title_, album_, artist_;
  double detailsY_ = -29;
  double textAlpha_ = 1;
  double timeAlpha_ = 0;
  double timeY_ = 0;
  int largeFont_ = 0;
  int smallFont_ = 1;
  std::array<uint32_t, kLevelSlots> levels_{};
  int64_t lastShift_ = 0;
  uint32_t boxFill_ = 0x808080;
  uint32_t boxFrame_ = 0x7F7F7F;
  double boxAlpha_ = 1.0;
  uint32_t meterLeft_ = 0x0000FF;   // red
  uint32_t meterRight_ = 0xFF0000;  // blue
  uint32_t meterLine_ = 0x00FF00;   // green
  TGLRFont smallFontSpec_{"Arial", 8, 0};
  TGLRFont largeFontSpec_{"Arial", 10, TGLRFont::kBold};
};

}  // namespace zova
