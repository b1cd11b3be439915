#pragma once

#include <QWidget>

namespace zova {

// A raised (or lowered) three-dimensional frame: light lines on the top
// and left edges, shadow lines on the bottom and right ones, in the system
// colours. It takes no mouse input, so the window under it gets the
// presses (the default look of the skinned windows, "_bvRoundWindow").
class TBevel : public QWidget {
  Q_OBJECT

 public:
  enum TBevelStyle { bsLowered, bsRaised };
  Q_ENUM(TBevelStyle)

  explicit TBevel(QWidget* parent = nullptr, TBevelStyle style = bsRaised);
  ~TBevel() override;

  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelStyle style_;
};

}  // namespace zova
