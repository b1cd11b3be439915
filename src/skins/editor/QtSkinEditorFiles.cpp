/*
 * Turns the editors' "label|patterns" filters into Qt's filter syntax and shows Qt's open and save
 * file dialogs, returning the chosen path or an empty string on cancel.
 */
#include "skins/editor/QtSkinEditorFiles.h"

#include <QFileDialog>
#include <QStringList>

namespace zova {

std::string TQtSkinEditorFiles::QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read in pairs; a trailing label without patterns is dropped, and an empty filter
  // gives "". Example: "Images|*.bmp;*.png|Tous|*.*" gives "Images (*.bmp *.png);;Tous (*.*)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return filters.join(QStringLiteral(";;")).toStdString();
}

std::string TQtSkinEditorFiles::OpenFile(const std::string& title, const std::string& filter,
                                         const std::string& folder, const std::string&) {
  return QFileDialog::getOpenFileName(parent_, QString::fromStdString(title),
                                      QString::fromStdString(folder),
                                      QString::fromStdString(QtFilter(filter)))
      .toStdString();
}

std::string TQtSkinEditorFiles::SaveFile(const std::string& title, const std::string& filter,
                                         const std::string& folder,
                                         const std::string& defaultExtension,
                                         const std::string& proposed) {
  QFileDialog dialog(parent_, QString::fromStdString(title), QString::fromStdString(folder),
                     QString::fromStdString(QtFilter(filter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt appends this suffix when the user types a name without one.
  dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
  if (!proposed.empty()) dialog.selectFile(QString::fromStdString(proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace zova
