/*
 * Links a renderer to its surface's context, sets up GL state and projection, and throttles
 * frames. Render skips a request whose frame key matches the last painted one. It defers requests
 * that come within the frame interval to a single-shot timer. Paint draws, then records the key
 * and time that Render compares against.
 */
#include "render/gl/GLRender.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QOpenGLContext>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "render/gl/GLSurface.h"

namespace zova {

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TGLRender::TGLRender() : clock_(&SteadyMilliseconds) {}

TGLRender::~TGLRender() = default;

QSurfaceFormat TGLRender::DefaultFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(2, 1);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  return format;
}

void TGLRender::SetTarget(int width, int height) {
  // A new size invalidates the drawn key so the next Render draws even with an unchanged picture.
  drawnKey_ = 0;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
}

void TGLRender::Attach(TGLSurface* surface) {
  surface_ = surface;
  if (surface_) SetTarget(surface_->Width(), surface_->Height());
}

bool TGLRender::CreateContext() {
  ready_ = false;
  // No context yet is normal before the control's first frame (it is made
  // then, so windows map before OpenGL loads).
  if (!surface_ || !surface_->MakeCurrent()) return false;
  context_ = surface_->Context();
  ready_ = true;
  return true;
}

void TGLRender::InitGL() {
  glClearColor(0, 0, 0, 0);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void TGLRender::SetupProjection() {
  glViewport(0, 0, width_, height_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Height 0 falls back to aspect 1; 400×300 gives 1.33.
  gluPerspective(45.0, height_ > 0 ? static_cast<double>(width_) / height_ : 1.0, 1.0, 500.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void TGLRender::Init() {
  if (CreateContext()) {
    InitGL();
    SetupProjection();
  }
}

void TGLRender::Render() {
  if (!ready_ || busy_ || !surface_) return;
  const uint64_t key = FrameKey();
  // Key 0 never matches, so renderers without a key draw on every request.
  if (key != 0 && key == drawnKey_) return;
  const int interval = FrameInterval();
  if (painted_ && interval > 0) {
    // Real time, whatever clock drives the animation.
    const int64_t since = SteadyMilliseconds() - lastPaint_;
    // Example: with interval 40 and the last paint 25 ms ago, the timer starts for 15 ms. Its
    // timeout runs Render again, so the frame reflects the newest state.
    if (since >= 0 && since < interval) {
      if (!deferred_) {
        deferred_ = std::make_unique<QTimer>();
        deferred_->setSingleShot(true);
        QObject::connect(deferred_.get(), &QTimer::timeout, [this] { Render(); });
      }
      // A running timer is kept, so repeated early requests make a single deferred frame.
      if (!deferred_->isActive())
        deferred_->start(static_cast<int>(std::max<int64_t>(1, interval - since)));
      return;
    }
  }
  surface_->RequestFrame();
}

bool TGLRender::FramePending() const {
  return deferred_ && deferred_->isActive();
}

void TGLRender::SetMinFrameInterval(int milliseconds) {
  minFrameInterval_ = std::max(0, milliseconds);
}

void TGLRender::Paint() {
  if (!ready_ || busy_) return;
  Draw();
  drawnKey_ = FrameKey();
  lastPaint_ = SteadyMilliseconds();
  painted_ = true;
  ++framesDrawn_;
}

void TGLRender::Reattach(TGLSurface* surface) {
  // The context is released while the old surface is still known, since deleting GL objects needs
  // it current.
  ReleaseContext();
  ReleaseDC();
  Attach(surface);
  Init();
}

void TGLRender::SetSize(int width, int height) {
  SetTarget(width, height);
}

void TGLRender::ReleaseContext() {
  drawnKey_ = 0;
  QOpenGLContext* context = surface_ ? surface_->Context() : nullptr;
  // Objects are deleted only in the same, still valid context made current again; otherwise they
  // are only forgotten.
  const bool alive =
      ready_ && context && context == context_ && context->isValid() && surface_->MakeCurrent();
  FreeGLObjects(alive);
  context_ = nullptr;
  ready_ = false;
}

void TGLRender::ReleaseDC() {
  surface_ = nullptr;
}

bool TGLRender::MakeCurrent() {
  // A surface whose context has been replaced fails the comparison, so no GL work lands in the
  // wrong context.
  return ready_ && surface_ && surface_->Context() == context_ && surface_->MakeCurrent();
}

void TGLRender::SetClock(TRenderClock clock) {
  // An empty function falls back to the steady clock, so Now always has a clock to call.
  clock_ = clock ? std::move(clock) : TRenderClock(&SteadyMilliseconds);
}

}  // namespace zova
