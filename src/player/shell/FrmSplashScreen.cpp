/*
 * Draws the splash window's look once into an image, cuts the window to that image's shape and
 * then writes each start step into the same image, so a repaint only copies the picture.
 * DrawBackground gives the card and the empty black console, the constructor lays the version
 * label and the progress bar over the card, and ShowStep adds the text, advances the bar and puts
 * the result on screen at once.
 */
#include "player/shell/FrmSplashScreen.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

#include "common/Translate.h"
#include "net/ThreadCheckNewVersion.h"
#include "player/shell/TrayPictures.h"
#include "skins/form/WindowRegion.h"

namespace zova {

namespace {

QString TrText(const char* text) {
  return QString::fromUtf8(Tr(text));
}

QFont PixelFont(const char* family, int pixels, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The console panel where the steps are written.
const QRect kPanel(196, 26, 172, 98);

}  // namespace

QImage TfrmSplashScreen::DrawBackground() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));  // cut out of the window's shape
  QPainter p(&image);
  // The shape: a rounded card; drawn without smoothing, so its edge holds
  // no pink pixels between the card and the red.
  QPainterPath card;
  card.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 22, 22);
  QLinearGradient fill(0, 0, 0, kHeight);
  fill.setColorAt(0, QColor(70, 108, 200));
  fill.setColorAt(0.5, QColor(47, 79, 162));
  fill.setColorAt(1, QColor(22, 36, 86));
  p.fillPath(card, fill);
  // Antialiasing is on only for the application disc and goes off again before the text and the
  // console are drawn.
  p.setRenderHint(QPainter::Antialiasing);
  // The disc of the application icon, large, on the left.
  p.drawImage(QPoint(28, 22), traypictures::DrawApplication(84));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(255, 255, 255));
  p.setFont(PixelFont("Arial", 34, true));
  p.drawText(QRect(12, 108, 116, 36), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("ZOVA"));
  p.setPen(QColor(190, 206, 245));
  p.setFont(PixelFont("Arial", 13));
  p.drawText(QRect(12, 140, 116, 16), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Player"));
  // The console: black, with a thin light frame.
  p.fillRect(kPanel, Qt::black);
  p.setPen(QColor(104, 140, 226));
  // With a one-pixel pen a stroked QRect covers one pixel more than its size, so this frame runs
  // from x 195 to 368 and y 25 to 124, just around the panel's black at 196 to 367 and 26 to 123.
  p.drawRect(kPanel.adjusted(-1, -1, 0, 0));
  return image;
}

TfrmSplashScreen::TfrmSplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(DrawBackground()) {
  setObjectName(QStringLiteral("frmSplashScreen"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(kWidth, kHeight);
  setMask(RegionFromPicture(picture_, 0x0000FF));

  lblVersion_ = new QLabel(this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblVersion_->setText(TrText("Version : ") +
                       QString::fromLatin1(TThreadCheckNewVersion::kPlayerVersion));
  lblVersion_->setFont(PixelFont("Arial", 11));
  lblVersion_->setStyleSheet(QStringLiteral("color: rgb(190, 206, 245); background: transparent;"));
  lblVersion_->setGeometry(196, 150, 172, 14);
  lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  pgbLoad_ = new QProgressBar(this);
  pgbLoad_->setObjectName(QStringLiteral("pgbLoad"));
  pgbLoad_->setRange(0, kSteps);
  pgbLoad_->setValue(0);
  pgbLoad_->setTextVisible(false);
  pgbLoad_->setGeometry(196, 132, 172, 10);
  pgbLoad_->setStyleSheet(QStringLiteral(
      "QProgressBar { border: 1px solid rgb(104, 140, 226); background: rgb(16, 26, 62); }"
      "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
      " stop:0 rgb(150, 220, 120), stop:1 rgb(70, 150, 60)); }"));

  // Centred in the primary screen's available area; with no screen the window keeps Qt's default
  // place.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

// The text goes into picture_, not onto the window, so every line written so far survives any
// later repaint.
void TfrmSplashScreen::ShowStep(const std::string& step) {
  QPainter p(&picture_);
  p.setFont(PixelFont("Arial", 11));
  const QFontMetrics metrics(p.font());
  auto drawLine = [&](const QString& text, const QColor& color, int y) {
    // Each line runs from x 204 to the panel's right edge at 367, 163 pixels wide; longer text
    // ends in an ellipsis, and the black fill clears what the line held before.
    const QRect line(kStepX, y, kPanel.right() - kStepX, kStepHeight);
    p.fillRect(line, Qt::black);
    p.setPen(color);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(text, Qt::ElideRight, line.width()));
  };
  // The previous step is redrawn in silver at its own place, the line just above y_, before y_ may
  // wrap; the very first step has nothing to redraw.
  if (!lastStep_.isEmpty()) drawLine(lastStep_, QColor(192, 192, 192), y_ - kStepHeight);
  lastStep_ = QStringLiteral("> ") + TrText(step.c_str()) + QStringLiteral(" ... ");
  // Past the panel's last line the lines start again at the top.
  if (y_ + kStepHeight > kPanel.bottom()) y_ = kFirstStepY;
  // With the panel's bottom at 123, steps go at y 35, 49, 63, 77, 91 and 105; y_ is then 119, 119
  // + 14 passes 123, so the seventh step is written at 35 again over the first.
  drawLine(lastStep_, QColor(255, 255, 255), y_);
  y_ += kStepHeight;
  p.end();
  pgbLoad_->setValue(std::min(kSteps, pgbLoad_->value() + 1));
  repaint();
  // repaint draws at once, and events are handled here with user input left queued, so the splash
  // keeps updating while startup holds the event loop.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TfrmSplashScreen::Progress() const {
  return pgbLoad_->value();
}

void TfrmSplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

// A click only hides the window; it still exists, and later ShowStep calls keep drawing into its
// picture.
void TfrmSplashScreen::mousePressEvent(QMouseEvent*) {
  hide();
}

}  // namespace zova
