/*
 * Builds the read-only text dialog: a fixed-width, non-wrapping text area above a right-aligned
 * row with a copy button and a close button. SetText fills the area and Text reads it back.
 * CopyAll puts the whole text on the application clipboard. The copy button calls CopyAll, and the
 * close button accepts the dialog.
 */
#include "player/windows/FrmTextViewer.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Translate.h"
#include "player/windows/GraphiteLook.h"

namespace zova {

TfrmTextViewer::TfrmTextViewer(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTextViewer"));
  setWindowTitle(QString::fromUtf8(Tr("Text info")));
  setStyleSheet(GraphiteDialogStyle());
  resize(520, 420);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("memText"));
  text_->setReadOnly(true);
  // With no wrapping, long lines stay whole, so columns in the fixed-width font stay lined up and
  // the area scrolls sideways instead.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(13);
  text_->setFont(font);
  auto* copy = new QPushButton(QString::fromUtf8(Tr("Copier tout")), this);
  copy->setObjectName(QStringLiteral("btnCopyAll"));
  // The copy button is kept from becoming the default while it has focus, and the close button
  // below is the default, so Enter closes the dialog rather than copying.
  copy->setAutoDefault(false);
  auto* close = new QPushButton(QString::fromUtf8(Tr("Fermer")), this);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setDefault(true);
  connect(copy, &QPushButton::clicked, this, [this] { CopyAll(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  // Stretch factor 1 gives the text area all the extra height when the dialog is resized.
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
}

TfrmTextViewer::~TfrmTextViewer() = default;

void TfrmTextViewer::SetText(const QString& text) {
  text_->setPlainText(text);
}

QString TfrmTextViewer::Text() const {
  return text_->toPlainText();
}

void TfrmTextViewer::CopyAll() {
  QApplication::clipboard()->setText(text_->toPlainText());
}

}  // namespace zova
