#pragma once

#include "render/gl/GLRenderSongInfo.h"

namespace zova {

// The song screen on a plain background (the skin's background colour).
class TGLRBasic : public TGLRenderSongInfo {
 public:
  void Draw() override;
};

}  // namespace zova
