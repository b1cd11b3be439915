#pragma once

#include <array>

#include "render/gl/GLRenderSongInfo.h"

class GLUquadric;

namespace zova {

// The song screen over its picture waving like a flag: the picture fades in
// while the song starts (the still picture behind the texts fading out),
// waves while it plays and fades out when it stops; paused and stopped
// displays freeze.
class TGLRImgDeform : public TGLRenderSongInfo {
 public:
  static constexpr int kGrid = 37;  // points per side kept; 17 are used

  TGLRImgDeform();
  ~TGLRImgDeform() override;

  void InitGL() override;
  void Draw() override;
  void EnterNone() override;
  void EnterLoading() override;
  void EnterStarting() override;
  void TickStarting() override;
  void TickPlaying() override;
  void TickStopping() override;

  int FrameCount() const { return frames_; }
  double PictureAlpha() const { return pictureAlpha_; }
  float Phase() const { return phase_; }
  // Grid point (i, j): x, y, z.
  const std::array<float, 3>& Point(int i, int j) const { return grid_[i][j]; }

 protected:
  void FreeGLObjects(bool contextAlive) override;
  uint64_t FrameKey() override;
  bool BackgroundMoves() const override { return true; }

 private:
  void Reset();
  void Step();
  void ComputeGrid();

  GLUquadric* quadric_ = nullptr;
  std::array<std::array<std::array<float, 3>, kGrid>, kGrid> grid_{};
  int frames_ = 0;
  double pictureAlpha_ = 0;
  float phase_ = 0;
};

}  // namespace zova
