// What every zova-cli command shares: help (also as "zova-cli help CMD")
// with examples, the version, one message and exit code 2 for a bad option;
// and result codes named after their hexadecimal value on a terminal.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace zova::test {
namespace {

// The settings of the runs, in a folder of their own.
std::vector<std::string> Env() {
  // A function-local static, so every run in this process shares one settings folder, created on
  // the first call.
  static TempDir home;
  return {"ZOVA_HOME=" + home.path().string(), "ZOVA_AUDIO_SINK=null"};
}

// Runs the zova-cli binary from the build folder with the shared settings. input is fed to its
// standard input.
ProcessResult Cli(const std::vector<std::string>& args, const std::string& input = {}) {
  std::vector<std::string> argv = {(BinDir() / "zova-cli").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProcess(argv, input, Env());
}

TEST(CliConventions, EveryCommandAnswersTheSameWay) {
  const ProcessResult version = Cli({"version"});
  ASSERT_EQ(version.exitCode, 0);
  // rfind with position 0 is a starts-with check.
  ASSERT_EQ(version.out.rfind("zova-cli ", 0), 0u) << version.out;
  for (const auto& args : std::vector<std::vector<std::string>>{{"--version"}, {"-V"}})
    EXPECT_EQ(Cli(args).out, version.out);

  // For each command: help starts with its usage and has an Examples section, and "help CMD"
  // prints the same text. Both version flags print the same as the version command. An unknown
  // option gives exit code 2, nothing on stdout and one exact line on stderr.
  for (const std::string command : {"devices", "engine", "info", "play", "playlist", "xml"}) {
    SCOPED_TRACE(command);
    const ProcessResult help = Cli({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: zova-cli " + command, 0), 0u) << help.out;
    const size_t examples = help.out.find("\nExamples:\n");
    ASSERT_NE(examples, std::string::npos) << help.out;
    // Searching from the Examples heading means the command must appear in the examples, not only
    // in the usage line.
    EXPECT_NE(help.out.find("zova-cli " + command, examples), std::string::npos) << help.out;
    const ProcessResult viaHelp = Cli({"help", command});
    EXPECT_EQ(viaHelp.exitCode, 0);
    EXPECT_EQ(viaHelp.out, help.out);

    for (const char* flag : {"--version", "-V"}) {
      const ProcessResult v = Cli({command, flag});
      EXPECT_EQ(v.exitCode, 0) << flag;
      EXPECT_EQ(v.out, version.out) << flag;
    }

    const ProcessResult bad = Cli({command, "--bogus"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "zova-cli " + command + ": unknown option '--bogus' (see 'zova-cli help " +
                           command + "')\n");
  }

  // At top level, errors point to 'zova-cli --help', not to a command's own help.
  struct Top {
    std::vector<std::string> args;
    std::string err;
  } tops[] = {
      {{"--bogus"}, "zova-cli: unknown option '--bogus' (see 'zova-cli --help')\n"},
      {{"bogus"}, "zova-cli: unknown command 'bogus' (see 'zova-cli --help')\n"},
      {{"help", "bogus"}, "zova-cli: unknown command 'bogus' (see 'zova-cli --help')\n"},
  };
  for (const auto& t : tops) {
    const ProcessResult r = Cli(t.args);
    EXPECT_EQ(r.exitCode, 2) << t.args.back();
    EXPECT_EQ(r.err, t.err);
  }
  EXPECT_NE(Cli({"help"}).out.find("\nExamples:\n"), std::string::npos);
}

TEST(CliConventions, EngineHelpListsWordsAndLetters) {
  const std::string help = Cli({"engine", "--help"}).out;
  // Substring checks: they show each word is present somewhere in the help, not where it appears.
  for (const char* word : {"ADD",           "CLEAR",        "CREATEAUDIOGROUP",
                           "CREATECHANNEL", "CREATECHNPLS", "EXT",
                           "FREE",          "MONITOR",      "NEXT",
                           "NOP",           "PAUSE",        "PLAY",
                           "PREV",          "REMOVE",       "SETBPM",
                           "SETFILEID",     "SETMUTE",      "SETPAN",
                           "SETPOS",        "SETVOL",       "STOP"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  for (const char* letter : {"O opened", "C closed", "S playing", "s stopped", "P paused",
                             "V volume", "M panning", "E end of the stream", "t result"})
    EXPECT_NE(help.find(letter), std::string::npos) << letter;
}

TEST(CliConventions, ResultCodesAreNamedOnATerminal) {
  if (!HaveProgram("script")) GTEST_SKIP() << "script missing";
  // Three requests: a NOP to __SYS__, a NOP to a target that does not exist, and a PLAY with a [2]
  // prefix.
  const std::string input = "*:__SYS__:NOP\n*:nowhere:NOP\n[2]*:__SYS__:PLAY\n";
  // Through a pipe: the codes alone, for scripts.
  const ProcessResult piped = Cli({"engine"}, input);
  // Through a pipe, the code follows a tab and stands alone on the line, with no name after it.
  EXPECT_NE(piped.out.find("\t0x1011\n"), std::string::npos) << piped.out;
  // On a terminal (script gives the engine host a pseudo-terminal).
  const std::string cli = (BinDir() / "zova-cli").string();
  const ProcessResult tty =
      RunProcess({"script", "-qec", cli + " engine", "/dev/null"}, input, Env());
  EXPECT_EQ(tty.exitCode, 0) << tty.err;
  // The same codes on a terminal carry their names; 0x1011 is shown there as AE_NO_TARGET.
  for (const char* text :
       {"__SYS__:NOP\t0x0 AE_OK", "/main_session/nowhere:NOP\t0x1011 AE_NO_TARGET",
        "__SYS__:PLAY\t0x21003 AE_BAD_COMMAND"})
    EXPECT_NE(tty.out.find(text), std::string::npos) << text << "\n" << tty.out;
}

}  // namespace
}  // namespace zova::test
