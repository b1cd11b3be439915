#pragma once

#include "render/gl/GLRenderCanvas.h"

namespace zova {

// A step of the renderer class tree that adds nothing of its own (the skin
// settings arrive through ApplySkin).
class TGLRenderZoSkin : public TGLRenderCanvas {};

}  // namespace zova
