#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "render/controls/ZoPicture.h"

class QMouseEvent;

namespace zova {

// A picture control of the skinned windows. Transparent at creation: pixels
// of the picture's transparent colour let the parent show through. The
// picture is drawn at its natural size from the top-left corner (skins size
// it to the control).
class TZoImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Width READ width WRITE SetWidth)
  Q_PROPERTY(int Height READ height WRITE SetHeight)
  Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(TTransparentMode TransparentMode READ TransparentMode WRITE SetTransparentMode)
  Q_PROPERTY(uint TransparentColor READ TransparentColor WRITE SetTransparentColor)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QImage Picture READ PictureImage WRITE SetPictureImage)

 public:
  enum TTransparentMode { tmAuto, tmFixed };
  Q_ENUM(TTransparentMode)

  explicit TZoImage(QWidget* parent = nullptr);
  ~TZoImage() override;

  void SetWidth(int width) { resize(width, height()); }
  void SetHeight(int height) { resize(width(), height); }

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // The picture's transparency (see TZoPicture).
  TTransparentMode TransparentMode() const;
  void SetTransparentMode(TTransparentMode mode);
  uint32_t TransparentColor() const { return StoredPicture().TransparentColor(); }
  void SetTransparentColor(uint32_t color);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

  // The picture shown now.
  const TZoPicture& Picture() const { return picture_; }
  // The control's own picture (a button's normal picture, whatever look
  // shows) and its transparency.
  virtual const TZoPicture& StoredPicture() const { return picture_; }
  virtual void SetPicture(const TZoPicture& picture);
  QImage PictureImage() const { return StoredPicture().Image(); }
  // Replaces the image and keeps the transparency settings.
  void SetPictureImage(const QImage& image);

  QSize sizeHint() const override;

 signals:
  void Click();
  void DblClick();
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseUp(QMouseEvent* event);

 protected:
  // Shows `picture` without touching what SetPicture stored (display looks).
  void ShowPicture(const TZoPicture& picture);
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const QPixmap& Drawn();

  TZoPicture picture_;
  bool transparent_ = true;
  QString caption_;
  QPixmap drawn_;  // the picture as painted (transparent pixels masked), made on demand
  bool drawnValid_ = false;
};

}  // namespace zova
