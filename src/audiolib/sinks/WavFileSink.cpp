/*
 * Writes the mix to a WAV file. Open picks the folder (ZOVA_WAV_DIR, or a private per-user one
 * from PrivateFolder), CreateReplacing makes a fresh regular file there, and WriteHeader puts a
 * 44-byte header at its start. Write appends audible frames but only counts silence, writing that
 * count when audible frames follow, so silence at the end never reaches the file. The header sizes
 * are rewritten about once a second of audible frames and again in the destructor.
 */
#include "audiolib/sinks/WavFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/RegularFile.h"

namespace zova::audiolib {
namespace {

// Stores v little-endian, as RIFF sizes require, whatever the host's byte order.
void Put32(unsigned char* p, uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  p[2] = (v >> 16) & 0xFF;
  p[3] = (v >> 24) & 0xFF;
}

}  // namespace

std::string TWavFileSink::PrivateFolder(std::string& error) {
  static std::mutex lock;
  static std::string made;  // by mkdtemp, once for this library copy
  std::lock_guard guard(lock);
  const uid_t self = ::geteuid();
  // A folder of ours that nobody else may enter.
  auto ours = [self](const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == self &&
           (st.st_mode & 077) == 0;
  };
  if (!made.empty() && ours(made)) return made;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && ours(runtime)) {
    const std::string folder = std::string(runtime) + "/zova-wav";
    // EEXIST: an earlier run made it, or something else has the name; the lstat below accepts only
    // a directory owned by this user, and tightens its mode to 0700 when others could enter.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
      struct stat st {};
      if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == self &&
          ((st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0))
        return folder;
    }
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/zova-wav-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a private folder for the WAV file: " + SystemErrorText(errno);
    return {};
  }
  made = pattern;
  return made;
}

int TWavFileSink::CreateReplacing(const std::string& path, std::string& error) {
  // What has the name is replaced, never written through: a link is not
  // followed, a pipe not opened, a file of the same name (and its other
  // names) left as it was. Only a folder stops us.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "cannot write " + path + ": " + SystemErrorText(EISDIR);
      return -1;
    }
    // Removing the name first lets the O_EXCL open below create a new file; ENOENT means it
    // vanished meanwhile, which is fine.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = "cannot replace " + path + ": " + SystemErrorText(errno);
      return -1;
    }
  }
  // O_EXCL fails if anything took the name after the unlink, O_NOFOLLOW refuses a final link, and
  // O_NONBLOCK keeps the open from waiting.
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot create " + path + ": " + SystemErrorText(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "cannot create " + path + ": not a regular file";
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::unique_ptr<TWavFileSink> TWavFileSink::Open(const std::string& fileName, int rate,
                                                 std::string& note) {
  std::string folder;
  const char* chosen = std::getenv("ZOVA_WAV_DIR");
  // An empty ZOVA_WAV_DIR counts as unset; a folder given there is used as named and, on success,
  // leaves note unchanged.
  const bool given = chosen != nullptr && *chosen != 0;
  if (given) {
    folder = chosen;
  } else {
    folder = PrivateFolder(note);
    if (folder.empty()) return nullptr;
  }
  const std::string path = folder + "/" + fileName;
  const int fd = CreateReplacing(path, note);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    note = "cannot write " + path + ": " + SystemErrorText(errno);
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<TWavFileSink> sink(new TWavFileSink(rate, file));
  if (!sink->WriteHeader()) {
    note = "cannot write " + path;
    return nullptr;
  }
  if (!given) note = "the mix is written to " + path;
  return sink;
}

TWavFileSink::~TWavFileSink() {
  WriteHeader();
  std::fclose(file_);
}

bool TWavFileSink::WriteHeader() {
  unsigned char h[44];
  uint64_t bytes = static_cast<uint64_t>(dataFrames_) * 4;
  // The size is capped so that 36 + data fits the 32-bit RIFF field: past about 4 GiB (some 6.2
  // hours at 48000 Hz) the header stops growing while data goes on.
  uint32_t data = bytes > 0xFFFFFFF0u - 36 ? 0xFFFFFFF0u - 36 : static_cast<uint32_t>(bytes);
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  h[20] = 1, h[21] = 0;  // PCM
  h[22] = 2, h[23] = 0;  // stereo
  Put32(h + 24, static_cast<uint32_t>(rate_));
  Put32(h + 28, static_cast<uint32_t>(rate_) * 4);
  h[32] = 4, h[33] = 0;
  h[34] = 16, h[35] = 0;
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
  // The end is noted before seeking to 0 and restored after the 44-byte write, so data keeps
  // appending; on the first call end is 0 and the position simply stays after the header.
  long end = std::ftell(file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, 44, file_) != 44) return false;
  if (end > 44) std::fseek(file_, end, SEEK_SET);
  return std::fflush(file_) == 0;
}

bool TWavFileSink::Write(const int16_t* data, int frames, int audible) {
  TNullSink::Write(data, frames, audible);
  if (failed_) return false;
  if (audible > 0) {
    static const std::vector<int16_t> zeros(8192, 0);
    while (pendingSilence_ > 0) {
      size_t n = static_cast<size_t>(std::min<int64_t>(pendingSilence_, zeros.size() / 2));
      if (std::fwrite(zeros.data(), 4, n, file_) != n) failed_ = true;
      pendingSilence_ -= static_cast<int64_t>(n);
      dataFrames_ += static_cast<int64_t>(n);
    }
    // The samples are written little-endian, as the machine holds them.
    if (std::fwrite(data, 4, static_cast<size_t>(audible), file_) != static_cast<size_t>(audible))
      failed_ = true;
    dataFrames_ += audible;
    framesSinceHeader_ += audible;
  }
  // Inaudible frames only add to the count: 100 frames with 40 audible write any pending silence,
  // then the 40, and leave 60 pending.
  pendingSilence_ += frames - audible;
  // Keep the header current about once a second, so the file stays readable
  // while it grows.
  if (framesSinceHeader_ >= rate_) {
    // Only audible frames count here, so at 48000 Hz the header is refreshed after each 48000
    // audible frames.
    framesSinceHeader_ = 0;
    if (!WriteHeader()) failed_ = true;
  }
  return !failed_;
}

}  // namespace zova::audiolib
