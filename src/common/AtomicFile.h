#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zova {

// Writes a whole file so that readers see either the old or the new content:
// a temporary file in the same folder is written, flushed to disk and renamed
// into place. The new file gets `mode` (an existing file keeps its own
// permission bits when they are stricter). Missing parent folders are created.
// The temporary file (".NAME.XXXXXX") stays locked by its writer until the
// rename; a save first removes the siblings of that form that no process
// holds any more (left by a writer killed before its rename).
// Returns false and fills `error` (when given) on failure; the previous file is
// then left untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         mode_t mode = 0644, std::string* error = nullptr);

// Reads a whole file into `content`; false (and `error`, which keeps the
// cause: "Permission denied", "not a regular file (named pipe)") when it
// cannot be read. The file is opened as TRegularFile does (never blocks on a
// pipe, refuses anything but a regular file). Files larger than `maxBytes`
// are refused.
bool ReadWholeFile(const std::filesystem::path& file, std::string& content,
                   std::string* error = nullptr, size_t maxBytes = size_t(1) << 30);

}  // namespace zova
