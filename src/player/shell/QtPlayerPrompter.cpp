/*
 * Answers the player's prompts with Qt message and input boxes. Each box has no parent window and
 * carries the title "ZOVA".
 */
#include "player/shell/QtPlayerPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace zova {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

QString Title() {
  return QStringLiteral("ZOVA");
}

}  // namespace

void TQtPlayerPrompter::ShowMessage(const std::string& text) {
  QMessageBox::information(nullptr, Title(), Q(text));
}

// The same information box as ShowMessage.
void TQtPlayerPrompter::ShowInfo(const std::string& text) {
  QMessageBox::information(nullptr, Title(), Q(text));
}

void TQtPlayerPrompter::ShowError(const std::string& text) {
  QMessageBox::critical(nullptr, Title(), Q(text));
}

bool TQtPlayerPrompter::Confirm(const std::string& text) {
  // The default question buttons are Yes and No; only Yes gives true.
  return QMessageBox::question(nullptr, Title(), Q(text)) == QMessageBox::Yes;
}

TUserAsker::TAnswer TQtPlayerPrompter::AskYesNoCancel(const std::string& text) {
  switch (QMessageBox::question(nullptr, Title(), Q(text),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return anYes;
    case QMessageBox::No:
      return anNo;
    // Cancel, and any other way of closing the box, such as Escape, count as Cancel.
    default:
      return anCancel;
  }
}

bool TQtPlayerPrompter::AbortOrIgnore(const std::string& text) {
  // True means the user chose Abort.
  return QMessageBox::warning(nullptr, Title(), Q(text),
                              QMessageBox::Abort | QMessageBox::Ignore) == QMessageBox::Abort;
}

bool TQtPlayerPrompter::InputText(const std::string& caption, const std::string& prompt,
                                  std::string& value) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(nullptr, Q(caption), Q(prompt), QLineEdit::Normal, Q(value), &ok);
  // On cancel, value keeps what it held.
  if (ok) value = text.toStdString();
  return ok;
}

void TQtPlayerPrompter::SetBusy(bool busy) {
  // Qt stacks override cursors, so each SetBusy(true) needs one SetBusy(false) before the normal
  // cursor returns.
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace zova
