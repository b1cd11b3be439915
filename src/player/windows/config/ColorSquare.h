#pragma once

#include <QFrame>
#include <cstdint>

namespace zova {

// The colour square of the options pages: shows a colour (red in the lowest
// byte, system colours resolved) and tells which mouse button was released
// on it.
class TColorSquare : public QFrame {
  Q_OBJECT

 public:
  explicit TColorSquare(QWidget* parent = nullptr);

  void SetColor(uint32_t color);
  uint32_t Color() const { return color_; }

 signals:
  void Released(Qt::MouseButton button);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  uint32_t color_ = 0;
};

}  // namespace zova
