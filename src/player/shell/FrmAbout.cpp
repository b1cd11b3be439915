/*
 * Builds a modal About dialog with a blue palette, a clickable logo, title, version, web and
 * credits labels, a row of technology tiles and an update-check button, laid out at a fixed width.
 * The labels start with empty texts and carry object names. Retranslate finds them again by those
 * names and fills in every text, so it can run again when the language changes. Any click on the
 * dialog or its logo accepts it.
 */
#include "player/shell/FrmAbout.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "net/ThreadCheckNewVersion.h"
#include "player/shell/ShellLinks.h"
#include "player/shell/TrayPictures.h"

namespace zova {

namespace {

QString TrText(const char* text) {
  return QString::fromUtf8(Tr(text));
}

// Sizes are set in pixels, not points, so they do not follow the screen's logical DPI.
QFont PixelFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A label that closes the window when clicked (the logo).
class TClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;

 protected:
  // The press is accepted here so it does not also reach the dialog's own mousePressEvent, which
  // would accept the dialog a second time.
  void mousePressEvent(QMouseEvent* event) override {
    if (onClick) onClick();
    event->accept();
  }
};

// The object name is what Retranslate uses to find the label again.
QLabel* Text(QWidget* parent, const QString& text, int pixels, bool bold, const char* name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(PixelFont(pixels, bold));
  return label;
}

// One technology: a framed name that opens its web site when it has one.
QLabel* TechnologyTile(QWidget* parent, const QString& name, const QString& detail,
                       const QString& site) {
  // Name and detail are HTML-escaped, so characters such as < show as text in the rich-text label.
  QString html = QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b><br>") +
                 QStringLiteral("<span style='font-size:10px'>") + detail.toHtmlEscaped() +
                 QStringLiteral("</span>");
  // The tile is wrapped in a link only when it has a site; the inline style keeps the link white
  // and unlined like the plain tiles.
  if (!site.isEmpty())
    html = QStringLiteral("<a href='") + site +
           QStringLiteral("' style='color:white; text-decoration:none'>") + html +
           QStringLiteral("</a>");
  auto* tile = new QLabel(html, parent);
  tile->setObjectName(QStringLiteral("tech") + name);
  tile->setAlignment(Qt::AlignCenter);
  tile->setFont(PixelFont(13));
  tile->setMinimumSize(104, 46);
  // Clicking the link opens the site in the system browser rather than leaving it to the dialog to
  // handle.
  tile->setOpenExternalLinks(true);
  tile->setStyleSheet(
      QStringLiteral("QLabel { background: rgb(30, 54, 122); border: 1px solid rgb(104, 140, 226);"
                     " border-radius: 6px; color: white; }"));
  return tile;
}

}  // namespace

TfrmAbout::TfrmAbout(TVersionCheck versionCheck, QWidget* parent)
    : QDialog(parent), versionCheck_(std::move(versionCheck)) {
  setObjectName(QStringLiteral("frmAbout"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(47, 79, 162));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Link, QColor(190, 220, 255));
  setPalette(palette);

  auto* logo = new TClickLabel(this);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(QPixmap::fromImage(traypictures::DrawApplication(96)));
  logo->onClick = [this] { accept(); };

  auto* title = Text(this, QStringLiteral("ZOVA Player"), 26, true, "lblTitle");
  auto* version = Text(this, QString(), 13, false, "lblVersion");
  auto* web = Text(this, QString(), 13, false, "lblWeb");
  web->setOpenExternalLinks(true);
  auto* credits = Text(this, QString(), 12, false, "lblCredits");
  credits->setWordWrap(true);
  auto* heading = Text(this, QString(), 13, true, "lblTechnologies");
  auto* check = new QPushButton(this);
  check->setObjectName(QStringLiteral("btnCheckVersion"));
  check->setFont(PixelFont(13));
  // The check runs synchronously on the GUI thread and blocks it until the report returns; the
  // wait cursor is lifted before the report box opens. With no check function the button does
  // nothing.
  connect(check, &QPushButton::clicked, this, [this] {
    if (!versionCheck_) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string report = versionCheck_();
    QGuiApplication::restoreOverrideCursor();
    QMessageBox::information(this, windowTitle(), QString::fromUtf8(report.c_str()));
  });

  auto* head = new QVBoxLayout;
  head->addWidget(title);
  head->addWidget(version);
  head->addWidget(web);
  head->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(logo, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(head, 1);

  auto* tiles = new QHBoxLayout;
  tiles->addWidget(TechnologyTile(this, QStringLiteral("zova-bass"), TrText("sortie audio"), {}));
  tiles->addWidget(TechnologyTile(this, QStringLiteral("zova-fmod"), TrText("sortie audio"), {}));
  tiles->addWidget(TechnologyTile(this, QStringLiteral("OpenGL"), TrText("écran du morceau"),
                                  QStringLiteral("https://www.opengl.org/")));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 14);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(credits);
  layout->addSpacing(8);
  layout->addWidget(heading);
  layout->addLayout(tiles);
  layout->addSpacing(10);
  layout->addWidget(check, 0, Qt::AlignRight);
  check->setStyleSheet(
      QStringLiteral("QPushButton { background: rgb(30, 54, 122); color: white; border: 1px solid "
                     "rgb(104, 140, 226);"
                     " border-radius: 4px; padding: 5px 14px; }"
                     "QPushButton:hover { background: rgb(58, 92, 180); }"
                     "QPushButton:pressed { background: rgb(20, 36, 86); }"));
  // This must come after every named child exists, because Retranslate dereferences the findChild
  // results without checking them.
  Retranslate();
  // The width is fixed first, so adjustSize derives the height from the word-wrapped credits at
  // that width.
  setFixedWidth(380);
  adjustSize();
}

void TfrmAbout::Retranslate() {
  setWindowTitle(TrText("A propos de ZOVA Player"));
  findChild<QLabel*>(QStringLiteral("lblVersion"))
      ->setText(TrText("Version : ") + QString::fromLatin1(TThreadCheckNewVersion::kPlayerVersion));
  // An empty site leaves the label blank rather than showing an empty link.
  const std::string site = links::WebSite();
  // Both %1 markers take the same address, once as href and once as the visible text.
  findChild<QLabel*>(QStringLiteral("lblWeb"))
      ->setText(site.empty()
                    ? QString()
                    : QStringLiteral("<a href='%1'>%1</a>").arg(QString::fromStdString(site)));
  findChild<QLabel*>(QStringLiteral("lblCredits"))
      ->setText(
          TrText("Lecteur audio à skins pour Linux. Décodage : libmpg123, libvorbis, "
                 "libsndfile, libopenmpt, FFmpeg ; son : PulseAudio, ALSA ; interface : Qt."));
  findChild<QLabel*>(QStringLiteral("lblTechnologies"))->setText(TrText("Technologies utilisées"));
  findChild<QPushButton*>(QStringLiteral("btnCheckVersion"))
      ->setText(TrText("Vérifier les mises à jour"));
}

// Example: a player top of 400 and a height of 300 give above = 50, so y = 50. A player top of 200
// gives above = -150, so y = 200 + 300 + 100 = 600. An above of exactly 0 also falls to the lower
// place.
QPoint TfrmAbout::PlaceBesidePlayer(const QRect& player, int height) {
  const int above = player.top() - height - 50;
  return {player.left(), above > 0 ? above : player.top() + height + 100};
}

// A click on any free part of the dialog closes it; presses on the button or on links are taken by
// those widgets first.
void TfrmAbout::mousePressEvent(QMouseEvent* event) {
  event->accept();
  accept();
}

}  // namespace zova
