#pragma once

#include <memory>
#include <string>

#include "render/gl/GLRenderLabel.h"
#include "render/texture/GLBMP.h"

namespace zova {

// A picture (bitmap, JPEG or Targa file, or a skin's own picture) kept as a
// texture of the renderer's context.
class TGLRenderImage : public TGLRenderLabel {
 public:
  TGLRenderImage();
  ~TGLRenderImage() override;

  // Also takes the skin's picture: its file when that exists, else the
  // skin's own picture; none when the skin has neither.
  void ApplySkin(const TGLRSkin& skin) override;
  // Replaces the picture by an existing file's (false, and the picture
  // unchanged, for a file that does not exist; a file that does not load
  // leaves no picture).
  bool LoadPicture(const std::string& fileName);
  // Rebuilds the texture in a new context.
  void ReloadPicture();

  // True when a picture loaded (its texture exists once a context is ready).
  bool HasPicture() const { return picture_ && picture_->HasData(); }
  TGLBMP* Picture() const { return picture_.get(); }
  const std::string& PictureName() const { return pictureName_; }

 protected:
  void FreeGLObjects(bool contextAlive) override;
  // Puts `picture` in place of the current one and builds its texture when
  // a context is ready.
  void ReplacePicture(std::unique_ptr<TGLBMP> picture, std::string name);

 private:
  std::unique_ptr<TGLBMP> picture_;
  std::string pictureName_;
};

}  // namespace zova
