#include "render/gl/GLRender.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace zova {
namespace {

// Whether this process can make an OpenGL context at all (asked once): a
// control without context on such a platform will never get one.
bool OpenGLAvailable() {
  static const bool available = [] {
    QOpenGLContext probe;
    probe.setFormat(QSurfaceFormat::defaultFormat());
    return probe.create();
  }();
  return available;
}

}  // namespace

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
  drawnKey_ = 0;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
}

void TGLRender::Attach(QOpenGLWidget* control) {
  control_ = control;
  if (control_) SetTarget(control_->width(), control_->height());
}

bool TGLRender::CreateContext() {
  ready_ = false;
  if (!control_) return false;
  QOpenGLContext* context = control_->context();
  if (context && context->isValid()) {
    if (QOpenGLContext::currentContext() != context) control_->makeCurrent();
    context_ = context;
    ready_ = true;
    return true;
  }
  // No context yet is normal before the control is first shown; a process
  // that cannot make one at all gets one line and a blank screen.
  if (!toldNoContext_ && !OpenGLAvailable()) {
    toldNoContext_ = true;
    std::fprintf(
        stderr, "zova: no OpenGL context for %s; the song screen stays blank\n",
        control_->objectName().isEmpty() ? "the song screen" : qPrintable(control_->objectName()));
  }
  return false;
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
  if (!ready_ || busy_ || !control_) return;
  const uint64_t key = FrameKey();
  if (key != 0 && key == drawnKey_) return;
  if (painted_ && minFrameInterval_ > 0) {
    // Real time, whatever clock drives the animation.
    const int64_t since = SteadyMilliseconds() - lastPaint_;
    if (since >= 0 && since < minFrameInterval_) {
      if (!deferred_) {
        deferred_ = std::make_unique<QTimer>();
        deferred_->setSingleShot(true);
        QObject::connect(deferred_.get(), &QTimer::timeout, [this] { Render(); });
      }
      if (!deferred_->isActive())
        deferred_->start(static_cast<int>(std::max<int64_t>(1, minFrameInterval_ - since)));
      return;
    }
  }
  control_->update();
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

void TGLRender::Reattach(QOpenGLWidget* control) {
  ReleaseContext();
  ReleaseDC();
  Attach(control);
  Init();
}

void TGLRender::SetSize(int width, int height) {
  SetTarget(width, height);
}

void TGLRender::ReleaseContext() {
  drawnKey_ = 0;
  QOpenGLContext* context = control_ ? control_->context() : nullptr;
  const bool alive = ready_ && context && context == context_ && context->isValid();
  if (alive && QOpenGLContext::currentContext() != context) control_->makeCurrent();
  FreeGLObjects(alive);
  context_ = nullptr;
  ready_ = false;
}

void TGLRender::ReleaseDC() {
  control_ = nullptr;
}

bool TGLRender::MakeCurrent() {
  if (!ready_ || !control_ || !control_->context()) return false;
  if (QOpenGLContext::currentContext() != control_->context()) control_->makeCurrent();
  return true;
}

void TGLRender::SetClock(TRenderClock clock) {
  clock_ = clock ? std::move(clock) : TRenderClock(&SteadyMilliseconds);
}

}  // namespace zova
