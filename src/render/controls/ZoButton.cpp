/*
 * Keeps a button's normal picture aside while another look shows, and builds each state look on
 * demand. SetDisplay saves the shown picture as normal_ when it leaves a normal state, then shows
 * LookOf(state); RefreshLook rebuilds a non-normal look after a picture setter or a resize. Press,
 * release, enter and leave move the display between down, selected, checked and the resting look.
 */
#include "render/controls/ZoButton.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "render/controls/ColorValue.h"

namespace zova {
namespace {

bool IsNormal(int state) {
  return state == TZoButton::dsNormal || state == TZoButton::dsNormal1;
}

}  // namespace

TZoButton::TZoButton(QWidget* parent) : TZoImage(parent) {
  setCursor(Qt::ArrowCursor);
}

TZoButton::~TZoButton() = default;

const TZoPicture& TZoButton::NormalPicture() const {
  // In a normal state normal_ may be stale: it is only refreshed when the display leaves that
  // state (SetDisplay).
  return IsNormal(display_) ? Picture() : normal_;
}

void TZoButton::SetPicture(const TZoPicture& picture) {
  // While the normal look shows, the picture goes straight to the screen; normal_ picks it up when
  // the display changes.
  if (IsNormal(display_)) {
    ShowPicture(picture);
    return;
  }
  normal_ = picture;
  RefreshLook();
}

void TZoButton::SetPictureDown(const TZoPicture& picture) {
  pictureDown_ = picture;
  RefreshLook();
}

void TZoButton::SetPictureSelected(const TZoPicture& picture) {
  pictureSelected_ = picture;
  RefreshLook();
}

void TZoButton::SetPictureChecked(const TZoPicture& picture) {
  pictureChecked_ = picture;
  RefreshLook();
}

void TZoButton::SetPictureDownImage(const QImage& image) {
  // Starting from a copy of the current picture keeps its transparency settings and replaces only
  // the image.
  TZoPicture picture = pictureDown_;
  picture.SetImage(image);
  SetPictureDown(picture);
}

void TZoButton::SetPictureSelectedImage(const QImage& image) {
  TZoPicture picture = pictureSelected_;
  picture.SetImage(image);
  SetPictureSelected(picture);
}

void TZoButton::SetPictureCheckedImage(const QImage& image) {
  TZoPicture picture = pictureChecked_;
  picture.SetImage(image);
  SetPictureChecked(picture);
}

// A state picture drawn over the button: the button's own transparency
// (that of its normal picture) applies to it.
TZoPicture TZoButton::StretchedLook(const TZoPicture& picture) const {
  TZoPicture look = normal_;
  look.SetImage(picture.Stretched(width(), height()).Image());
  return look;
}

TZoPicture TZoButton::SelectedLook() const {
  if (pictureSelected_.HasGraphic()) return StretchedLook(pictureSelected_);
  // The normal picture grown by one pixel on every side.
  TZoPicture look = normal_;
  // Without a normal picture, or in a control with no area, the plain copy of normal_ is returned.
  if (!normal_.HasGraphic() || width() <= 0 || height() <= 0) return look;
  const uint32_t transparent = normal_.TransparentColor();
  QImage image(width(), height(), QImage::Format_ARGB32);
  image.fill(ColorValueToRgb(transparent));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // For a 20x10 button the picture is stretched to 22x12 at (-1,-1), so its outer ring of one
  // pixel falls outside and is cut.
  painter.drawImage(QRect(-1, -1, width() + 2, height() + 2), normal_.Image());
  painter.end();
  look.SetImage(std::move(image));
  look.SetTransparentColor(transparent);
  return look;
}

TZoPicture TZoButton::DownLook() const {
  if (pictureDown_.HasGraphic()) return StretchedLook(pictureDown_);
  // The area in the transparent colour, the selected (or normal) picture
  // stretched into it moved 2 pixels right and down.
  const TZoPicture& source = pictureSelected_.HasGraphic() ? pictureSelected_ : normal_;
  TZoPicture look = normal_;
  if (!source.HasGraphic() || width() <= 0 || height() <= 0) return look;
  const uint32_t transparent =
      normal_.HasGraphic() ? normal_.TransparentColor() : source.TransparentColor();
  QImage image(width(), height(), QImage::Format_ARGB32);
  // The 2-pixel strips at the top and left stay in the transparent colour, so the mask lets the
  // parent show through there.
  image.fill(ColorValueToRgb(transparent));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The source is stretched to the full size and moved by 2, so its right and bottom 2 pixels fall
  // outside the image and are cut.
  painter.drawImage(QRect(2, 2, width(), height()), source.Image());
  painter.end();
  look.SetImage(std::move(image));
  look.SetTransparentColor(transparent);
  return look;
}

TZoPicture TZoButton::LookOf(int state) const {
  switch (state) {
    case dsDown:
      return DownLook();
    case dsSelected:
      return SelectedLook();
    case dsChecked:
      return pictureChecked_.HasGraphic() ? StretchedLook(pictureChecked_) : SelectedLook();
    default:
      return normal_;
  }
}

void TZoButton::SetDisplay(int state) {
  if (state == display_) return;
  // Saving before the switch keeps a picture that SetPicture sent straight to the screen in a
  // normal state.
  if (IsNormal(display_)) normal_ = Picture();
  display_ = state;
  ShowPicture(LookOf(state));
}

void TZoButton::RefreshLook() {
  if (!IsNormal(display_)) ShowPicture(LookOf(display_));
}

void TZoButton::resizeEvent(QResizeEvent* event) {
  TZoImage::resizeEvent(event);
  RefreshLook();
}

void TZoButton::SetDown(bool down) {
  down_ = down;
  // For a plain button this always shows the normal look, even while the mouse is over it.
  SetDisplay(checkButton_ && down ? dsChecked : dsNormal);
  update();
}

void TZoButton::DoClick() {
  if (checkButton_) SetDown(!down_);
  emit Click();
  if (dropdownMenu_) dropdownMenu_->popup(mapToGlobal(QPoint(0, height())));
}

void TZoButton::enterEvent(QEnterEvent* event) {
  TZoImage::enterEvent(event);
  SetDisplay(checkButton_ && down_ ? dsChecked : dsSelected);
}

void TZoButton::leaveEvent(QEvent* event) {
  TZoImage::leaveEvent(event);
  SetDisplay(RestingDisplay());
}

void TZoButton::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event);
  // MouseDown is emitted for every button; only an enabled left press shows the down look and arms
  // the click.
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  SetDisplay(dsDown);
  pressed_ = true;
}

void TZoButton::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared on any release, so a press followed by the release of another button disarms the
  // click.
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (event->button() == Qt::LeftButton && isEnabled()) {
    // The click (which may toggle Down) comes before the button goes up.
    if (wasPressed && rect().contains(event->position().toPoint())) DoClick();
    // RestingDisplay reads down_ after DoClick's toggle, so a check button just turned on shows
    // its checked look.
    SetDisplay(RestingDisplay());
    update();
  }
  emit MouseUp(event);
}

}  // namespace zova
