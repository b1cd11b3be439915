// End-to-end tests of `zova-cli engine`, run as a separate process.
#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"

namespace zova::test {
namespace {

// Runs `zova-cli engine` with a script file or standard input and checks its tab-separated output
// lines: a one-letter kind, a time in ms and fields, except dump lines ("D"), which carry no time.
// ParseOutput turns the output into Line records, and RunEngine prefixes the binary's path and
// "engine" to the given arguments. Each test then filters the records by kind: 'R' results, 'E'
// events, 'X' refusals and 'D' dump lines. Result codes, their order and their times relative to
// the first result are compared with fixed expectations.
struct Line {
  char kind;
  long ms;
  std::vector<std::string> fields;  // after kind and ms
};

std::vector<Line> ParseOutput(const std::string& out) {
  std::vector<Line> lines;
  for (const auto& text : SplitLines(out)) {
    auto f = SplitTabs(text);
    // Lines with fewer than two fields or a kind longer than one character are skipped.
    if (f.size() < 2 || f[0].size() != 1) continue;
    // A "D" line has no time column, so its time is 0 and its fields start right after the kind;
    // "D\t  AG1" gives fields {"  AG1"}.
    Line line{f[0][0], f[0] == "D" ? 0 : std::stol(f[1]), {}};
    line.fields.assign(f.begin() + (f[0] == "D" ? 1 : 2), f.end());
    lines.push_back(line);
  }
  return lines;
}

ProcessResult RunEngine(const std::vector<std::string>& args, const std::string& input = {}) {
  std::vector<std::string> argv = {(BinDir() / "zova-cli").string(), "engine"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, input);
}

TEST(EngineCli, ScriptPrintsResultsEventsAndRefusalsInTime) {
  TempDir dir;
  WriteFile(dir / "script.zx",
            "# a comment, then an empty line\n"
            "\n"
            "*:__SYS__:NOP\n"
            "[1A]*:__SYS__:NOP\n"
            "*300:__SYS__:NOP\n"
            "+100:__SYS__:PLAY\n"
            "I:*:CREATEAUDIOGROUP:AG2\n"
            "NOP\n"
            "*:AG2:SETVOL:256\n"
            "*:nowhere:NOP\n");
  auto r = RunEngine({(dir / "script.zx").string(), "--dump"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = ParseOutput(r.out);

  std::vector<std::string> results;
  std::map<std::string, long> when;
  for (const auto& l : lines)
    if (l.kind == 'R') {
      results.push_back(l.fields[0] + " " + l.fields[1]);
      // Later results of the same command overwrite earlier times, so only commands with one
      // result are looked up in `when`.
      when[l.fields[0]] = l.ms;
    }
  EXPECT_EQ(results,
            (std::vector<std::string>{
                // the synchronous instruction runs the queue during its submission
                "__SYS__:NOP 0x0", "__SYS__:NOP 0x1A0000", "/main_session:CREATEAUDIOGROUP 0x0",
                "/main_session/AG2:SETVOL 0x1021", "/main_session/nowhere:NOP 0x1011",
                "__SYS__:NOP 0x0", "__SYS__:PLAY 0x1003"}));
  // Times count from the submission, which follows the session's opening
  // (the audio groups' drivers may take a while to start).
  long start = -1, nopAt300 = -1;
  for (const auto& l : lines)
    if (l.kind == 'R') {
      if (start < 0) start = l.ms;
      // The first result sets the origin; a NOP more than 100 ms after it can only be the one
      // scheduled at *300.
      if (l.fields[0] == "__SYS__:NOP" && l.ms - start > 100) nopAt300 = l.ms;
    }
  // The PLAY is chained +100 after the *300 NOP, so it lands about 400 ms after the origin.
  EXPECT_NEAR(when["__SYS__:PLAY"] - start, 400, 60);
  EXPECT_NEAR(nopAt300 - start, 300, 60);

  bool refused = false, event = false;
  std::vector<std::string> dump;
  for (const auto& l : lines) {
    // The bare "NOP" line has no target and must come back as a refusal with code 0x1002.
    if (l.kind == 'X') refused |= l.fields == std::vector<std::string>{"NOP", "0x1002"};
    if (l.kind == 'E') event |= l.fields == std::vector<std::string>{"__SYS__", "t", "26", "0"};
    if (l.kind == 'D') dump.push_back(l.fields[0]);
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(event);
  // AG1 comes from the user's configuration (written with its defaults).
  EXPECT_EQ(dump, (std::vector<std::string>{"main_session", "  AG1", "  AG2"}));
}

TEST(EngineCli, ReadsStandardInputAndHonoursOptions) {
  auto r = RunEngine({"--session", "s2", "--subscribe", "/elsewhere", "-"},
                     "[2]*:*:NOP\n[3]*:/elsewhere:NOP\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = ParseOutput(r.out);
  std::vector<std::string> events;
  for (const auto& l : lines)
    if (l.kind == 'E') events.push_back(l.fields[0] + " " + l.fields[1] + " " + l.fields[2]);
  // Sorting makes the comparison independent of the order in which the two paths' events arrive.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"/elsewhere t 3", "/s2 t 2"}));

  // No script argument and empty input: the run must still end cleanly once --until expires.
  auto until = RunEngine({"--until", "250"}, "");
  ASSERT_EQ(until.exitCode, 0);
}

TEST(EngineCli, RefusesBadOptionsAndUnreadableScripts) {
  auto missing = RunEngine({"/nonexistent/script.zx"});
  // Unreadable scripts and bad options exit with 2, unlike a source that --files cannot add, which
  // only reports and exits 0.
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read script '/nonexistent/script.zx'"), std::string::npos);
  EXPECT_EQ(RunEngine({"--bogus"}).exitCode, 2);
  EXPECT_EQ(RunEngine({"--until", "soon"}).exitCode, 2);
  EXPECT_EQ(RunEngine({"--files"}).exitCode, 2);
  // "--files" directly followed by another option is refused like a bare "--files".
  EXPECT_EQ(RunEngine({"--files", "--until", "10"}).exitCode, 2);
  EXPECT_EQ(RunEngine({"--config"}).exitCode, 2);
  // A source that cannot be added is reported; the run goes on without it.
  auto unknown = RunEngine({"--until", "10", "--files", "/nonexistent/song.mp3"});
  EXPECT_EQ(unknown.exitCode, 0);
  EXPECT_NE(unknown.err.find("cannot add '/nonexistent/song.mp3'"), std::string::npos)
      << unknown.err;
  auto help = RunEngine({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: zova-cli engine"), std::string::npos);
}

}  // namespace
}  // namespace zova::test
