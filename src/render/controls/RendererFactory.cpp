/*
 * Maps render types to renderer classes and back: CreateRenderer makes a new renderer for a type,
 * RendererType recovers the type from a renderer's class, and RebuildPicture acts only on
 * renderers that are picture renderers.
 */
#include "render/controls/RendererFactory.h"

#include "render/gl/GLRBasic.h"
#include "render/gl/GLRImgDeform.h"
#include "render/gl/GLRTriangle.h"

namespace zova {

std::unique_ptr<TGLRender> CreateRenderer(TGLRenderType type) {
  switch (type) {
    case TZoImageGL::glrBasic:
      return std::make_unique<TGLRBasic>();
    case TZoImageGL::glrTriangle:
      return std::make_unique<TGLRTriangle>();
    case TZoImageGL::glrImage:
      return std::make_unique<TGLRImgDeform>();
    default:
      return nullptr;
  }
}

TGLRenderType RendererType(const TGLRender& renderer) {
  // The first class the renderer converts to decides the type; a renderer of any other class gives
  // glrNone.
  if (dynamic_cast<const TGLRImgDeform*>(&renderer)) return TZoImageGL::glrImage;
  if (dynamic_cast<const TGLRTriangle*>(&renderer)) return TZoImageGL::glrTriangle;
  if (dynamic_cast<const TGLRBasic*>(&renderer)) return TZoImageGL::glrBasic;
  return TZoImageGL::glrNone;
}

void RebuildPicture(TGLRender& renderer) {
  if (auto* image = dynamic_cast<TGLRenderImage*>(&renderer)) image->ReloadPicture();
}

}  // namespace zova
