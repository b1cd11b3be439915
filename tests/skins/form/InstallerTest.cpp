// Installing a skin given on the command line: questions, names, refusals,
// keeping or going back.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormTestKit.h"
#include "TestSupport.h"
#include "skins/form/SkinInstaller.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using A = TUserAsker::TAnswer;

// Stands in for the player. It records each file it is told to load and makes that file the
// current one. It always reports success and counts skin list notifications. Its starting skin,
// "/skins/Old.skn", is what a revert must load again.
class RecordingTarget : public TSkinInstallTarget {
 public:
  std::string current = "/skins/Old.skn";
  std::vector<std::string> loaded;
  int listChanges = 0;
  std::string CurrentSkinFile() const override { return current; }
  bool LoadSkinFile(const std::string& file) override {
    loaded.push_back(file);
    current = file;
    return true;
  }
  void SkinListChanged() override { ++listChanges; }
};

// The smallest text these tests treat as a skin: an info section and one box section with a Type.
// The NotASkin case shows that plain text is refused.
const std::string kSkin =
    "[Skin File Info]\nauthor=Ana\n\n[frmPlayer.btnPlaySong]\nType=TSkbZoButton\n";

// Each test gets a fresh temporary directory with an empty skin folder and Blue.skn beside it,
// outside that folder. folder and file are plain members, so a test may point them elsewhere
// before calling Install; both are built from dir, which is declared first.
struct InstallFixture {
  test::TempDir dir;
  fs::path folder = dir / "SkinForm";
  fs::path file = dir / "Blue.skn";
  RecordingTarget target;
  test::ScriptedPrompter ask;
  InstallFixture() {
    fs::create_directories(folder);
    test::WriteFile(file, kSkin);
  }
  TSkinInstallResult Install() { return InstallSkinFile(file, folder, target, ask); }
};

TEST(SkinInstaller, AFileInTheSkinFolderIsLoaded) {
  InstallFixture f;
  // A file already inside the skin folder is loaded directly, with no copy and no question.
  f.file = f.folder / "Here.skn";
  test::WriteFile(f.file, kSkin);
  EXPECT_EQ(f.Install(), TSkinInstallResult::Applied);
  EXPECT_EQ(f.target.loaded, std::vector<std::string>{f.file.string()});
  EXPECT_EQ(f.target.listChanges, 1);
  EXPECT_TRUE(f.ask.asked.empty());
  // Also when named through another path to the same folder.
  f.file = f.dir / "SkinForm" / ".." / "SkinForm" / "Here.skn";
  EXPECT_EQ(f.Install(), TSkinInstallResult::Applied);
}

TEST(SkinInstaller, InstallsKeepsOrGoesBack) {
  {
    InstallFixture f;
    // ScriptedPrompter hands out answers in order to Confirm and AskYesNoCancel; once they run
    // out, every further question gets anNo.
    f.ask.answers = {A::anYes, A::anYes};  // install, keep
    EXPECT_EQ(f.Install(), TSkinInstallResult::Installed);
    EXPECT_EQ(f.ask.asked,
              (std::vector<std::string>{"Voulez vous installer le skin [Blue.skn] ?",
                                        "Garder ce skin ? (non pour revenir au skin précédent)"}));
    EXPECT_EQ(test::ReadFile(f.folder / "Blue.skn"), kSkin);
    EXPECT_EQ(f.target.loaded, std::vector<std::string>{(f.folder / "Blue.skn").string()});
    EXPECT_EQ(f.target.listChanges, 1);
  }
  {
    InstallFixture f;
    f.ask.answers = {A::anYes, A::anNo};  // install, go back
    EXPECT_EQ(f.Install(), TSkinInstallResult::Reverted);
    // Going back loads the installed copy first, then the skin that was current before the
    // install.
    EXPECT_EQ(f.target.loaded,
              (std::vector<std::string>{(f.folder / "Blue.skn").string(), "/skins/Old.skn"}));
  }
  {
    InstallFixture f;
    f.ask.answers = {A::anNo};
    EXPECT_EQ(f.Install(), TSkinInstallResult::Declined);
    // Declining the first question leaves the folder untouched.
    EXPECT_FALSE(fs::exists(f.folder / "Blue.skn"));
    EXPECT_TRUE(f.target.loaded.empty());
  }
}

TEST(SkinInstaller, ASkinOfTheSameNameIsReplacedOnlyWhenTheUserAgrees) {
  {  // replace
    InstallFixture f;
    test::WriteFile(f.folder / "Blue.skn", "another skin");
    // The three answers are install, replace and keep.
    f.ask.answers = {A::anYes, A::anYes, A::anYes};
    EXPECT_EQ(f.Install(), TSkinInstallResult::Installed);
    EXPECT_EQ(f.ask.asked[1],
              "Un autre skin portant le même nom existe déja, souhaitez vous le remplacer ?");
    EXPECT_EQ(test::ReadFile(f.folder / "Blue.skn"), kSkin);
  }
  {  // not replaced: a new name, ".skn" added
    InstallFixture f;
    test::WriteFile(f.folder / "Blue.skn", "another skin");
    // The second answer refuses the replacement, so a new name is asked with "Blue" as the
    // default; the typed "Blue 2" gets ".skn" added.
    f.ask.answers = {A::anYes, A::anNo, A::anYes};
    f.ask.typed = {"Blue 2"};
    EXPECT_EQ(f.Install(), TSkinInstallResult::Installed);
    // The recorded entry is caption, prompt and starting value joined by " | "; the prompt's
    // trailing space gives the double space.
    EXPECT_EQ(f.ask.asked[2], "Import du skin [Blue.skn] | Nouveau nom :  | Blue");
    EXPECT_EQ(test::ReadFile(f.folder / "Blue.skn"), "another skin");
    EXPECT_EQ(test::ReadFile(f.folder / "Blue 2.skn"), kSkin);
  }
  {  // cannot be replaced (read-only; here a folder, which even root cannot
     // overwrite): said so, then a name is asked; cancelling ends it
    InstallFixture f;
    // A folder named Blue.skn cannot be replaced. With a single answer and no typed name,
    // InputText returns false, and the install ends as Cancelled.
    fs::create_directories(f.folder / "Blue.skn");
    f.ask.answers = {A::anYes};
    EXPECT_EQ(f.Install(), TSkinInstallResult::Cancelled);
    ASSERT_EQ(f.ask.shown.size(), 1u);
    EXPECT_NE(f.ask.shown[0].find("Un skin portant ce nom existe déja et celui-ci est en lecture "
                                  "seule."),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(f.folder / "Blue.skn"));
  }
}

TEST(SkinInstaller, NamesNeverLeaveTheSkinFolder) {
  InstallFixture f;
  test::WriteFile(f.folder / "Blue.skn", "another skin");
  f.ask.answers = {A::anYes, A::anNo, A::anYes};
  // The typed names are tried in order. The first four are refused, each with a message in shown;
  // "Safe" is accepted.
  f.ask.typed = {"../escaped", "sub/dir", "..", "   ", "Safe"};
  EXPECT_EQ(f.Install(), TSkinInstallResult::Installed);
  EXPECT_EQ(f.ask.shown.size(), 4u);  // four refusals
  EXPECT_NE(f.ask.shown[0].find("Nom de skin invalide"), std::string::npos);
  EXPECT_FALSE(fs::exists(f.dir / "escaped.skn"));
  EXPECT_FALSE(fs::exists(f.folder / "sub"));
  EXPECT_TRUE(fs::exists(f.folder / "Safe.skn"));
  // Separators, "..", ".", and empty or blank names are refused; a single dot inside a name, as in
  // "x.y", is allowed.
  for (const char* name : {"a/b", "..", "../a", "a..b", "", " ", ".", "a\\b"})
    EXPECT_FALSE(IsSafeSkinName(name)) << name;
  for (const char* name : {"Blue", "Bleu nuit.skn", "x.y"})
    EXPECT_TRUE(IsSafeSkinName(name)) << name;
}

TEST(SkinInstaller, WhatIsNoSkinOrCannotBeCopiedIsReported) {
  {
    InstallFixture f;
    // Text without skin sections is refused before any question is asked.
    test::WriteFile(f.file, "just some text");
    EXPECT_EQ(f.Install(), TSkinInstallResult::NotASkin);
    EXPECT_TRUE(f.ask.asked.empty());  // refused before any question
    ASSERT_EQ(f.ask.shown.size(), 1u);
    EXPECT_NE(f.ask.shown[0].find("n'est pas un fichier de skin"), std::string::npos);
  }
  {
    InstallFixture f;
    f.file = f.dir / "missing.skn";
    EXPECT_EQ(f.Install(), TSkinInstallResult::NotASkin);
  }
  {
    InstallFixture f;
    // An ordinary file stands where the skin folder's parent should be, so creating the folder
    // fails after the yes to install. That gives CopyFailed, and nothing is loaded.
    test::WriteFile(f.dir / "blocker", "a file where the folder should be");
    f.folder = f.dir / "blocker" / "SkinForm";
    f.ask.answers = {A::anYes};
    EXPECT_EQ(f.Install(), TSkinInstallResult::CopyFailed);
    ASSERT_EQ(f.ask.shown.size(), 1u);
    EXPECT_EQ(f.ask.shown[0], "Echec de la copie du skin dans [" + f.folder.string() + "] !");
    EXPECT_TRUE(f.target.loaded.empty());
  }
}

}  // namespace
}  // namespace zova
