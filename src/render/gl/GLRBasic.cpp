/*
 * Clears to the skin's background colour, opaque, then draws the song information over it.
 */
#include "render/gl/GLRBasic.h"

#include <GL/gl.h>

namespace zova {

void TGLRBasic::Draw() {
  SetClearColor(BackgroundColor(), 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  TGLRenderSongInfo::Draw();
}

}  // namespace zova
