#include "render/controls/ZoImageGL.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QOpenGLContext>

#include "render/controls/ColorValue.h"
#include "render/controls/RendererFactory.h"
#include "render/gl/GLRender.h"

namespace zova {

TZoImageGL::TZoImageGL(QWidget* parent) : QOpenGLWidget(parent) {
  timer_.setInterval(1000);
  timer_.setObjectName(QStringLiteral("_timer"));
  connect(this, &QObject::objectNameChanged, this,
          [this](const QString& name) { timer_.setObjectName(name + QStringLiteral("_timer")); });
  connect(&timer_, &QTimer::timeout, this, &TZoImageGL::TimerTick);
  setFormat(TGLRender::DefaultFormat());
}

TZoImageGL::~TZoImageGL() {
  timer_.stop();
  FreeRenderer();
  if (contextLost_) disconnect(contextLost_);
}

void TZoImageGL::SetColor(uint32_t color) {
  color_ = color;
  update();
}

void TZoImageGL::SetGLRenderType(TGLRenderType type) {
  renderType_ = type;
  SetRenderClass(type);
}

void TZoImageGL::FreeRenderer() {
  if (!renderer_) return;
  const bool current = context() && context()->isValid();
  if (current) makeCurrent();
  renderer_->ReleaseContext();
  if (current) doneCurrent();
  renderer_.reset();
}

void TZoImageGL::SetRenderClass(TGLRenderType type) {
  timer_.stop();
  if (type == glrNone) {
    FreeRenderer();
    update();
    return;
  }
  if (!renderer_ || RendererType(*renderer_) != type) {
    FreeRenderer();
    renderer_ = CreateRenderer(type);
    if (!renderer_) {
      update();
      return;
    }
    renderer_->Attach(this);
  }
  const bool current = context() && context()->isValid();
  if (current) makeCurrent();
  renderer_->Init();
  renderer_->AfterInit();
  if (current) doneCurrent();
  renderer_->Render();
}

void TZoImageGL::StartTimer() {
  if (ownTimer_) {
    if (!timer_.isActive()) timer_.start();
  } else {
    timer_.stop();
  }
}

void TZoImageGL::TimerTick() {
  if (!renderer_) return;
  renderer_->Animate();
  renderer_->Render();
}

void TZoImageGL::Recreate() {
  if (!renderer_) return;
  const bool current = context() && context()->isValid();
  if (current) makeCurrent();
  renderer_->Reattach(this);
  RebuildPicture(*renderer_);
  if (current) doneCurrent();
  renderer_->Render();
}

QImage TZoImageGL::GrabFrame() {
  return grabFramebuffer();
}

void TZoImageGL::OnContextLost() {
  // The context is about to go (the control moves to another window, or
  // is destroyed): free the renderer's GL objects while it still exists.
  if (renderer_) {
    makeCurrent();
    renderer_->ReleaseContext();
    doneCurrent();
  }
}

void TZoImageGL::initializeGL() {
  if (contextLost_) disconnect(contextLost_);
  contextLost_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                         &TZoImageGL::OnContextLost, Qt::DirectConnection);
  if (renderer_) {
    renderer_->Reattach(this);
    RebuildPicture(*renderer_);
  }
}

void TZoImageGL::resizeGL(int width, int height) {
  if (!renderer_) return;
  renderer_->SetSize(width, height);
  if (renderer_->Ready()) renderer_->SetupProjection();
}

void TZoImageGL::paintGL() {
  if (renderer_ && renderer_->Ready()) {
    renderer_->Paint();
  } else {
    const QRgb rgb = ColorValueToRgb(color_);
    glClearColor(qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  emit AfterDraw(this);
}

void TZoImageGL::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event);
}

void TZoImageGL::mouseReleaseEvent(QMouseEvent* event) {
  const bool inside = rect().contains(event->position().toPoint());
  emit MouseUp(event);
  if (event->button() == Qt::LeftButton && inside) emit Click();
}

void TZoImageGL::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMove(event);
}

void TZoImageGL::mouseDoubleClickEvent(QMouseEvent* event) {
  emit MouseDown(event);
  if (event->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace zova
