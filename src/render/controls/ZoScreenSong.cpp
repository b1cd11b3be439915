#include "render/controls/ZoScreenSong.h"

#include "render/gl/GLRender.h"

namespace zova {

TZoScreenSong::TZoScreenSong(QWidget* parent) : TZoImageGL(parent) {}

TZoScreenSong::~TZoScreenSong() = default;

TGLRenderSong* TZoScreenSong::SongRenderer() const {
  return nullptr;
}

void TZoScreenSong::ShowSong(const TAudioFile* file, int index, int count) {}
void TZoScreenSong::ShowError() {}
void TZoScreenSong::ShowLoading() {}
void TZoScreenSong::ScreenPlay() {}
void TZoScreenSong::ScreenPause() {}
void TZoScreenSong::ScreenStop() {}
void TZoScreenSong::ScreenClear() {}
void TZoScreenSong::SaveScreenState() {}
void TZoScreenSong::RestoreScreenState() {}
void TZoScreenSong::SetScreenChannel(const std::string& path) {}
void TZoScreenSong::SetLoadingLength(int milliseconds) {}
void TZoScreenSong::SetMeterStyle(int style) {}
void TZoScreenSong::SetMeterInterval(int milliseconds) {}

void TZoScreenSong::TimerTick() {
  TZoImageGL::TimerTick();
}

void TZoScreenSong::AnimateAndRender() {}

}  // namespace zova
