#pragma once

#include <string>

#include "media/ByteSource.h"

namespace zova {

// A regular file opened for reading (through TRegularFile). Anything else
// (folders, pipes, devices) is refused, so a reader can never block on a pipe
// or read a device forever.
class TFileByteSource : public TByteSource {
 public:
  TFileByteSource() = default;
  explicit TFileByteSource(const std::string& path) { Open(path); }
  ~TFileByteSource() override;
  TFileByteSource(const TFileByteSource&) = delete;
  TFileByteSource& operator=(const TFileByteSource&) = delete;

  // Opens `path` (closing what was open); false with `Error()` set on failure.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Why the last Open failed ("Permission denied", "not a regular file
  // (named pipe)"), and its errno value (see TRegularFile).
  const std::string& Error() const { return error_; }
  int ErrorCode() const { return errorCode_; }

  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;
  const std::string& Name() const override { return path_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string path_;
  std::string error_;
  int errorCode_ = 0;
};

// What a format or tag reader's ReadFromFile does: the file opened as a byte
// source and read by its ReadFromSource; a file that cannot be opened
// resets the reader and gives false.
template <class TReader>
bool ReadFromFileWith(TReader& reader, const std::string& fileName) {
  TFileByteSource file;
  if (!file.Open(fileName)) {
    reader.Reset();
    return false;
  }
  return reader.ReadFromSource(file);
}

}  // namespace zova
