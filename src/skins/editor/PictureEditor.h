#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace zova {

// Opens a picture in the user's drawing program and waits, events still
// flowing, until the program ends. The program is run with an argument
// list, never through a shell: the command ("CmdImgEdit") is split into
// words as a shell would without expanding anything, and the file is one
// more argument, whatever characters its name holds.
class TPictureEditor {
 public:
  // The program and its arguments for a command and a file.
  static bool Command(const std::string& command, const std::string& file, QString& program,
                      QStringList& arguments);
  // Runs the command on the file; false with `error` when it could not
  // start or ended with a failure.
  static bool Run(const std::string& command, const std::string& file, std::string* error);
};

}  // namespace zova
