#pragma once

#include <QSurfaceFormat>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace zova {

class TGLSurface;

// Milliseconds of a monotonic clock; renderers take theirs from here unless
// one is injected (tests, snapshots).
using TRenderClock = std::function<int64_t()>;
int64_t SteadyMilliseconds();

// Base of the song screen's renderers: the link to the surface it draws on
// (TGLSurface, the control's offscreen OpenGL context and framebuffer), its
// size, and the life cycle of the GL state.
//
// The control's surface makes the context; CreateContext only checks that
// it exists and makes it current. GL objects a renderer makes (its
// picture's texture) are freed by ReleaseContext while the context is still
// current and made again by the next Init (Reattach: the debug menu's
// "Rafraichir OpenGL"). A renderer whose context cannot be created draws
// nothing (the surface says so once on standard error).
//
// Everything runs on the user-interface thread.
class TGLRender {
 public:
  TGLRender();
  virtual ~TGLRender();
  TGLRender(const TGLRender&) = delete;
  TGLRender& operator=(const TGLRender&) = delete;

  // The context format the renderer wants: double buffered, 8 bits per
  // colour (no destination alpha: the screen is opaque, so frames grabbed
  // from it are too), a depth buffer (the 2-D layer relies on the depth
  // test), OpenGL 2.1 compatibility profile.
  virtual QSurfaceFormat SetupPixelFormat() const { return DefaultFormat(); }
  // That format; programs make it the default before creating QApplication.
  static QSurfaceFormat DefaultFormat();
  // Size in pixels; the viewport covers it.
  virtual void SetTarget(int width, int height);
  // Remembers the surface and takes its size.
  virtual void Attach(TGLSurface* surface);
  // True when the surface's context exists; it is then current.
  virtual bool CreateContext();
  // GL state: black transparent clear colour, smooth shading, depth test
  // "less" with clear depth 1, nicest perspective correction.
  virtual void InitGL();
  virtual void AfterInit() {}
  // One animation step (the control's timer).
  virtual void Animate() {}
  // One frame, context current.
  virtual void Draw() {}
  // Perspective projection: 45° vertical field of view, near 1, far 500.
  virtual void SetupProjection();

  // CreateContext, then InitGL and SetupProjection when it succeeded.
  void Init();
  // Asks the control for a frame (Paint runs from its paint). Nothing
  // while busy, without a ready context, or when the frame would be the
  // one already shown (FrameKey unchanged). Frames follow each other at
  // least MinFrameInterval apart: a request that comes sooner is drawn
  // when the interval has passed (the latest picture then, never lost).
  void Render();
  // The shortest time between two frames, in milliseconds (0: no limit).
  // 40 at creation: 25 frames a second, above the level meter's sampling
  // and smooth for the slides, while a software OpenGL stays cheap.
  int MinFrameInterval() const { return minFrameInterval_; }
  void SetMinFrameInterval(int milliseconds);
  // The time between frames now: MinFrameInterval, or longer while little
  // moves (a song screen playing with everything in place).
  virtual int FrameInterval() { return minFrameInterval_; }
  // Frames drawn since creation (Paint calls that drew).
  int64_t FramesDrawn() const { return framesDrawn_; }
  // A frame asked for too soon waits for the interval to pass.
  bool FramePending() const;
  // Draws the frame unless busy; the control calls it with its context
  // current.
  void Paint();
  // Releases the context's objects and the surface, attaches to `surface`
  // and initialises again.
  void Reattach(TGLSurface* surface);
  void SetSize(int width, int height);
  // Frees the renderer's GL objects (with the context current) and clears
  // the ready flag.
  void ReleaseContext();
  // Forgets the surface.
  void ReleaseDC();

  bool Ready() const { return ready_; }
  bool Busy() const { return busy_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TGLSurface* Surface() const { return surface_; }

  // Makes the ready context current (for GL work outside a frame); false
  // without one.
  bool MakeCurrent();

  void SetClock(TRenderClock clock);
  int64_t Now() const { return clock_(); }

 protected:
  // A summary of everything the next frame shows; Render skips frames whose
  // key equals the last drawn one. 0 means "always draw" (the default).
  virtual uint64_t FrameKey() { return 0; }
  // The next Render draws whatever the key says (texts, fonts, skin or
  // picture changed).
  void Invalidate() { drawnKey_ = 0; }
  // Lets go of the GL objects a subclass made: deletes them when
  // `contextAlive` (their context is then current), else only forgets them
  // (their context is gone).
  virtual void FreeGLObjects(bool contextAlive) {}
  void SetBusy(bool busy) { busy_ = busy; }

 private:
  TGLSurface* surface_ = nullptr;
  const void* context_ = nullptr;  // the context the GL objects belong to
  int width_ = 0;
  int height_ = 0;
  bool ready_ = false;
  bool busy_ = false;
  uint64_t drawnKey_ = 0;
  TRenderClock clock_;
  static constexpr int kDefaultMinFrameInterval = 40;
  int minFrameInterval_ = kDefaultMinFrameInterval;
  int64_t lastPaint_ = 0;
  bool painted_ = false;
  int64_t framesDrawn_ = 0;
  std::unique_ptr<QTimer> deferred_;  // a frame asked for too soon
};

}  // namespace zova
