#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace zova {

// A regular file opened for reading: the one way the system opens a file it
// is given (audio files, playlists, settings, skins, pictures, libraries).
//
// The open never blocks and never reads what is not a regular file: the
// name is opened with O_NONBLOCK (a named pipe or a device opens at once
// instead of waiting for a writer), the descriptor is checked with fstat,
// and anything but a regular file (folders, pipes, sockets, devices) is
// closed again and refused. Symbolic links are followed, so a link to a
// regular file works as the file itself. Once accepted, the descriptor is
// back in blocking mode and closes on exec.
//
// A failure keeps its cause: `Error()` is the system's own text in English
// ("Permission denied", "No such file or directory", "Is a directory") or
// "not a regular file (named pipe)" and the like; `ErrorCode()` the errno
// value (EISDIR for a folder, 0 for the other kinds of file).
class TRegularFile {
 public:
  TRegularFile() = default;
  explicit TRegularFile(const std::string& path) { Open(path); }
  ~TRegularFile();
  TRegularFile(TRegularFile&& other) noexcept;
  TRegularFile& operator=(TRegularFile&& other) noexcept;
  TRegularFile(const TRegularFile&) = delete;
  TRegularFile& operator=(const TRegularFile&) = delete;

  // Opens `path` (closing what was open); false with the cause set.
  bool Open(const std::string& path);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The size when it was opened.
  uint64_t Size() const { return size_; }
  // Hands the descriptor over to the caller, who closes it.
  int Release();

  const std::string& Error() const { return error_; }
  int ErrorCode() const { return errorCode_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  int errorCode_ = 0;
  std::string error_;
};

// The system's English text for an errno value ("Permission denied"), the
// same whatever the user's language.
std::string SystemErrorText(int code);

// What kind of file a mode describes, for messages: "folder", "named pipe",
// "socket", "character device", "block device", "symbolic link", "file".
const char* FileKindName(mode_t mode);

}  // namespace zova
