/*
 * Gives a renderer an offscreen OpenGL context and a framebuffer object to draw into, then copies
 * the drawn pixels into a QImage. Create makes the context and its offscreen surface once and
 * remembers a failure. MakeCurrent then makes the context current and binds a framebuffer of the
 * size last given to SetSize, remaking it when that size changes. ReadFrame, called while the
 * context is still current after drawing, reads that framebuffer back top row first.
 */
#include "render/gl/GLSurface.h"

#include <GL/gl.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <cstdio>
#include <utility>

#include "render/gl/GLRender.h"

namespace zova {

TGLSurface::TGLSurface(std::function<void()> frameRequested, QString name)
    : frameRequested_(std::move(frameRequested)), name_(std::move(name)) {}

TGLSurface::~TGLSurface() {
  // The framebuffer's objects go with the context, current for them.
  if (framebuffer_ && Valid() && surface_) context_->makeCurrent(surface_.get());
  framebuffer_.reset();
  if (context_ && QOpenGLContext::currentContext() == context_.get()) context_->doneCurrent();
  context_.reset();
  surface_.reset();
}

bool TGLSurface::Create() {
  if (Valid()) return true;
  // A failure is final: later calls answer false without retrying or printing again.
  if (failed_) return false;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(TGLRender::DefaultFormat());
  if (context->create()) {
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(context->format());
    surface->create();
    // On any failure the local pointers free the half-made context and surface.
    if (surface->isValid() && context->makeCurrent(surface.get())) {
      surface_ = std::move(surface);
      context_ = std::move(context);
      return true;
    }
  }
  failed_ = true;
  std::fprintf(stderr, "zova: no OpenGL context for %s; the song screen stays blank\n",
               name_.isEmpty() ? "the song screen" : qPrintable(name_));
  return false;
}

bool TGLSurface::Valid() const {
  return context_ && context_->isValid();
}

QOpenGLContext* TGLSurface::Context() const {
  return context_.get();
}

bool TGLSurface::MakeCurrent() {
  if (!Valid() || !surface_) return false;
  // Switching only when another context or surface is current avoids a makeCurrent call on every
  // frame.
  if (QOpenGLContext::currentContext() != context_.get() || context_->surface() != surface_.get()) {
    if (!context_->makeCurrent(surface_.get())) return false;
  }
  // An unset or zero size still gets a 1 × 1 framebuffer.
  const QSize size(width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1);
  if (!framebuffer_ || framebuffer_->size() != size) {
    framebuffer_.reset();
    // Colour without alpha (frames are opaque), and the depth buffer the
    // 2-D layer's drawing order relies on.
    framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth,
                                                              GL_TEXTURE_2D, GL_RGB8);
    // An invalid framebuffer is dropped, so the next call tries to make it again.
    if (!framebuffer_->isValid()) {
      framebuffer_.reset();
      return false;
    }
  }
  return framebuffer_->bind();
}

void TGLSurface::SetSize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
}

bool TGLSurface::ReadFrame(QImage& frame) {
  if (!framebuffer_ || QOpenGLContext::currentContext() != context_.get()) return false;
  const QSize size = framebuffer_->size();
  if (frame.size() != size || frame.format() != QImage::Format_RGB32)
    frame = QImage(size, QImage::Format_RGB32);
  // RGB32 pixels are 32-bit values 0xffRRGGBB: GL_BGRA packed as
  // 8_8_8_8_REV on any byte order. The framebuffer has no alpha, which
  // reads as 255.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The row length in pixels follows the QImage's bytes per line, so each row lands at its own
  // start; it is reset to 0 afterwards for other reads.
  glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<int>(frame.bytesPerLine() / 4));
  glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               frame.bits());
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  frame.mirror();  // OpenGL's rows count from the bottom
  return true;
}

QString TGLSurface::Description() {
  if (!MakeCurrent()) return {};
  // A null answer from glGetString shows as "?".
  const auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return QString::fromLatin1(value ? value : "?");
  };
  return QStringLiteral("%1, OpenGL %2, %3 × %4")
      .arg(text(GL_RENDERER), text(GL_VERSION))
      .arg(width_)
      .arg(height_);
}

}  // namespace zova
