#pragma once

#include "render/gl/GLRenderImage.h"

namespace zova {

// A step of the renderer class tree that adds nothing of its own.
class TGLRenderCanvas : public TGLRenderImage {};

}  // namespace zova
