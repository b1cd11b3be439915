/*
 * Checks how TAudioInstruction parses texts of the form [id]timing:target:command:args for a
 * session named main_session, and how the shared helpers map command words to tokens and read
 * numbers. Each fixture test opens the session in SetUp and builds instructions bound to it.
 * TearDown frees the engine singletons so no state carries into the next test.
 */
#include <gtest/gtest.h>

#include "engine/core/AudioEngine.h"
#include "engine/core/AudioInstruction.h"
#include "engine/core/AudioSession.h"
#include "engine/core/CommandTokens.h"

namespace zova {
namespace {

class InstructionTest : public ::testing::Test {
 protected:
  void SetUp() override { session_ = engine_.OpenSession("main_session", "tester"); }
  void TearDown() override { TAudioEngine::FreeSingletons(); }
  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
};

// The timing prefix selects the mode: '*' is immediate or delayed, '+' is chained, 'I' or 'IN' is
// synchronous, and anything else is an absolute time. A number that cannot be read becomes 0, so
// '*x' is a delay of 0 and '99999999999' is absolute time 0, while '$10' reads as hex 16. A
// relative target such as AG1/A gets the session path in front, and '*' becomes the session path
// itself. Targets starting with '_' or '/' are kept as written.
TEST_F(InstructionTest, ParsesTimingIdTargetAndCommand) {
  struct Case {  // a refused text needs only its first two fields
    const char* text;
    bool valid;
    TInstTiming timing = itImmediate;
    int64_t time = 0;
    bool hasId = false;
    int32_t id = -1;
    const char* target = "";
    const char* command = "";
  } cases[] = {
      {"*:__SYS__:NOP", true, itImmediate, 0, false, -1, "__SYS__", "NOP"},
      {"*250:AG1/A:PLAY", true, itDelay, 250, false, -1, "/main_session/AG1/A", "PLAY"},
      {"*x:__SYS__:NOP", true, itDelay, 0, false, -1, "__SYS__", "NOP"},
      {"+:__SYS__:NOP", true, itChained, 0, false, -1, "__SYS__", "NOP"},
      {"+40:__SYS__:NOP", true, itChained, 40, false, -1, "__SYS__", "NOP"},
      {"IN:__SYS__:NOP", true, itSynchronous, 0, false, -1, "__SYS__", "NOP"},
      {"I:__SYS__:NOP", true, itSynchronous, 0, false, -1, "__SYS__", "NOP"},
      {"abc:__SYS__:NOP", true, itAbsolute, 0, false, -1, "__SYS__", "NOP"},
      {"1500:__SYS__:NOP", true, itAbsolute, 1500, false, -1, "__SYS__", "NOP"},
      {"$10:__SYS__:NOP", true, itAbsolute, 16, false, -1, "__SYS__", "NOP"},
      {"-5:__SYS__:NOP", true, itAbsolute, -5, false, -1, "__SYS__", "NOP"},
      {"99999999999:__SYS__:NOP", true, itAbsolute, 0, false, -1, "__SYS__", "NOP"},
      {"[1A]*:__SYS__:NOP", true, itImmediate, 0, true, 0x1A, "__SYS__", "NOP"},
      {"[]*:__SYS__:NOP", true, itImmediate, 0, true, 0, "__SYS__", "NOP"},
      {"[zz]*:__SYS__:NOP", true, itImmediate, 0, true, 0, "__SYS__", "NOP"},
      {"[FFFFFFFF]*:__SYS__:NOP", true, itImmediate, 0, true, -1, "__SYS__", "NOP"},
      {"*:*:NOP", true, itImmediate, 0, false, -1, "/main_session", "NOP"},
      {"*:_x:NOP", true, itImmediate, 0, false, -1, "_x", "NOP"},
      {"*:/abs/path:PLAY", true, itImmediate, 0, false, -1, "/abs/path", "PLAY"},
      // Refused texts.
      {"[12*:__SYS__:NOP", false},
      {"NOP", false},
      {"*:AG1", false},
      {"*:AG1:", false},
      {"::NOP", false},
      {"*::NOP", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TAudioInstruction inst(session_);
    // ASSERT ends the whole test at the first text whose acceptance differs, because the field
    // checks below mean nothing for that text.
    ASSERT_EQ(inst.Parse(c.text), c.valid);
    EXPECT_EQ(inst.state(), c.valid ? TAudioInstruction::stValid : TAudioInstruction::stFailed);
    if (!c.valid) continue;
    EXPECT_EQ(inst.timing(), c.timing);
    EXPECT_EQ(inst.time(), c.time);
    EXPECT_EQ(inst.hasId(), c.hasId);
    EXPECT_EQ(inst.id(), c.id);
    EXPECT_EQ(inst.target(), c.target);
    EXPECT_EQ(inst.command(), c.command);
  }
}

// An empty text answers false but leaves the state at stNew rather than stFailed. A second Parse
// must clear what the first left behind: here id 5, delay 10 and two arguments.
TEST_F(InstructionTest, EmptyTextChangesNothingAndReparseResets) {
  TAudioInstruction inst(session_);
  EXPECT_FALSE(inst.Parse(""));
  EXPECT_EQ(inst.state(), TAudioInstruction::stNew);
  ASSERT_TRUE(inst.Parse("[5]*10:__SYS__:PLAY:a:b"));
  ASSERT_TRUE(inst.Parse("*:__SYS__:NOP"));
  EXPECT_FALSE(inst.hasId());
  EXPECT_EQ(inst.id(), -1);
  EXPECT_TRUE(inst.args().empty());
  EXPECT_EQ(inst.timing(), itImmediate);
}

// ':' separates arguments, and an empty argument between two colons is kept, but a trailing colon
// adds none. Text before an opening quote is dropped, and a closing quote followed by ':' yields
// an extra empty argument. Backslash-n becomes newline plus carriage return and backslash-m
// becomes '~'. A backslash before ':', a backslash or a quote gives that character, and a lone
// trailing backslash is dropped.
TEST_F(InstructionTest, SplitsArguments) {
  struct Case {
    const char* args;
    std::vector<std::string> expected;
  } cases[] = {
      {"a::b", {"a", "", "b"}},
      {"a:", {"a"}},
      {"\"x\":\"y\"", {"x", "", "y"}},
      {"ab\"cd\"", {"cd"}},
      {"a\\nb", {std::string("a\n\rb")}},
      {"a\\:b", {"a:b"}},
      {"a\\\\b", {"a\\b"}},
      {"a\\mb", {"a~b"}},
      {"\"C:\\\\m\\\\a.mp3\"", {"C:\\m\\a.mp3"}},
      {"\"C:\\m\"", {"C:~"}},
      {"\"\"", {""}},
      {"\"a:b\":c", {"a:b", "", "c"}},
      {"\"unclosed", {"unclosed"}},
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      {"x\\", {"x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    TAudioInstruction inst(session_);
    ASSERT_TRUE(inst.Parse(std::string("*:__SYS__:CMD:") + c.args));
    EXPECT_EQ(inst.args(), c.expected);
  }
  TAudioInstruction none(session_);
  ASSERT_TRUE(none.Parse("*:__SYS__:CMD"));
  EXPECT_TRUE(none.args().empty());
}

// Every table entry must map name to token and back, and the names must rise strictly. Any other
// word answers 0: lower case, a prefix such as SETVO, an extension such as PLAYX, or a leading
// space.
TEST(CommandTokens, LooksUpEveryWordAndRefusesOthers) {
  for (const auto& entry : kCommandTokens) {
    EXPECT_EQ(LookupCommandToken(entry.name), entry.token) << entry.name;
    EXPECT_EQ(CommandTokenName(entry.token), entry.name);
  }
  for (int i = 1; i < kCommandTokenCount; ++i)
    EXPECT_LT(std::string_view(kCommandTokens[i - 1].name), kCommandTokens[i].name);
  for (const char* word : {"", "nop", "A", "ZZZ", "PLAYX", "CREATE", "SETVO", " PLAY", "AAA"})
    EXPECT_EQ(LookupCommandToken(word), 0) << word;
}

// Decimal values must fit a signed 32-bit int, so 2147483648 reads as 0, while '$' hex wraps and
// $FFFFFFFF reads as -1. A sign may come before '$'. A lone '$', a lone '-' or trailing junk gives
// 0.
TEST(InstructionNumbers, ReadsSignedDecimalAndHex) {
  EXPECT_EQ(ReadInstructionNumber("2147483647"), 2147483647);
  EXPECT_EQ(ReadInstructionNumber("-2147483648"), -2147483648LL);
  EXPECT_EQ(ReadInstructionNumber("2147483648"), 0);
  EXPECT_EQ(ReadInstructionNumber("$7FFFFFFF"), 2147483647);
  EXPECT_EQ(ReadInstructionNumber("$FFFFFFFF"), -1);
  EXPECT_EQ(ReadInstructionNumber("-$10"), -16);
  EXPECT_EQ(ReadInstructionNumber("$"), 0);
  EXPECT_EQ(ReadInstructionNumber("12a"), 0);
  EXPECT_EQ(ReadInstructionNumber("-"), 0);
}

}  // namespace
}  // namespace zova
