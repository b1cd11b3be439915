/*
 * Skins a picture control by rendering the box at the control's own size and installing that
 * bitmap as the control's picture, and reads a picture control back into a picture fill. Geometry
 * always goes through TSkinBox first, so the size used for rendering is the size the box has just
 * set.
 */
#include "skins/box/SkbZoImage.h"

#include <QVariant>
#include <QWidget>

#include "render/controls/ZoImage.h"
#include "skins/box/BitmapCanvas.h"

namespace zova {

ZOVA_DEFINE_SKIN_BOX_CLASS(TSkbZoImage, TSkinBox)

QString TSkbZoImage::GetControlCaption(const QWidget* control) const {
  if (!control) return {};
  const QVariant caption = control->property("Caption");
  // The "Caption" dynamic property wins when it is set; otherwise the object name is used.
  return caption.isValid() ? caption.toString() : control->objectName();
}

void TSkbZoImage::ApplyTo(QWidget* control) const {
  if (!control) return;
  TSkinBox::ApplyTo(control);
  auto* image = qobject_cast<TZoImage*>(control);
  if (!image) return;
  TZoPicture picture = image->StoredPicture();
  if (image->Transparent()) picture.SetTransparentColor(ColorToRGB(TransparentColor));
  // Rendered after the base call resized the control, so width() and height() are the box's
  // clamped size.
  picture.SetImage(RenderState(sbsNormal, control->width(), control->height()));
  image->SetPicture(picture);
}

void TSkbZoImage::ReadFrom(const QWidget* control) {
  TSkinBox::ReadFrom(control);
  auto* image = qobject_cast<const TZoImage*>(control);
  if (!image) return;
  TransparentColor = image->TransparentColor();
  MainFill.FillStyle = fillPicture;
  int format = TPictureFormat::Find(MainFill.PictureFormat);
  // An unknown format name gives a negative index, which falls back to BMP; the name is then
  // rewritten from the index.
  if (format < 0) format = TPictureFormat::kBmp;
  MainFill.PictureFormat = TPictureFormat::Name(format);
  const QImage picture = image->PictureImage();
  // A control with no image clears the fill's picture.
  MainFill.SetPicture(picture.isNull() ? nullptr : std::make_unique<TSkinPicture>(picture, format));
}

}  // namespace zova
