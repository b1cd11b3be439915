/*
 * Drives one renderer behind a widget: RequestFrame marks a frame due, and the next paint draws it
 * into frame_ with DrawFrame and copies the dirty rectangle. DrawFrame fills frame_ with Color
 * without a renderer; otherwise it makes the context on first use, paints or clears, and reads the
 * framebuffer back. Size changes reach surface and renderer through FollowSize.
 */
#include "render/controls/ZoImageGL.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QPainter>

#include "render/controls/ColorValue.h"
#include "render/controls/RendererFactory.h"
#include "render/gl/GLRender.h"
#include "render/gl/GLSurface.h"

namespace zova {

TZoImageGL::TZoImageGL(QWidget* parent)
    : QWidget(parent),
      surface_(std::make_unique<TGLSurface>([this] { RequestFrame(); }, QString())) {
  timer_.setInterval(1000);
  timer_.setObjectName(QStringLiteral("_timer"));
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    timer_.setObjectName(name + QStringLiteral("_timer"));
    surface_->SetName(name);
  });
  connect(&timer_, &QTimer::timeout, this, &TZoImageGL::TimerTick);
  // Every pixel is painted by the control: nothing beneath it is drawn
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_->SetSize(width(), height());
}

TZoImageGL::~TZoImageGL() {
  // The timer stops first so no tick reaches the renderer while FreeRenderer releases its context
  // and destroys it.
  timer_.stop();
  FreeRenderer();
}

void TZoImageGL::SetColor(uint32_t color) {
  color_ = color;
  RequestFrame();
}

void TZoImageGL::SetGLRenderType(TGLRenderType type) {
  renderType_ = type;
  SetRenderClass(type);
}

void TZoImageGL::FreeRenderer() {
  if (!renderer_) return;
  renderer_->ReleaseContext();
  renderer_.reset();
}

void TZoImageGL::SetRenderClass(TGLRenderType type) {
  // Stopped for every type; StartTimer has to be called again to animate.
  timer_.stop();
  if (type == glrNone) {
    FreeRenderer();
    RequestFrame();
    return;
  }
  // A renderer of the same class is kept and only initialised again.
  if (!renderer_ || RendererType(*renderer_) != type) {
    FreeRenderer();
    renderer_ = CreateRenderer(type);
    // When CreateRenderer gives nothing the control stays a plain rectangle in Color.
    if (!renderer_) {
      RequestFrame();
      return;
    }
    FollowSize();  // a hidden control gets its resize events when shown
    renderer_->Attach(surface_.get());
  }
  // Before the first frame there is no context yet: the renderer is
  // initialised when it is made (EnsureContext).
  renderer_->Init();
  renderer_->AfterInit();
  RequestFrame();
}

void TZoImageGL::StartTimer() {
  if (ownTimer_) {
    // Starting only an inactive timer keeps the countdown of one that runs; start() would restart
    // it.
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
  renderer_->Reattach(surface_.get());
  RebuildPicture(*renderer_);
  RequestFrame();
}

void TZoImageGL::RequestFrame() {
  frameDue_ = true;
  update();
}

QString TZoImageGL::ContextDescription() {
  return surface_->Description();
}

bool TZoImageGL::EnsureContext() {
  // Whenever the surface is not valid it is created again, and the renderer is reattached and its
  // picture rebuilt.
  if (surface_->Valid()) return true;
  if (!surface_->Create()) return false;
  if (renderer_) {
    renderer_->Reattach(surface_.get());
    RebuildPicture(*renderer_);
  }
  return true;
}

void TZoImageGL::DrawFrame() {
  // A window that was never shown gets no resize events.
  if (surface_->Width() != width() || surface_->Height() != height()) FollowSize();
  // Cleared before drawing, so a RequestFrame made during Paint schedules one more frame.
  frameDue_ = false;
  if (!renderer_) {
    if (frame_.size() != size() || frame_.format() != QImage::Format_RGB32)
      frame_ = QImage(size(), QImage::Format_RGB32);
    // The top byte is forced to opaque because the control paints every pixel itself
    // (WA_OpaquePaintEvent).
    frame_.fill(ColorValueToRgb(color_) | 0xFF000000u);
    return;
  }
  if (!EnsureContext() || !surface_->MakeCurrent()) {
    // A null frame makes paintEvent fill the rectangle with Color instead.
    frame_ = QImage();
    return;
  }
  if (renderer_->Ready()) {
    renderer_->Paint();
  } else {
    const QRgb rgb = ColorValueToRgb(color_);
    glClearColor(qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!surface_->ReadFrame(frame_)) frame_ = QImage();
}

QImage TZoImageGL::GrabFrame() {
  DrawFrame();
  // A copy: the control keeps drawing into its own.
  return frame_.copy();
}

void TZoImageGL::paintEvent(QPaintEvent* event) {
  // A size mismatch also forces a frame, so after a resize the frame always matches the control.
  if (frameDue_ || frame_.size() != size()) DrawFrame();
  QPainter painter(this);
  if (!frame_.isNull()) {
    painter.drawImage(event->rect(), frame_, event->rect());
  } else {
    painter.fillRect(event->rect(), QColor::fromRgb(ColorValueToRgb(color_)));
  }
  painter.end();
  emit AfterDraw(this);
}

void TZoImageGL::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowSize();
}

void TZoImageGL::FollowSize() {
  frameDue_ = true;
  // frameDue_ is set before the early return, so even an unchanged size draws a new frame at the
  // next paint.
  if (surface_->Width() == width() && surface_->Height() == height()) return;
  surface_->SetSize(width(), height());
  if (renderer_) {
    renderer_->SetSize(width(), height());
    // The projection is set up only when the renderer's context can be made current.
    if (renderer_->MakeCurrent()) renderer_->SetupProjection();
  }
}

void TZoImageGL::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event);
}

void TZoImageGL::mouseReleaseEvent(QMouseEvent* event) {
  // Tested before the MouseUp handlers run, as in TZoImage.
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
