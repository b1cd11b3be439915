// zova-cli engine: a headless engine host.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/EngineHost.h"
#include "common/FunLib.h"
#include "engine/config/XMLCfgFile.h"

namespace zova::cli {

namespace {

constexpr const char* kEngineHelp = R"(Usage: zova-cli engine [OPTIONS] [SCRIPT|-]

Runs the ZOVA audio engine without windows. Opens a session, submits each line
of SCRIPT (or of standard input, as lines arrive, when SCRIPT is "-" or
missing) as one engine instruction, and drives the engine as the player does:
every 10 ms the fast channel tick, the event dispatch and the session tick,
and every second cycle the standard channel tick. Empty lines and lines
beginning with "#" are skipped.

Instructions:  [ID]TIME:TARGET:COMMAND[:ARG...]
  TIME   "*" next tick, "*N" N ms after submission, "+N" N ms after the
         previous timed instruction, "N" at N ms on the session clock,
         "I" during the submission itself
  TARGET "__SYS__" (the system target), an absolute path
         ("/main_session/AG1/A"), a path relative to the session ("AG1/A"),
         or "*" for the session itself
  ID     optional hexadecimal id: its result is also posted as event "t"
  e.g.   *:__SYS__:NOP     [1A]*500:__SYS__:NOP     *:*:CREATEAUDIOGROUP:AG2

Output, one line per result and event as it happens (times in ms since start,
codes as 0x + hexadecimal; a code's upper 16 bits carry the instruction id):
  R <ms> <target:command> <code>           result of an executed instruction
  E <ms> <path> <letters> <high> <low>     event delivery (letters newest first)
  X <ms> <text> <code>                     text refused at submission
  D <line>                                 variable tree (with --dump)
Fields are separated by tabs. Errors raised inside an instruction are reported
as 0x1001 and their text goes to standard error.

Command words (a channel hands the words it does not know to its reader):
  NOP                       the system target "__SYS__" answers 0
  CREATEAUDIOGROUP, FREE    session: NAME
  CREATECHANNEL, CREATECHNPLS, FREE, SETVOL, SETMUTE
                            audio group: NAME / 0..255 / ON or OFF
  PLAY, STOP, PAUSE, SETVOL, SETPAN, MONITOR
                            every channel: none / 0..255 / STD, FAST or OFF
  SETFILEID, SETPOS, SETBPM file channel: the entry of --files (from 0) /
                            position / tempo
  ADD, CLEAR, NEXT, PREV, REMOVE, EXT
                            playlist (CHANNEL/PLS): sources / none / indexes
                            / SETFIRST, SETLAST or LOOP

Event letters (on a channel's path unless noted):
  O opened   C closed   S playing   s stopped   P paused   V volume
  M panning  E end of the stream   N, B forwarded from the reader
  t result of an instruction with an id, on its target: the id in the upper
    16 bits, the low 16 bits of the result code in the lower

Result codes: 0x0 success; 0x1 end of list; 0x110 no reader; 0x130 stream
creation failed; 0x201 a source was rejected; 0x1002 bad instruction;
0x1003 bad command; 0x1011 no target; 0x1020 no such file; 0x1021 bad value;
0x1022 wrong number of arguments. On a terminal each code is followed by its
name (AE_NO_TARGET).

Options:
  --session NAME    session name (default "main_session")
  --user NAME       user whose audio groups the session loads (default "player")
  --subscribe PATH  also print the events of PATH (repeatable); the session's
                    path and "__SYS__" are always subscribed
  --until MS        run until MS milliseconds after start, even when idle
                    (default: end once the input is exhausted, no instruction
                    waits and no event is pending)
  --dump            print the variable tree at the end
  --config FILE     engine configuration file (default: the user's
                    zoAudioEngine.xml, written with its default content when
                    missing); it names the user's audio groups, their output
                    libraries and devices
  --files SOURCE... fill the file list that "SETFILEID:N" indexes (from 0)
                    with files, folders, playlists and addresses; takes every
                    following argument up to the next one that begins with
                    "--" ("--" alone just ends the list)
  -h, --help        this text
  -V, --version     the version

Audio groups are opened when the session opens: an error raised there (an
output library missing or refused, a device that cannot be initialised, a
configuration file that cannot be read, named with its line and column) is
printed to standard error and ends the run with exit code 1.

Exit codes: 0 done, 1 the engine could not start, 2 bad options or unreadable
script.

Examples:
  echo '*:__SYS__:NOP' | zova-cli engine
  zova-cli engine script.zx --dump
  printf '*:AG1:CREATECHANNEL:A\n*:AG1/A:SETFILEID:0\n+0:AG1/A:PLAY\n' |
    zova-cli engine --files song.mp3 --until 5000
)";

// The parsed command line: the host's options plus the script name.
struct Arguments {
  EngineHost::Options options;
  std::string script;  // empty or "-": standard input
};

// Returns false with exitCode set when the run should not start: 0 after help or version,
// kExitUsage after a bad argument. Arguments are read left to right; a repeated value option
// overwrites, except --subscribe, which adds a path.
bool ParseArguments(int argc, char** argv, Arguments& args, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (StandardOption(a, kEngineHelp, exitCode)) return false;
    if (a == "--session" || a == "--user" || a == "--subscribe" || a == "--until" ||
        a == "--config") {
      if (i + 1 >= argc) {
        exitCode = MissingValue("engine", a);
        return false;
      }
      const char* v = argv[++i];
      if (a == "--session") {
        args.options.session = v;
      } else if (a == "--user") {
        args.options.user = v;
      } else if (a == "--subscribe") {
        args.options.subscriptions.push_back(v);
      } else if (a == "--config") {
        args.options.configFile = v;
      } else {
        long long ms = 0;
        // Negative values are refused; the main loop takes a negative untilMs to mean "run until
        // idle".
        if (!ParseInt64(v, ms) || ms < 0) {
          exitCode =
              UsageError("engine", "--until needs milliseconds, not '" + std::string(v) + "'");
          return false;
        }
        args.options.untilMs = ms;
      }
    } else if (a == "--dump") {
      args.options.dump = true;
    } else if (a == "--files") {
      // --files takes every following argument up to one that begins with "--": "--files a.mp3 -x"
      // takes "-x" as a source, while "--files a.mp3 --dump" stops at --dump.
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
        args.options.files.push_back(argv[++i]);
      // A lone "--" is consumed here; left for the next pass, IsOption would take it as an unknown
      // option.
      if (i + 1 < argc && std::strcmp(argv[i + 1], "--") == 0) ++i;
      if (args.options.files.empty()) {
        exitCode = MissingValue("engine", a, "at least one source");
        return false;
      }
    } else if (IsOption(a)) {
      exitCode = UnknownOption("engine", a);
      return false;
    } else if (args.script.empty()) {
      args.script = a;
    } else {
      exitCode = UsageError("engine", "only one script may be given");
      return false;
    }
  }
  return true;
}

// Reads lines from a descriptor without blocking the engine's cadence.
class LineReader {
 public:
  // Buffers partial input between calls; only complete lines, or the final line at end of input,
  // reach the sink.
  explicit LineReader(int fd) : fd_(fd) {}
  bool Exhausted() const { return eof_ && buffer_.empty(); }
  // Waits at most `timeoutMs` for input; hands every complete line to `sink`.
  template <class Sink>
  void Poll(int timeoutMs, Sink&& sink) {
    // After end of input Poll still waits out the timeout, so the caller's wait loop keeps its 10
    // ms cadence instead of spinning.
    if (eof_) {
      if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
      return;
    }
    pollfd p{fd_, POLLIN, 0};
    // With timeout 0, poll returns at once; a timeout (rc 0) or a failure such as EINTR just goes
    // on to the lines already buffered.
    int rc = ::poll(&p, 1, timeoutMs);
    if (rc > 0) {
      char chunk[4096];
      // Each Poll makes at most one read of up to 4096 bytes, so a script file is drained by
      // repeated calls.
      ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n > 0) {
        buffer_.append(chunk, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        eof_ = true;
      }
    }
    size_t nl;
    // Each line goes out without its '\n' but keeps any '\r', which SubmitLine strips; "a\nb"
    // yields "a" and keeps "b" for later.
    while ((nl = buffer_.find('\n')) != std::string::npos) {
      sink(buffer_.substr(0, nl));
      buffer_.erase(0, nl + 1);
    }
    // A last line with no newline is still delivered once input ends, so a final instruction is
    // not lost.
    if (eof_ && !buffer_.empty()) {
      sink(buffer_);
      buffer_.clear();
    }
  }

 private:
  int fd_;
  bool eof_ = false;
  std::string buffer_;
};

}  // namespace

// Parses the options, opens the script, starts the host, then runs 10 ms cycles that read input,
// call Cycle and decide when to stop.
int RunEngine(int argc, char** argv) {
  Arguments args;
  int exitCode = 0;
  if (!ParseArguments(argc, argv, args, exitCode)) return exitCode;

  // Descriptor 0 is standard input; the fd > 0 checks below keep it from ever being closed.
  int fd = 0;
  if (!args.script.empty() && args.script != "-") {
    fd = ::open(args.script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "zova-cli engine: cannot read script '%s': %s\n", args.script.c_str(),
                   std::strerror(errno));
      // An unreadable script exits with 2, the same code as bad options.
      return 2;
    }
  }

  // Code names appear only on a terminal, so piped output keeps bare codes for scripts.
  args.options.namedCodes = OutputIsTerminal();
  // Declared before started, so it is constructed first and destroyed after the host.
  TEngineLifetime lifetime;
  std::unique_ptr<EngineHost> started;
  try {
    // The constructor opens the session and its audio groups; any exception there is described on
    // standard error and ends the run with exit code 1.
    started = std::make_unique<EngineHost>(args.options, stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zova-cli engine: error: %s\n", DescribeConfigError(e).c_str());
    if (fd > 0) ::close(fd);
    return 1;
  }
  {
    EngineHost& host = *started;
    LineReader reader(fd);
    // A script file is read whole at start, so its timed instructions count
    // from the start; standard input is read as lines arrive.
    if (fd != 0)
      while (!reader.Exhausted()) reader.Poll(0, [&](std::string line) { host.SubmitLine(line); });

    using Clock = std::chrono::steady_clock;
    // next is an absolute deadline moved on by one period each cycle, so lateness does not pile
    // up: if a cycle overruns by 5 ms, the next wait is 5 ms shorter.
    const auto period = std::chrono::milliseconds(10);
    auto next = Clock::now() + period;
    while (true) {
      // Wait for the next cycle, taking input meanwhile.
      while (true) {
        // duration_cast truncates, so 9.7 ms left waits 9 ms, and under 1 ms left runs the cycle
        // at once.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now());
        if (left.count() <= 0) break;
        reader.Poll(static_cast<int>(left.count()),
                    [&](std::string line) { host.SubmitLine(line); });
      }
      next += period;
      host.Cycle();
      // --until 5000 ends the run at 5 s on the host clock even while work is pending; without it,
      // the run ends once input is exhausted and the host is idle.
      if (args.options.untilMs >= 0) {
        if (host.NowMs() >= args.options.untilMs) break;
      } else if (reader.Exhausted() && host.Idle()) {
        break;
      }
    }
    // The dump is printed while the session still exists.
    if (args.options.dump) host.PrintDump();
  }
  // The host is destroyed here, closing its session and subscriptions, before the script
  // descriptor is closed and before lifetime ends.
  started.reset();
  if (fd > 0) ::close(fd);
  return 0;
}

}  // namespace zova::cli
