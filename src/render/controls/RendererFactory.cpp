#include "render/controls/RendererFactory.h"

#include "render/gl/GLRender.h"

namespace zova {

std::unique_ptr<TGLRender> CreateRenderer(TGLRenderType type) {
  return nullptr;
}

TGLRenderType RendererType(const TGLRender& renderer) {
  return TZoImageGL::glrNone;
}

void RebuildPicture(TGLRender& renderer) {}

}  // namespace zova
