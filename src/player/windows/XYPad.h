#pragma once

#include <QFrame>

namespace zova {

// The console's two-axis pad ("PXYCtl", caption "XY Controler"): while the
// mouse button is down over it (press and moves), it reports the point as
// x and y from 0 to 127 (outside values held to the edges) and takes the
// colour red 2y, green 2x, blue 0; releasing the button reports the end.
class TXYPad : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kSide = 128;

  explicit TXYPad(QWidget* parent = nullptr);
  ~TXYPad() override;

  // The point a mouse position gives (held to 0..127).
  static QPoint Clamp(const QPoint& position);
  bool Active() const { return active_; }
  QPoint Point() const { return point_; }
  QColor PadColor() const { return color_; }

 signals:
  void Moved(int x, int y);
  void Released();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Track(const QPoint& position);

  bool active_ = false;
  QPoint point_;
  QColor color_{24, 28, 36};
};

}  // namespace zova
