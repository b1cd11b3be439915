// What is left when a process ends badly: a save killed before its rename,
// and SIGINT or SIGTERM while the main thread is blocked in a system call.
// Each case runs in a child process.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "common/AtomicFile.h"
#include "common/ExitSignals.h"

namespace {

// Runs in the child between a save's write and its rename.
void (*gBeforeRename)() = nullptr;

}  // namespace

// Every rename of this program passes here, so that a child can die (or
// stop) exactly between writing its temporary file and renaming it.
extern "C" int rename(const char* from, const char* to) {
  if (gBeforeRename != nullptr) gBeforeRename();
  static const auto real =
      reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
  return real(from, to);
}

namespace zova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int gReadyPipe = -1;

// A child running `body`; it is killed and reaped at the latest here.
class TChild {
 public:
  explicit TChild(const std::function<void()>& body) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      gReadyPipe = ready[1];
      body();
      _exit(0);
    }
    ::close(ready[1]);
    ready_ = ready[0];
  }
  ~TChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(ready_);
  }
  // Waits for the child's next Ready() (false when it ended first).
  bool WaitReady() {
    pollfd fd{ready_, POLLIN, 0};
    char byte;
    return ::poll(&fd, 1, 20000) == 1 && ::read(ready_, &byte, 1) == 1;
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // The wait status once the child ended; -1 when it is still running after
  // a deadline far beyond any bound it should keep.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int ready_ = -1;
};

// In the child: tells the test it reached a point.
void Ready() {
  (void)!::write(gReadyPipe, "r", 1);
}

// In the child: waits for the first signal's notification (poll is never
// restarted after a handler).
bool WaitForNotification() {
  pollfd fd{TExitSignals::NotifyFd(), POLLIN, 0};
  int n;
  do {
    n = ::poll(&fd, 1, -1);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(KilledSave, NextSaveRemovesTheTemporaryFileOfAWriterThatIsGone) {
  test::TempDir dir;
  const fs::path file = dir / "zoConfig.ini";
  ASSERT_TRUE(WriteFileAtomically(file, "old"));
  // Look-alikes that are not temporary files of this one.
  const std::set<std::string> others = {".zoConfig.ini.bak", ".zoConfig.ini.ABCDEFG",
                                        ".zoDesktops.ini.ABCDEF", "zoConfig.ini.ABCDEF"};
  for (const auto& name : others) test::WriteFile(dir / name, "keep");

  {
    TChild save([&] {
      gBeforeRename = [] { ::raise(SIGKILL); };
      WriteFileAtomically(file, std::string(1 << 20, 'x'));
    });
    const int status = save.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }
  // Killed between write and rename: its temporary file stays behind, the
  // file itself is untouched. One more is left by an earlier version (never
  // locked).
  test::WriteFile(dir / ".zoConfig.ini.Q1w2E3", "stale");
  EXPECT_EQ(Names(dir.path()).size(), 1 + others.size() + 2);
  EXPECT_EQ(test::ReadFile(file), "old");

  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  std::set<std::string> expected = others;
  expected.insert("zoConfig.ini");
  EXPECT_EQ(Names(dir.path()), expected);
  EXPECT_EQ(test::ReadFile(file), "new");
}

TEST(KilledSave, TemporaryFileOfALiveWriterIsKept) {
  test::TempDir dir;
  const fs::path file = dir / "LastPlaylist.pls";
  TChild slow([&] {
    gBeforeRename = [] {
      Ready();
      ::pause();
    };
    WriteFileAtomically(file, "[playlist]\nNumberOfEntries=0\n");
  });
  ASSERT_TRUE(slow.WaitReady());
  // Another save meanwhile leaves the writer's file alone.
  ASSERT_TRUE(WriteFileAtomically(file, "mine"));
  EXPECT_EQ(Names(dir.path()).size(), 2u);
  // Once that writer is gone, the next save removes it.
  slow.Signal(SIGKILL);
  EXPECT_NE(slow.Wait(), -1);
  ASSERT_TRUE(WriteFileAtomically(file, "again"));
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"LastPlaylist.pls"});
}

// Blocks the calling thread in an open that only a writer would end.
void BlockInOpen(const fs::path& fifo) {
  const int fd = ::open(fifo.c_str(), O_RDONLY);
  if (fd >= 0) ::close(fd);
}

TEST(ExitSignals, SignalEndsAMainThreadBlockedInOpenWithinTheBound) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "song.mp3").c_str(), 0600), 0);
    TChild player([&] {
      TExitSignals::Install(1);
      Ready();
      BlockInOpen(dir / "song.mp3");  // nothing writes: blocked for good
    });
    ASSERT_TRUE(player.WaitReady());
    player.Signal(signal);
    const int status = player.Wait();
    // Ended by the signal itself: the status a shell shows as 128 + signal.
    EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  }
}

TEST(ExitSignals, SecondSignalEndsABlockedOrderlyEndAtOnce) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "save").c_str(), 0600), 0);
  TChild player([&] {
    TExitSignals::Install(3600);  // only the second signal can end it in time
    Ready();
    if (!WaitForNotification()) return;
    Ready();                    // the orderly end starts...
    BlockInOpen(dir / "save");  // ...and hangs
  });
  ASSERT_TRUE(player.WaitReady());
  player.Signal(SIGINT);
  ASSERT_TRUE(player.WaitReady());
  player.Signal(SIGINT);
  const int status = player.Wait();
  EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST(ExitSignals, FirstSignalAsksForTheOrderlyEnd) {
  TChild player([&] {
    TExitSignals::Install(1);
    Ready();
    char signal = 0;
    if (!WaitForNotification() || ::read(TExitSignals::NotifyFd(), &signal, 1) != 1) return;
    TExitSignals::Finished();
    // Finished in time: nothing is left to cut it short.
    _exit(::alarm(0) == 0 ? signal : 99);
  });
  ASSERT_TRUE(player.WaitReady());
  player.Signal(SIGTERM);
  const int status = player.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), SIGTERM);
}

}  // namespace
}  // namespace zova
