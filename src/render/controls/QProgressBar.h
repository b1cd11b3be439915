#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QMouseEvent;

namespace zova {

// The progress and slide bar of the skinned windows (volume, song position,
// panning, playlist position). A bar from Min to Max filled up to Position,
// horizontal (growing to the right) or vertical (growing upwards), drawn:
//  - over BackgroundColor, optionally inside a one-pixel outline in
//    ShapeColor (Shaped) whose corners are rounded (RoundCorner);
//  - continuously, or in blocks of BlockSize pixels separated by SpaceSize
//    pixels (BlockSize 0: one continuous bar);
//  - in colours running from StartColor at the Min end to FinalColor at the
//    Max end (BarColor sets both);
//  - flat, or as a cylinder (BarKind) with a metallic (BarLook 0) or glassy
//    (BarLook 1) shading across its thickness;
//  - with the positions beyond Position shown in InactivePosColor
//    (ShowInactivePos); InvertInactPos swaps the two, the reached positions
//    in InactivePosColor and those beyond in the bar's colours.
// The user slides it with the left button (Sliding): PositionChanging while
// dragging, SlideFinished on release.
//
// Colours are 32-bit values with red in the lowest byte; system colours (top
// byte 0xFF) are resolved through the fixed system colour table.
class TQProgressBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Position READ Position WRITE SetPosition NOTIFY PositionChanged)
  Q_PROPERTY(TOrientation Orientation READ Orientation WRITE SetOrientation)
  Q_PROPERTY(bool Shaped READ Shaped WRITE SetShaped)
  Q_PROPERTY(uint ShapeColor READ ShapeColor WRITE SetShapeColor)
  Q_PROPERTY(bool RoundCorner READ RoundCorner WRITE SetRoundCorner)
  Q_PROPERTY(uint BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
  Q_PROPERTY(uint BarColor READ BarColor WRITE SetBarColor)
  Q_PROPERTY(uint StartColor READ StartColor WRITE SetStartColor)
  Q_PROPERTY(uint FinalColor READ FinalColor WRITE SetFinalColor)
  Q_PROPERTY(int BlockSize READ BlockSize WRITE SetBlockSize)
  Q_PROPERTY(int SpaceSize READ SpaceSize WRITE SetSpaceSize)
  Q_PROPERTY(bool ShowInactivePos READ ShowInactivePos WRITE SetShowInactivePos)
  Q_PROPERTY(bool InvertInactPos READ InvertInactPos WRITE SetInvertInactPos)
  Q_PROPERTY(uint InactivePosColor READ InactivePosColor WRITE SetInactivePosColor)
  Q_PROPERTY(TBarKind BarKind READ BarKind WRITE SetBarKind)
  Q_PROPERTY(int BarLook READ BarLook WRITE SetBarLook)
  Q_PROPERTY(bool Sliding READ Sliding WRITE SetSliding)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

 public:
  enum TOrientation { poHorizontal = 0, poVertical = 1 };
  Q_ENUM(TOrientation)
  enum TBarKind { bkFlat = 0, bkCylinder = 1 };
  Q_ENUM(TBarKind)

  explicit TQProgressBar(QWidget* parent = nullptr);
  ~TQProgressBar() override;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  // Max is kept at least Min; the position stays within them.
  void SetMin(int min);
  void SetMax(int max);
  void SetRange(int min, int max);
  void SetPosition(int position);

  TOrientation Orientation() const { return orientation_; }
  void SetOrientation(TOrientation orientation);
  bool Shaped() const { return shaped_; }
  void SetShaped(bool shaped);
  uint32_t ShapeColor() const { return shapeColor_; }
  void SetShapeColor(uint32_t color);
  bool RoundCorner() const { return roundCorner_; }
  void SetRoundCorner(bool round);
  uint32_t BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(uint32_t color);
  uint32_t BarColor() const { return startColor_; }
  void SetBarColor(uint32_t color);
  uint32_t StartColor() const { return startColor_; }
  void SetStartColor(uint32_t color);
  uint32_t FinalColor() const { return finalColor_; }
  void SetFinalColor(uint32_t color);
  int BlockSize() const { return blockSize_; }
  void SetBlockSize(int size);
  int SpaceSize() const { return spaceSize_; }
  void SetSpaceSize(int size);
  bool ShowInactivePos() const { return showInactivePos_; }
  void SetShowInactivePos(bool show);
  bool InvertInactPos() const { return invertInactPos_; }
  void SetInvertInactPos(bool invert);
  uint32_t InactivePosColor() const { return inactivePosColor_; }
  void SetInactivePosColor(uint32_t color);
  TBarKind BarKind() const { return barKind_; }
  void SetBarKind(TBarKind kind);
  int BarLook() const { return barLook_; }
  void SetBarLook(int look);
  bool Sliding() const { return sliding_; }
  void SetSliding(bool sliding) { sliding_ = sliding; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  // True while the user drags the bar.
  bool IsDragging() const { return dragging_; }
  // The position under a point of the control.
  int PositionAt(const QPoint& point) const;
  // The bar as it is painted.
  QImage Render() const;

  QSize sizeHint() const override;

 signals:
  void PositionChanged(int position);
  // The user moves the bar (pressing or dragging).
  void PositionChanging(int position);
  // The user released the bar.
  void SlideFinished(int position);
  void DblClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Changed();
  void SlideTo(const QPoint& point);
  // Length of the bar's reached part in pixels, and the step of it that
  // the picture shows (it changes only when the picture does).
  double Reached() const;
  int DrawnStep() const;

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  TOrientation orientation_ = poHorizontal;
  bool shaped_ = true;
  uint32_t shapeColor_ = 0x808080;
  bool roundCorner_ = true;
  uint32_t backgroundColor_ = 0xFFFFFF;
  uint32_t startColor_ = 0xC08000;  // a calm blue
  uint32_t finalColor_ = 0xC08000;
  int blockSize_ = 0;
  int spaceSize_ = 0;
  bool showInactivePos_ = false;
  bool invertInactPos_ = false;
  uint32_t inactivePosColor_ = 0x808080;
  TBarKind barKind_ = bkFlat;
  int barLook_ = 0;
  bool sliding_ = true;
  QString caption_;
  bool dragging_ = false;
};

}  // namespace zova
