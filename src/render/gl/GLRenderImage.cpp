/*
 * Keeps one picture and its texture in step with the renderer's context. A texture is deleted
 * through OpenGL only while the context can be made current; otherwise its name is only forgotten.
 * A new texture is built only when a context is ready, and ReloadPicture builds it later if not.
 * LoadPicture and ApplySkin both end in ReplacePicture, which frees the old texture, takes the new
 * picture and name, and builds the texture.
 */
#include "render/gl/GLRenderImage.h"

#include <filesystem>
#include <system_error>

namespace zova {

TGLRenderImage::TGLRenderImage() = default;

TGLRenderImage::~TGLRenderImage() {
  // The texture goes with its context (FreeGLObjects); never here.
  if (picture_) picture_->ForgetTexture();
}

void TGLRenderImage::ReplacePicture(std::unique_ptr<TGLBMP> picture, std::string name) {
  SetBusy(true);
  Invalidate();
  // Whether the context is current decides both how the old texture is freed and whether the new
  // one is built now.
  const bool current = MakeCurrent();
  if (picture_) {
    if (current)
      picture_->DeleteTexture();
    else
      picture_->ForgetTexture();
  }
  picture_ = std::move(picture);
  pictureName_ = std::move(name);
  if (picture_ && current) picture_->GenTexture();
  SetBusy(false);
}

bool TGLRenderImage::LoadPicture(const std::string& fileName) {
  std::error_code error;
  // The error_code overload does not throw: an unreadable path just counts as no file.
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) return false;
  auto picture = std::make_unique<TGLBMP>();
  const bool loaded = picture->LoadImage(fileName);
  // The new picture replaces the old one even when LoadImage failed, so a bad file leaves an empty
  // picture and false.
  ReplacePicture(std::move(picture), fileName);
  return loaded;
}

void TGLRenderImage::ReloadPicture() {
  Invalidate();
  if (picture_ && MakeCurrent()) picture_->GenTexture();
}

void TGLRenderImage::ApplySkin(const TGLRSkin& skin) {
  TGLRenderLabel::ApplySkin(skin);
  std::error_code error;
  if (!skin.pictureFile.empty() && std::filesystem::is_regular_file(skin.pictureFile, error)) {
    LoadPicture(skin.pictureFile);
    return;
  }
  // Without a usable picture file an empty TGLBMP is still installed, so HasPicture reads false
  // and the name is cleared.
  auto picture = std::make_unique<TGLBMP>();
  if (!skin.picture.isNull()) picture->LoadFromImage(skin.picture);
  ReplacePicture(std::move(picture), {});
}

void TGLRenderImage::FreeGLObjects(bool contextAlive) {
  if (picture_) {
    if (contextAlive)
      picture_->DeleteTexture();
    else
      picture_->ForgetTexture();
  }
  TGLRenderLabel::FreeGLObjects(contextAlive);
}

}  // namespace zova
