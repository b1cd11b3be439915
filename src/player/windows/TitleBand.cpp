/*
 * Paints a gradient band with a groove across the top kHeight pixels of its parent window. An
 * event filter on the window keeps the band's width in step with the window and repaints it when
 * the palette changes. The band ignores the mouse and is lowered, so the window's other children
 * draw over it.
 */
#include "player/windows/TitleBand.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace zova {

TTitleBand::TTitleBand(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("_pnlTitleBand"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, window->width(), kHeight);
  lower();
  // The filter returns the base result, so the window still receives every event it watches.
  window->installEventFilter(this);
}

TTitleBand::~TTitleBand() = default;

bool TTitleBand::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize)
      setGeometry(0, 0, parentWidget()->width(), kHeight);
    else if (event->type() == QEvent::PaletteChange)
      update();
  }
  return QWidget::eventFilter(watched, event);
}

void TTitleBand::paintEvent(QPaintEvent*) {
  const QColor window = parentWidget()->palette().color(QPalette::Window);
  // A window with lightness under 128 counts as dark and gets stronger lightening factors, so the
  // band still stands out from it.
  const bool dark = window.lightness() < 128;
  QPainter p(this);
  QLinearGradient band(0, 0, 0, kHeight);
  band.setColorAt(0, dark ? window.lighter(240) : window.lighter(112));
  band.setColorAt(1, dark ? window.lighter(180) : window.darker(104));
  // The fill stops two rows short of the bottom, leaving those rows for the two groove lines.
  p.fillRect(0, 0, width(), kHeight - 2, band);
  // A light edge along the top, the groove under the band.
  p.setPen(dark ? window.lighter(360) : window.lighter(130));
  p.drawLine(8, 0, width() - 9, 0);
  p.setPen(dark ? window.darker(135) : window.darker(130));
  p.drawLine(0, kHeight - 2, width() - 1, kHeight - 2);
  p.setPen(dark ? window.lighter(280) : window.lighter(115));
  p.drawLine(0, kHeight - 1, width() - 1, kHeight - 1);
}

}  // namespace zova
