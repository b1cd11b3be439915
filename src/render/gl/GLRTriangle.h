#pragma once

#include "render/gl/GLRenderSongInfo.h"

namespace zova {

// The song screen over a spinning colour triangle that fades and speeds up
// while the song starts, spins while it plays and slows down and fades out
// when it stops.
class TGLRTriangle : public TGLRenderSongInfo {
 public:
  void Draw() override;
  void EnterNone() override;
  void EnterLoading() override;
  void EnterStarting() override;
  void TickStarting() override;
  void TickPlaying() override;
  void TickStopping() override;

  double Angle() const { return angle_; }
  double Alpha() const { return alpha_; }
  double Speed() const { return speed_; }

 protected:
  uint64_t FrameKey() override;
  bool BackgroundMoves() const override { return true; }

 private:
  void Reset();
  void Turn();

  double angle_ = 0;  // degrees
  double alpha_ = 0;
  double speed_ = 0.5;
};

}  // namespace zova
