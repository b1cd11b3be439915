#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

class QMouseEvent;

namespace zova {

class TGLRender;
class TGLSurface;

// A panel that hosts one song screen renderer and animates it with its own
// timer (named after the control with the suffix "_timer", stopped at
// creation). The renderer follows `GLRenderType`; without one the panel is
// a plain rectangle in `Color`.
//
// The control owns the renderer's OpenGL context, made at its first frame
// on an offscreen surface (TGLSurface). A frame is drawn into its
// framebuffer, read back and painted like any picture, so the window
// holding the control stays a raster window: a frame flushes only the
// control's rectangle. Without OpenGL the control paints its colour.
class TZoImageGL : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int TimerDelay READ TimerDelay WRITE SetTimerDelay)
  Q_PROPERTY(TGLRenderType GLRenderType READ GLRenderType WRITE SetGLRenderType)
  Q_PROPERTY(bool OwnTimer READ OwnTimer WRITE SetOwnTimer)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
  Q_PROPERTY(uint Color READ Color WRITE SetColor)

 public:
  enum TGLRenderType { glrNone, glrBasic, glrTriangle, glrImage };
  Q_ENUM(TGLRenderType)

  explicit TZoImageGL(QWidget* parent = nullptr);
  ~TZoImageGL() override;

  // The animation timer's interval in milliseconds (1000 at creation).
  int TimerDelay() const { return timer_.interval(); }
  void SetTimerDelay(int milliseconds) { timer_.setInterval(milliseconds); }
  QTimer& Timer() { return timer_; }

  TGLRenderType GLRenderType() const { return renderType_; }
  // Stores the type and makes the renderer of its class (SetRenderClass).
  void SetGLRenderType(TGLRenderType type);
  bool OwnTimer() const { return ownTimer_; }
  void SetOwnTimer(bool ownTimer) { ownTimer_ = ownTimer; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }
  // Colour value, red in the lowest byte (button face grey at creation).
  uint32_t Color() const { return color_; }
  void SetColor(uint32_t color);

  TGLRender* Renderer() const { return renderer_.get(); }
  // Stops the timer. glrNone frees the renderer; another type keeps a
  // renderer of that class (or makes a new one), then initialises it and
  // asks for a frame.
  void SetRenderClass(TGLRenderType type);
  // The timer runs when OwnTimer is set.
  void StartTimer();
  // One animation step and a frame (the timer's tick).
  virtual void TimerTick();
  // Attaches the renderer again (after the control's context was recreated)
  // and rebuilds its picture.
  void Recreate();
  // The current frame, drawn now (also for a control that was never shown);
  // a null image when OpenGL is not available.
  QImage GrabFrame();
  // Draws a new frame at the next paint (a plain update() paints the last
  // frame again).
  void RequestFrame();
  // The OpenGL context's renderer, version and the frame size (empty
  // before the first frame or without OpenGL), for the debug menu.
  QString ContextDescription();

 signals:
  void AfterDraw(zova::TZoImageGL* control);
  void Click();
  void DblClick();
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseUp(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Makes the surface's context when there is none yet and attaches the
  // renderer to it; false without OpenGL.
  bool EnsureContext();
  // Draws the renderer's frame into frame_ (null without OpenGL).
  void DrawFrame();
  // The surface and the renderer take the control's size.
  void FollowSize();
  void FreeRenderer();

  QTimer timer_;
  TGLRenderType renderType_ = glrNone;
  std::unique_ptr<TGLRender> renderer_;
  bool ownTimer_ = false;
  QString caption_;
  uint32_t color_ = 0xC8D0D4;  // button face
  std::unique_ptr<TGLSurface> surface_;
  QImage frame_;          // the last frame drawn
  bool frameDue_ = true;  // the next paint draws a new frame
};

using TGLRenderType = TZoImageGL::TGLRenderType;

}  // namespace zova
