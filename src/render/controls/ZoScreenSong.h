#pragma once

#include <string>

#include "render/controls/ZoImageGL.h"

namespace zova {

class TAudioFile;
class TGLRenderSong;

// The song screen: a TZoImageGL whose renderer shows the current song and
// follows the player's events. Every operation does nothing without a song
// renderer.
class TZoScreenSong : public TZoImageGL {
  Q_OBJECT

 public:
  explicit TZoScreenSong(QWidget* parent = nullptr);
  ~TZoScreenSong() override;

  // A song was selected: its information (number `index` of `count`; 0
  // for none) slides in. `file` may be none (texts cleared).
  void ShowSong(const TAudioFile* file, int index, int count);
  // The shown song's title, album or artist changed (a radio's song on
  // air): the lines show the new texts without sliding in again.
  void ShowSongTexts(const TAudioFile* file);
  // The song could not be loaded.
  void ShowError();
  // A song is being loaded (a stream connecting).
  void ShowLoading();
  void ScreenPlay();
  void ScreenPause();
  void ScreenStop();
  // Back to "no song".
  void ScreenClear();
  void SaveScreenState();
  void RestoreScreenState();
  // The engine variable path of the channel whose position and level show.
  void SetScreenChannel(const std::string& path);
  // Length of the information slide-in in milliseconds (500 by default).
  void SetLoadingLength(int milliseconds);
  // Level meter: -1 none, 0 linear, 1 symmetric.
  void SetMeterStyle(int style);
  // Level meter sampling interval in milliseconds.
  void SetMeterInterval(int milliseconds);

  // The song renderer, none when the renderer is not one (or absent).
  TGLRenderSong* SongRenderer() const;
  // Whether its picture moves by itself now (the song information sliding
  // in, a start or a stop under way): the ticks that drive it have work.
  bool Animating() const;

  // Keeps the timer running only while OwnTimer is set and the renderer
  // shows one of its display states, then animates and draws.
  void TimerTick() override;

 private:
  void AnimateAndRender();
};

}  // namespace zova
