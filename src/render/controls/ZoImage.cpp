/*
 * Shows a picture through a cached pixmap: each change to the picture or the transparency flag
 * invalidates the cache and schedules a repaint, and the next paint rebuilds it. Transparency
 * setters edit a copy of StoredPicture and pass it through virtual SetPicture, so a subclass
 * decides where it lands.
 */
#include "render/controls/ZoImage.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include "render/controls/ColorValue.h"

namespace zova {

TZoImage::TZoImage(QWidget* parent) : QWidget(parent) {}

TZoImage::~TZoImage() = default;

void TZoImage::SetTransparent(bool transparent) {
  if (transparent_ == transparent) return;
  transparent_ = transparent;
  drawnValid_ = false;
  update();
}

TZoImage::TTransparentMode TZoImage::TransparentMode() const {
  return StoredPicture().TransparentFixed() ? tmFixed : tmAuto;
}

void TZoImage::SetTransparentMode(TTransparentMode mode) {
  TZoPicture picture = StoredPicture();
  picture.SetTransparentFixed(mode == tmFixed);
  SetPicture(picture);
}

void TZoImage::SetTransparentColor(uint32_t color) {
  TZoPicture picture = StoredPicture();
  picture.SetTransparentColor(color);
  SetPicture(picture);
}

void TZoImage::SetPicture(const TZoPicture& picture) {
  ShowPicture(picture);
}

void TZoImage::SetPictureImage(const QImage& image) {
  TZoPicture picture = StoredPicture();
  picture.SetImage(image);
  SetPicture(picture);
}

void TZoImage::ShowPicture(const TZoPicture& picture) {
  picture_ = picture;
  drawnValid_ = false;
  update();
}

QSize TZoImage::sizeHint() const {
  return picture_.HasGraphic() ? picture_.Image().size() : QSize(10, 8);
}

const QPixmap& TZoImage::Drawn() {
  if (drawnValid_) return drawn_;
  // Marked valid before the early return, so an empty picture is not checked again on each paint;
  // the null pixmap left behind is skipped by paintEvent.
  drawnValid_ = true;
  drawn_ = QPixmap();
  if (!picture_.HasGraphic()) return drawn_;
  drawn_ = QPixmap::fromImage(picture_.Image());
  if (transparent_) {
    const QRgb key = ColorValueToRgb(picture_.TransparentColor());
    QImage opaque = picture_.Image().convertToFormat(QImage::Format_RGB32);
    // Pixels equal to the key colour form the masked-out part (MaskInColor), so the parent shows
    // through them.
    drawn_.setMask(QBitmap::fromImage(opaque.createMaskFromColor(key, Qt::MaskInColor)));
  }
  return drawn_;
}

void TZoImage::paintEvent(QPaintEvent*) {
  const QPixmap& pixmap = Drawn();
  if (pixmap.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, pixmap);
}

void TZoImage::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event);
}

void TZoImage::mouseReleaseEvent(QMouseEvent* event) {
  // Tested before MouseUp is emitted, so a handler that moves or resizes the control does not
  // change whether Click fires.
  const bool inside = rect().contains(event->position().toPoint());
  emit MouseUp(event);
  if (event->button() == Qt::LeftButton && inside) emit Click();
}

void TZoImage::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMove(event);
}

void TZoImage::mouseDoubleClickEvent(QMouseEvent* event) {
  // In Qt the second press of a double click arrives only as this event, so MouseDown is reported
  // here too.
  emit MouseDown(event);
  if (event->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace zova
