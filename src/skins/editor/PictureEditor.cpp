/*
 * Starts the drawing program on one file and blocks the caller until it exits, while a local event
 * loop keeps windows repainting. Command builds the program and argument list; Run reports a
 * failed start, a crash or a non-zero exit code as an error.
 */
#include "skins/editor/PictureEditor.h"

#include <QEventLoop>
#include <QProcess>

namespace zova {

bool TPictureEditor::Command(const std::string& command, const std::string& file, QString& program,
                             QStringList& arguments) {
  arguments = QProcess::splitCommand(QString::fromStdString(command));
  // An empty or blank command yields no words, and so no program.
  if (arguments.isEmpty()) return false;
  program = arguments.takeFirst();
  arguments << QString::fromStdString(file);
  return true;
}

bool TPictureEditor::Run(const std::string& command, const std::string& file, std::string* error) {
  QString program;
  QStringList arguments;
  if (!Command(command, file, program, arguments)) {
    if (error) *error = "no drawing program is set";
    return false;
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  QEventLoop loop;
  bool failed = false;
  // Both signals end the loop: finished after a normal run, errorOccurred only when the program
  // fails to start.
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      failed = true;
      loop.quit();
    }
  });
  process.start();
  // A start failure may already have been reported inside start(); entering the loop then would
  // wait with nothing left to end it.
  if (!failed && process.state() != QProcess::NotRunning)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (failed || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    if (error)
      *error = program.toStdString() + ": " +
               (failed ? process.errorString().toStdString()
                       : "ended with code " + std::to_string(process.exitCode()));
    return false;
  }
  return true;
}

}  // namespace zova
