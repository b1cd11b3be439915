// Instruction completion (tables of typed texts and keys), the console's
// history file, and the masking of secrets in what the debugging windows
// show or keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/SecretMask.h"
#include "player/AEAutoCompletion.h"
#include "player/ConsoleHistory.h"

namespace zova {
namespace {

const std::vector<std::string> kPaths = {"/main_session", "/main_session/AG1",
                                         "/main_session/AG1/A"};

// Types `typed`, then applies each key: 'F' First (Ctrl+Space), 'N' Next
// (Down), 'P' Previous (Up); answers the texts after each key.
std::vector<std::string> Walk(const std::string& typed, const std::string& keys) {
  TAEAutoCompletion completion;
  completion.SetTargets(kPaths);
  completion.SetInput(typed);
  std::vector<std::string> texts;
  for (char key : keys)
    texts.push_back(key == 'F'   ? completion.First()
                    : key == 'N' ? completion.Next()
                                 : completion.Previous());
  return texts;
}

TEST(AutoCompletion, KeysWalkTheProposalsOfTheFieldBeingTyped) {
  struct Case {
    const char* typed;
    const char* keys;
    std::vector<std::string> texts;
  } cases[] = {
      // The time field: "*" is the first proposal, Down cycles from it.
      {"*", "NNNNN", {"+", "I", "I*", "I+", "*"}},
      {"", "NN", {"", ""}},  // nothing is proposed for an empty line
      {"I*", "NP", {"I+", "I*"}},
      // A number: the five timings before it.
      {"12", "FN", {"*12", "+12"}},
      {"12", "P", {"I+12"}},
      // Previous from none (-1) and from the first go to the last.
      {"*", "PP", {"I+", "I*"}},
      {"[1]", "FP", {"[1]*", "[1]I+"}},
      // An id before the time field stays.
      {"[1F]*", "N", {"[1F]+"}},
      {"[1F]", "F", {"[1F]*"}},
      // Targets: every path once, in the order given.
      {"*:",
       "FNNN",
       {"*:/main_session", "*:/main_session/AG1", "*:/main_session/AG1/A", "*:/main_session"}},
      {"[2]+500:/x", "P", {"[2]+500:/main_session/AG1/A"}},
      // Command words: never filtered by what was typed.
      {"*:/main_session/AG1/A:PL", "N", {"*:/main_session/AG1/A:ADD"}},
      {"*:/main_session/AG1/A:PL", "P", {"*:/main_session/AG1/A:STOP"}},
      {"*:/main_session/AG1/A:PLAY", "N", {"*:/main_session/AG1/A:PREV"}},
      {"*:/main_session/AG1/A:ADD", "P", {"*:/main_session/AG1/A:STOP"}},
      // Arguments, an id without "]", a time field that is no time: nothing
      // to propose, the text stays.
      {"*:/main_session/AG1/A:SETVOL:1",
       "FNP",
       {"*:/main_session/AG1/A:SETVOL:1", "*:/main_session/AG1/A:SETVOL:1",
        "*:/main_session/AG1/A:SETVOL:1"}},
      {"[12", "N", {""}},
      {"x7", "N", {"x7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.keys);
    EXPECT_EQ(Walk(c.typed, c.keys), c.texts);
  }
}

TEST(AutoCompletion, AnalysisOfEachField) {
  struct Case {
    const char* typed;
    const char* prefix;
    const char* fragment;
    bool completable;
    size_t candidates;
    int index;
  } cases[] = {
      {"", "", "", false, 0, -1},
      {"+", "", "+", true, 5, 1},
      {"[A]I+", "[A]", "I+", true, 5, 4},
      {"[A]]", "[A]", "]", true, 0, -1},  // "]" itself is no time field
      {"7", "", "7", true, 5, -1},
      {"*:/ma", "*:", "/ma", true, 3, 0},
      {"*:/a:SETVOL", "*:/a:", "SETVOL", true, 21, 19},
      {"*:/a:SETVOL:3", "*:/a:SETVOL:3", "", false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TAEAutoCompletion completion;
    completion.SetTargets(kPaths);
    completion.SetInput(c.typed);
    EXPECT_EQ(completion.Prefix(), c.prefix);
    EXPECT_EQ(completion.Fragment(), c.fragment);
    EXPECT_EQ(completion.Completable(), c.completable);
    EXPECT_EQ(completion.Candidates().size(), c.candidates);
    EXPECT_EQ(completion.Index(), c.index);
  }
  // The same text again is not analysed again: the walk goes on.
  TAEAutoCompletion completion;
  completion.SetInput("*");
  completion.Next();
  completion.SetInput("*");
  EXPECT_EQ(completion.Next(), "I");
  // The 21 command words in the token table's order.
  ASSERT_EQ(TAEAutoCompletion::CommandWords().size(), 21u);
  EXPECT_EQ(TAEAutoCompletion::CommandWords().front(), "ADD");
  EXPECT_EQ(TAEAutoCompletion::CommandWords().back(), "STOP");
}

TEST(SecretMask, PasswordsKeysAndAddressPasswordsAreMasked) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"*:/main_session/AG1/B/PLS:ADD:\"http://me:s3cret@radio.example.org:8000/a.mp3\"",
       "*:/main_session/AG1/B/PLS:ADD:\"http://me:***@radio.example.org:8000/a.mp3\""},
      {"http://me@host/a.mp3", "http://me@host/a.mp3"},
      {"ftp://a:b@h/ and https://c:d@e/f", "ftp://a:***@h/ and https://c:***@e/f"},
      {"/radio/handshake.php?version=0.3&username=bob&passwordmd5=0123abcd&debug=0",
       "/radio/handshake.php?version=0.3&username=bob&passwordmd5=***&debug=0"},
      {"/radio/adjust.php?session=fa1e5e55&url=lastfm%3A%2F%2Fx",
       "/radio/adjust.php?session=***&url=lastfm%3A%2F%2Fx"},
      {"<zoLastFM Login=\"bob\" Pwd=\"hunter2\"/>", "<zoLastFM Login=\"bob\" Pwd=\"***\"/>"},
      {"Pwd='x' SessionKey=abc", "Pwd='***' SessionKey=***"},
      {"OnStdCon(sender = /main_session, TxtMsg = /main_session/AG1/A:PLAY, CodeMsg = 0)",
       "OnStdCon(sender = /main_session, TxtMsg = /main_session/AG1/A:PLAY, CodeMsg = 0)"},
      {"volume=128 pan=3", "volume=128 pan=3"},
      {"Pwd=\"unterminated", "Pwd=\"***"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskSecrets(c.text), c.shown) << c.text;
}

TEST(ConsoleHistory, KeepsTheLastThousandLinesMaskedAcrossRuns) {
  test::TempDir dir;
  const auto file = dir / "data" / "ConsoleHistory.txt";
  {
    TConsoleHistory history(file);
    history.Load();  // none yet
    EXPECT_TRUE(history.Lines().empty());
    for (int i = 0; i < 1005; ++i)
      history.Add("*:/main_session/AG1/A:SETVOL:" + std::to_string(i % 256));
    history.Add("*:/main_session/AG1/A:SETVOL:236");  // a repeat of the last line
    history.Add("");
    history.Add("[1]*:/x/PLS:ADD:\"http://me:pw@host/a.mp3\"");
    std::string error;
    ASSERT_TRUE(history.Save(&error)) << error;
  }
  TConsoleHistory again(file);
  again.Load();
  ASSERT_EQ(again.Lines().size(), 1000u);
  EXPECT_EQ(again.Lines().front(), "*:/main_session/AG1/A:SETVOL:" + std::to_string(6));
  EXPECT_EQ(again.Lines().back(), "[1]*:/x/PLS:ADD:\"http://me:***@host/a.mp3\"");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // A file that is not text leaves an empty or partial history, never a crash.
  test::WriteFile(file, std::string("\0\0\xff\xfe\x01", 5) + "\n*:/a:PLAY\n");
  again.Load();
  EXPECT_LE(again.Lines().size(), 2u);
}

}  // namespace
}  // namespace zova
