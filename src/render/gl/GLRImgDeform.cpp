/*
 * Draws the song picture as a textured 16×16 quad mesh whose points follow sine and cosine waves
 * of a phase. Each tick advances phase and frame count and, while starting or stopping, sets
 * picture and text fades from Progress. The frame key folds in these counters so every tick yields
 * a new frame.
 */
#include "render/gl/GLRImgDeform.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/gl/FrameKey.h"

namespace zova {

TGLRImgDeform::TGLRImgDeform() {
  // The grid is valid before the first frame, at phase 0.
  ComputeGrid();
}

TGLRImgDeform::~TGLRImgDeform() = default;

void TGLRImgDeform::InitGL() {
  TGLRenderSongInfo::InitGL();
  glEnable(GL_TEXTURE_2D);
  if (quadric_) gluDeleteQuadric(quadric_);
  quadric_ = gluNewQuadric();
  if (quadric_) {
    gluQuadricNormals(quadric_, GLU_SMOOTH);
    gluQuadricTexture(quadric_, GL_TRUE);
  }
}

void TGLRImgDeform::FreeGLObjects(bool contextAlive) {
  // A quadric is GLU's own memory, not a GL object: freed either way.
  if (quadric_) gluDeleteQuadric(quadric_);
  quadric_ = nullptr;
  TGLRenderSongInfo::FreeGLObjects(contextAlive);
}

void TGLRImgDeform::ComputeGrid() {
  constexpr double pi = std::numbers::pi;
  const double t = phase_;
  // Points 0..16 give 17 per side for 16 quads. Example at phase 0, i = 0, j = 8: x = −16, y =
  // 8·cos 0 + 0 = 8, z = 0.
  for (int i = 0; i <= 16; ++i) {
    for (int j = 0; j <= 16; ++j) {
      auto& p = grid_[static_cast<size_t>(i)][static_cast<size_t>(j)];
      p[0] = static_cast<float>(2 * std::sin(t / 60 + 10 * i * pi / 360) + (2 * i - 16));
      p[1] = static_cast<float>(8 * std::cos(t / 95 + 20 * i * pi / 360) + (2 * j - 16));
      p[2] = static_cast<float>(2 * std::sin(t / 180 + 20 * i * pi / 360));
    }
  }
}

void TGLRImgDeform::Reset() {
  frames_ = 0;
  pictureAlpha_ = 0;
  phase_ = 0;
}

void TGLRImgDeform::Step() {
  frames_ += 1;
  phase_ += 4;
}

void TGLRImgDeform::EnterNone() {
  TGLRenderSongInfo::EnterNone();
  // Each entered state restarts the wave and hides the picture.
  Reset();
}

void TGLRImgDeform::EnterLoading() {
  TGLRenderSongInfo::EnterLoading();
  Reset();
}

void TGLRImgDeform::EnterStarting() {
  TGLRenderSongInfo::EnterStarting();
  Reset();
}

void TGLRImgDeform::TickStarting() {
  TGLRenderSongInfo::TickStarting();
  const double q = std::min(Progress(), 1.0);
  Step();
  // Example at q = 0.5: picture alpha 0.45 and text alpha 0.7·0.5 + 0.1 = 0.45. At the end the
  // picture reaches 0.9 and the text 0.1.
  pictureAlpha_ = 0.9 * q;
  SetTextAlpha(0.7 * (1 - q) + 0.1);
}

void TGLRImgDeform::TickPlaying() {
  TGLRenderSongInfo::TickPlaying();
  Step();
}

void TGLRImgDeform::TickStopping() {
  TGLRenderSongInfo::TickStopping();
  const double q = std::min(Progress(), 1.0);
  Step();
  pictureAlpha_ = 0.9 * (1 - q);
  // At q = 1 the picture is gone and the texts are back at 0.8.
  SetTextAlpha(0.8 * q);
}

uint64_t TGLRImgDeform::FrameKey() {
  TFrameKey key;
  AddToFrameKey(key);
  key.Add(frames_).Add(pictureAlpha_).Add(phase_);
  return key.Value();
}

void TGLRImgDeform::Draw() {
  // Clears to transparent black, unlike the opaque skin background of the basic and triangle
  // renderers.
  SetClearColor(0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (pictureAlpha_ > 0) {
    SetupProjection();
    const TGLBMP* picture = Picture();
    // Texture name 0 means no texture, so the mesh is drawn untextured in the current colour.
    const bool textured = picture && picture->TextureName() != 0;
    if (textured) {
      glEnable(GL_TEXTURE_2D);
      picture->Bind();
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glColor4d(1, 1, 1, pictureAlpha_);
    glTranslated(0, 0, -6);
    glTranslated(0, 0, -6);
    glBegin(GL_QUADS);
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 16; ++j) {
        const auto corner = [&](int a, int b) {
          const auto& p = grid_[static_cast<size_t>(a)][static_cast<size_t>(b)];
          glTexCoord2d(a / 16.0, b / 16.0);
          glVertex3f(p[0], p[1], p[2]);
        };
        corner(i, j);
        corner(i, j + 1);
        corner(i + 1, j + 1);
        corner(i + 1, j);
      }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }
  // Recomputed after drawing and only on even frames, so the new grid shows from the next frame.
  if (frames_ % 2 == 0) ComputeGrid();
  TGLRenderSongInfo::Draw();
}

}  // namespace zova
