/*
 * Shows Qt's standard file, folder and input dialogs for the command layer, converting between
 * std::string and QString on the way in and out. Chosen names go back in the local file-name
 * encoding. Filters are rewritten from the pipe-separated form into Qt's own.
 */
#include "player/shell/QtPlayerDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>

#include "player/shell/QtPlayerPrompter.h"
#include "player/windows/FrmDlgSelectLastFM.h"

namespace zova {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// "Description|patterns|Description|patterns" as Qt's "Description (patterns);;...".
QString QtFilter(const std::string& filter) {
  // "Audio|*.mp3;*.ogg|All|*.*" becomes "Audio (*.mp3 *.ogg);;All (*.*)". A description without
  // patterns is dropped, and an empty filter gives an empty string.
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << parts[i] + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return out.join(QStringLiteral(";;"));
}

// Uses the local file-name encoding rather than UTF-8, the reverse of the decodeName calls that
// pass the start folder in.
std::string Path(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

}  // namespace

std::vector<std::string> TQtPlayerDialogs::OpenFiles(const std::string& filter,
                                                     const std::string& folder) {
  std::vector<std::string> names;
  // A cancelled dialog gives an empty list, so the vector comes back empty.
  for (const QString& name : QFileDialog::getOpenFileNames(
           nullptr, QString(), QFile::decodeName(folder.c_str()), QtFilter(filter)))
    names.push_back(Path(name));
  return names;
}

std::string TQtPlayerDialogs::ChooseFolder(const std::string& title, const std::string& folder) {
  const QString name =
      QFileDialog::getExistingDirectory(nullptr, Q(title), QFile::decodeName(folder.c_str()));
  return name.isEmpty() ? std::string() : Path(name);
}

std::string TQtPlayerDialogs::SaveFile(const std::string& title, const std::string& filter,
                                       const std::string& defaultExtension) {
  // Opens without a start folder, unlike OpenFiles.
  QFileDialog dialog(nullptr, Q(title), QString(), QtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // ".m3u" becomes "m3u".
  dialog.setDefaultSuffix(Q(defaultExtension).remove(QLatin1Char('.')));
  // Cancel, or an accepted dialog with no file, gives the empty answer.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Path(dialog.selectedFiles().front());
}

bool TQtPlayerDialogs::InputText(const std::string& caption, const std::string& prompt,
                                 std::string& value) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(nullptr, Q(caption), Q(prompt), QLineEdit::Normal, Q(value), &ok);
  // On cancel, value keeps what it held.
  if (ok) value = text.toStdString();
  return ok;
}

std::string TQtPlayerDialogs::ChooseLastFmStation() {
  // The station dialog gets its own prompter for the questions it asks, and its Run result is
  // returned unchanged.
  TQtPlayerPrompter asker;
  TfrmDlgSelectLastFM dialog(asker);
  return dialog.Run();
}

}  // namespace zova
