#pragma once

#include <QImage>
#include <QWidget>
#include <string>

class QLabel;
class QProgressBar;

namespace zova {

// The splash screen while the player starts: a borderless window above the
// others, centred, the size of its picture, shaped by it (pure red pixels
// are cut out). Each step is written onto the picture at x = 204 from
// y = 35 on a black ground: the previous line turns silver, the new one
// "> " + step + " ... " is white, the next goes 14 pixels lower, and the
// progress bar (0 to 6) advances.
class TfrmSplashScreen : public QWidget {
 public:
  static constexpr int kWidth = 381;
  static constexpr int kHeight = 177;
  static constexpr int kStepX = 204;
  static constexpr int kFirstStepY = 35;
  static constexpr int kStepHeight = 14;
  static constexpr int kSteps = 6;

  TfrmSplashScreen();

  void ShowStep(const std::string& step);
  int Progress() const;
  // The background as drawn (the red around the shape included).
  static QImage DrawBackground();
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QString lastStep_;
  int y_ = kFirstStepY;
  QLabel* lblVersion_ = nullptr;
  QProgressBar* pgbLoad_ = nullptr;
};

}  // namespace zova
