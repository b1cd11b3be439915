// Opening files we are given: regular files (and links to them) only, never
// waiting on a pipe, and failures that keep their cause.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

#include "TestSupport.h"
#include "common/AtomicFile.h"
#include "common/RegularFile.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Collects everything the worker thread learned, so the test can check it after the thread ends.
struct Opened {
  bool ok = false;
  std::string content, error;
  int code = 0;
};

// Opens and reads `path` on another thread. Should the open wait on a pipe
// (the fault this guards against), the pipe's other end is opened after a
// generous delay so that the test fails instead of hanging.
Opened OpenWithoutWaiting(const fs::path& path) {
  // The open runs on its own thread, so an open that blocks on a pipe cannot stall the test. The
  // path is captured by value because the worker may outlive this frame.
  auto work = std::async(std::launch::async, [path] {
    Opened result;
    TRegularFile file;
    result.ok = file.Open(path.string());
    result.error = file.Error();
    result.code = file.ErrorCode();
    if (result.ok) {
      char buffer[64];
      const ssize_t n = ::read(file.Fd(), buffer, sizeof buffer);
      if (n > 0) result.content.assign(buffer, static_cast<size_t>(n));
    }
    return result;
  });
  // The limit is far above what a non-blocking open needs, so hitting it means the open is waiting
  // for a writer.
  if (work.wait_for(20s) == std::future_status::timeout) {
    ADD_FAILURE() << path << ": the open waited for a writer";
    // Opening the write end without blocking lets a reader stuck in open return. The end is closed
    // only after get(), once that reader has been released.
    const int release = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    Opened result = work.get();
    if (release >= 0) ::close(release);
    return result;
  }
  return work.get();
}

TEST(RegularFile, OpensRegularFilesAndLinksToThemOnly) {
  test::TempDir dir;
  test::WriteFile(dir / "song.mp3", "ID3 data");
  fs::create_symlink(dir / "song.mp3", dir / "link.mp3");
  ASSERT_EQ(::mkfifo((dir / "fifo.mp3").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo.mp3", dir / "link-to-fifo.mp3");
  fs::create_directory(dir / "folder.mp3");
  // Binding a Unix socket creates a socket node in the folder, named like a song, for the refusal
  // table.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket.mp3").string();
  // Copying at most size - 1 bytes keeps the last byte of the zero-filled address as the
  // terminator.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // A code of 0 marks refusals by file type, where no errno applies. A nonzero code carries the
  // errno of a failed open, such as EISDIR or ENOENT.
  struct Case {
    fs::path path;
    bool ok;
    const char* error;
    int code;
  } cases[] = {
      {dir / "song.mp3", true, "", 0},
      {dir / "link.mp3", true, "", 0},
      {dir / "fifo.mp3", false, "not a regular file (named pipe)", 0},
      {dir / "link-to-fifo.mp3", false, "not a regular file (named pipe)", 0},
      {dir / "folder.mp3", false, "Is a directory", EISDIR},
      {dir / "missing.mp3", false, "No such file or directory", ENOENT},
      {dir / "socket.mp3", false, "not a regular file (socket)", 0},
      {"/dev/null", false, "not a regular file (character device)", 0},
      {"", false, "No such file or directory", ENOENT},
  };
  // Every case goes through the threaded open, so a fifo that blocks fails the test instead of
  // hanging it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Opened opened = OpenWithoutWaiting(c.path);
    EXPECT_EQ(opened.ok, c.ok);
    EXPECT_EQ(opened.error, c.error);
    EXPECT_EQ(opened.code, c.code);
    // Only the regular file and the link to it reach the read. Both must give the whole eight-byte
    // content.
    if (c.ok) {
      EXPECT_EQ(opened.content, "ID3 data");
    }
  }
  ::close(sock);

  // Whole files are read the same way, and their errors keep the cause.
  std::string content, error;
  // ReadWholeFile follows the same link that Open accepted.
  EXPECT_TRUE(ReadWholeFile(dir / "link.mp3", content, &error)) << error;
  EXPECT_EQ(content, "ID3 data");
  EXPECT_FALSE(ReadWholeFile(dir / "fifo.mp3", content, &error));
  // The error names the path after "cannot open" and then the same cause that Open reports.
  EXPECT_EQ(error,
            "cannot open " + (dir / "fifo.mp3").string() + ": not a regular file (named pipe)");
}

TEST(RegularFile, PermissionDeniedIsSaid) {
  // The test is skipped as root because root would read the file despite its permissions, so the
  // denial could not show.
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every file (the player tests run this as nobody)";
  test::TempDir dir;
  test::WriteFile(dir / "locked.ogg", "OggS");
  // With no permission bits left, the open fails with EACCES, not a type refusal.
  fs::permissions(dir / "locked.ogg", fs::perms::none);
  TRegularFile file;
  EXPECT_FALSE(file.Open((dir / "locked.ogg").string()));
  EXPECT_EQ(file.Error(), "Permission denied");
  EXPECT_EQ(file.ErrorCode(), EACCES);
}

// After a move the source holds no descriptor. Release hands the descriptor to the caller, who
// must close it.
TEST(RegularFile, MovesAndReleasesItsDescriptor) {
  test::TempDir dir;
  test::WriteFile(dir / "a.wav", "RIFF");
  TRegularFile first((dir / "a.wav").string());
  ASSERT_TRUE(first.IsOpen());
  EXPECT_EQ(first.Size(), 4u);
  TRegularFile second(std::move(first));
  EXPECT_FALSE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  const int fd = second.Release();
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // back in blocking mode
  // The released descriptor keeps close-on-exec.
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
}

}  // namespace
}  // namespace zova
