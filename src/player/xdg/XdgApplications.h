#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zova {

// The full path of an executable program: a name with a "/" as it is, a bare
// name looked up in $PATH; empty when there is no such executable file.
std::string FindProgram(const std::string& program);

// Where the desktop entry of application `id` ("zova.desktop") lives: the
// user's applications folder first, then those of $XDG_DATA_DIRS; empty
// when none has it.
std::filesystem::path FindDesktopFile(const std::string& id);

// The programs of the desktop's applications that open pictures (entries
// with an "image/" type in MimeType, neither hidden nor without Exec), as
// full paths, each once, in the order of the folders and of the file names.
std::vector<std::string> ListImageApplications();

}  // namespace zova
