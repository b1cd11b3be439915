#pragma once

#include <QWidget>

namespace zova {

// The title band of a window dressed in one colour: a band a little
// lighter than the window, with a groove under it, as the player's skin
// draws its own. It follows the window's width and colour and stays below
// the window's other controls ("_pnlTitleBand": skins do not address it).
class TTitleBand : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 25;

  explicit TTitleBand(QWidget* window);
  ~TTitleBand() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zova
