/*
 * Forwards the player's events to the song renderer when the GL control has one. Texts, error and
 * loading draw one frame at once. Show, play, pause and stop start the control's timer, whose
 * ticks animate and draw until the renderer leaves its display states.
 */
#include "render/controls/ZoScreenSong.h"

#include "render/gl/GLRenderSong.h"

namespace zova {

TZoScreenSong::TZoScreenSong(QWidget* parent) : TZoImageGL(parent) {}

TZoScreenSong::~TZoScreenSong() = default;

TGLRenderSong* TZoScreenSong::SongRenderer() const {
  // A renderer of another type yields null, which every public caller checks before use.
  return dynamic_cast<TGLRenderSong*>(Renderer());
}

// Callers have already checked SongRenderer. The step runs before the draw so the frame shows the
// new state.
void TZoScreenSong::AnimateAndRender() {
  TGLRenderSong* song = SongRenderer();
  song->Animate();
  song->Render();
}

void TZoScreenSong::ShowSong(const TAudioFile* file, int index, int count) {
  if (TGLRenderSong* song = SongRenderer()) {
    song->SongLoaded(file, index, count);
    StartTimer();
  }
}

void TZoScreenSong::ShowSongTexts(const TAudioFile* file) {
  if (TGLRenderSong* song = SongRenderer()) {
    song->SongTextsChanged(file);
    AnimateAndRender();
  }
}

void TZoScreenSong::ShowError() {
  if (SongRenderer()) {
    SongRenderer()->Error();
    AnimateAndRender();
  }
}

void TZoScreenSong::ShowLoading() {
  if (SongRenderer()) {
    SongRenderer()->Loading();
    AnimateAndRender();
  }
}

void TZoScreenSong::ScreenPlay() {
  if (TGLRenderSong* song = SongRenderer()) {
    song->Play();
    StartTimer();
  }
}

void TZoScreenSong::ScreenPause() {
  if (TGLRenderSong* song = SongRenderer()) {
    song->Pause();
    // Asks for a frame at once so the paused picture is drawn without waiting for a tick.
    RequestFrame();
    StartTimer();
  }
}

void TZoScreenSong::ScreenStop() {
  if (TGLRenderSong* song = SongRenderer()) {
    song->Stop();
    StartTimer();
  }
}

void TZoScreenSong::ScreenClear() {
  // Clearing, saving and restoring only change the renderer; nothing is drawn here.
  if (TGLRenderSong* song = SongRenderer()) song->Clear();
}

void TZoScreenSong::SaveScreenState() {
  if (TGLRenderSong* song = SongRenderer()) song->SaveState();
}

void TZoScreenSong::RestoreScreenState() {
  if (TGLRenderSong* song = SongRenderer()) song->RestoreState();
}

void TZoScreenSong::SetScreenChannel(const std::string& path) {
  if (TGLRenderSong* song = SongRenderer()) song->SetChannelPath(path);
}

void TZoScreenSong::SetLoadingLength(int milliseconds) {
  if (TGLRenderSong* song = SongRenderer()) song->SetLoadingLength(milliseconds);
}

void TZoScreenSong::SetMeterStyle(int style) {
  if (TGLRenderSong* song = SongRenderer()) song->SetMeterStyle(style);
}

void TZoScreenSong::SetMeterInterval(int milliseconds) {
  if (TGLRenderSong* song = SongRenderer()) song->SetMeterInterval(milliseconds);
}

bool TZoScreenSong::Animating() const {
  const TGLRenderSong* song = SongRenderer();
  if (!song) return false;
  const int state = song->State();
  // PlayRequested counts as moving even while the state is none of these three.
  return state == TGLRenderSong::dsLoading || state == TGLRenderSong::dsStarting ||
         state == TGLRenderSong::dsStopping || song->PlayRequested();
}

void TZoScreenSong::TimerTick() {
  TGLRenderSong* song = SongRenderer();
  if (!song) {
    TZoImageGL::TimerTick();
    return;
  }
  // Relies on the state values being ordered: every state from dsNone through dsLoadingSong keeps
  // the timer, while any other state or a control without its own timer stops it.
  const bool keep = OwnTimer() && song->State() >= TGLRenderSong::dsNone &&
                    song->State() <= TGLRenderSong::dsLoadingSong;
  // The tick that stops the timer still animates and draws, so the last frame of that state shows.
  if (!keep) Timer().stop();
  AnimateAndRender();
}

}  // namespace zova
