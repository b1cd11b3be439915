#pragma once

#include <memory>

#include "render/controls/ZoImageGL.h"

namespace zova {

class TGLRender;

// The renderer class of each render type: glrBasic → TGLRBasic, glrTriangle
// → TGLRTriangle, glrImage → TGLRImgDeform; none for glrNone.
std::unique_ptr<TGLRender> CreateRenderer(TGLRenderType type);
// The render type whose class `renderer` is.
TGLRenderType RendererType(const TGLRender& renderer);
// Rebuilds the picture texture of a picture renderer in its new context.
void RebuildPicture(TGLRender& renderer);

}  // namespace zova
