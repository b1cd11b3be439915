/*
 * Spins a vertex-coloured triangle behind the song information. Ticks turn it by the current speed
 * and, while starting or stopping, set speed and opacity from Progress.
 */
#include "render/gl/GLRTriangle.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/gl/FrameKey.h"

namespace zova {

void TGLRTriangle::Reset() {
  angle_ = 0;
  alpha_ = 0;
  speed_ = 0.5;
}

void TGLRTriangle::Turn() {
  // Rounds to whole degrees and wraps: 358 + 5 gives 363, then 3.
  angle_ = std::fmod(std::nearbyint(angle_ + speed_), 360.0);
}

void TGLRTriangle::EnterNone() {
  TGLRenderSongInfo::EnterNone();
  Reset();
}

void TGLRTriangle::EnterLoading() {
  TGLRenderSongInfo::EnterLoading();
  Reset();
}

void TGLRTriangle::EnterStarting() {
  TGLRenderSongInfo::EnterStarting();
  Reset();
}

void TGLRTriangle::TickStarting() {
  TGLRenderSongInfo::TickStarting();
  const double q = std::min(Progress(), 1.0);
  Turn();
  // The turn above used the previous tick's speed. Example q = 0.5 sets speed 5 and alpha 0.5.
  speed_ = 10 * q;
  alpha_ = q;
}

void TGLRTriangle::TickPlaying() {
  TGLRenderSongInfo::TickPlaying();
  Turn();
}

void TGLRTriangle::TickStopping() {
  TGLRenderSongInfo::TickStopping();
  const double q = std::min(Progress(), 1.0);
  Turn();
  speed_ = 10 * (1 - q);
  alpha_ = 1 - q;
}

uint64_t TGLRTriangle::FrameKey() {
  TFrameKey key;
  AddToFrameKey(key);
  key.Add(angle_).Add(alpha_);
  return key.Value();
}

void TGLRTriangle::Draw() {
  SetClearColor(BackgroundColor(), 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Alpha 0, after a reset or a finished stop, skips the triangle and leaves only background and
  // information.
  if (alpha_ > 0) {
    SetupProjection();
    glDisable(GL_TEXTURE_2D);
    glTranslated(0, 0, -4);
    glRotated(angle_, 0, 1, 2);
    glBegin(GL_TRIANGLES);
    glColor4d(1, 0, 0, alpha_);
    glVertex3d(-1, -1, 0);
    glColor4d(0, 1, 0, alpha_);
    glVertex3d(1, -1, 0);
    glColor4d(0, 0, 1, alpha_);
    glVertex3d(0, 1, 0);
    glEnd();
  }
  TGLRenderSongInfo::Draw();
}

}  // namespace zova
