#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace zova {

// Where a song screen's renderer draws: an OpenGL context of its own on an
// offscreen surface, drawing into a framebuffer of the control's size whose
// pixels the control reads back and paints as a picture.
//
// The window holding the control therefore stays a plain raster window:
// only the control's rectangle is flushed for a frame (a QOpenGLWidget
// would make Qt compose the whole window through OpenGL for each of its
// frames), shaped windows, moves and key focus stay those of any widget,
// and a display without OpenGL still shows every window (the screen then
// paints its colour).
//
// The context is made on first use (Create), not with the surface, so a
// window maps before OpenGL's libraries are loaded. It lives as long as the
// surface: moving the control into another window keeps it.
//
// Everything runs on the user-interface thread.
class TGLSurface {
 public:
  // `frameRequested` asks the control for a frame (its paint then draws
  // one); `name` names the control in messages.
  TGLSurface(std::function<void()> frameRequested, QString name);
  ~TGLSurface();
  TGLSurface(const TGLSurface&) = delete;
  TGLSurface& operator=(const TGLSurface&) = delete;

  // Makes the context (once); false when this process cannot make one
  // (said once on standard error).
  bool Create();
  // The context exists and is valid.
  bool Valid() const;
  QOpenGLContext* Context() const;
  // Makes the context current with the framebuffer bound, the framebuffer
  // made at the surface's size first when it has none of that size; false
  // without a valid context.
  bool MakeCurrent();

  // The size frames are drawn at (pixels).
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void RequestFrame() const {
    if (frameRequested_) frameRequested_();
  }
  const QString& Name() const { return name_; }
  void SetName(QString name) { name_ = std::move(name); }

  // Reads the framebuffer's pixels into `frame` (top row first, opaque
  // RGB32), reusing its memory when it has the size; the context must be
  // current (after drawing). False without context.
  bool ReadFrame(QImage& frame);
  // "renderer, version, width × height" of the context, for the debug
  // menu; empty without context.
  QString Description();

 private:
  std::function<void()> frameRequested_;
  QString name_;
  int width_ = 0;
  int height_ = 0;
  bool failed_ = false;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
};

}  // namespace zova
