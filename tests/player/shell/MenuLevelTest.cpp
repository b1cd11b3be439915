// The command layer's menu level over the real engine (BASS family on the
// "No sound" device, generated WAV files): the tray images it sets and
// their blinking, recorded through a fake shell; its dialogs answered from
// a script.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventLoopWait.h"
#include "PlayerTestHome.h"
#include "TestSupport.h"
#include "ToneFile.h"
#include "common/AtomicFile.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "player/shell/PlayerDialogs.h"
#include "player/shell/PlayerShell.h"
#include "player/shell/ZovaPlayerMenu.h"
#include "render/ThreadedTimer.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Records every tray image with the timer's elapsed time.
class TRecordingShell : public TPlayerShell {
 public:
  // The blinking test sets this to false and then expects image 1 never to appear, so the menu
  // level asks this before it blinks.
  bool ShellWindowExists() const override { return exists; }
  void SetTrayImage(int image) override {
    image_ = image;
    // Each image is stored with the timer's elapsed time and the playing state at that moment.
    // While the callbacks are unset they fall back to 0 and false.
    images.push_back({image, timer ? timer() : 0, playing ? playing() : false});
  }
  // Returns the last image set. The tests poll it to wait for a given state, such as tiPaused or
  // tiIdle.
  int TrayImage() const override { return image_; }
  void UpdatePlaylistMenu() override { ++menuUpdates; }
  void UpdateSong() override { ++songUpdates; }
  void SplashProgress(const std::string& text) override { splash.push_back(text); }
  void ShowApplication() override { calls.push_back("show"); }
  void HideApplication() override { calls.push_back("hide"); }
  void MinimizeApplication() override { calls.push_back("minimize"); }

  // `at` is the timer's elapsed time in ms, not wall time. `playing` excludes pause, so the blink
  // check can start a new run after each pause or stop.
  struct TImage {
    int image;
    int64_t at;
    bool playing;
  };
  // Answer of ShellWindowExists; true unless a test clears it before Start.
  bool exists = true;
  std::function<int64_t()> timer;
  std::function<bool()> playing;
  std::vector<TImage> images;
  std::vector<std::string> splash, calls;
  int menuUpdates = 0, songUpdates = 0;

 private:
  int image_ = 0;
};

// Answers the dialogs from queues; records what they were asked.
class TScriptedDialogs : public TPlayerDialogs {
 public:
  // Returning the empty `files` acts as a cancelled dialog. `lastFilter` keeps the filter so the
  // test can check the formats offered.
  std::vector<std::string> OpenFiles(const std::string& filter,
                                     const std::string& folder) override {
    asked.push_back("open " + folder);
    lastFilter = filter;
    return files;
  }
  // An empty `folder_` is the cancelled answer that adds nothing.
  std::string ChooseFolder(const std::string& title, const std::string& folder) override {
    asked.push_back(title + " " + folder);
    return folder_;
  }
  std::string SaveFile(const std::string& title, const std::string& filter,
                       const std::string& ext) override {
    asked.push_back(title + " " + filter + " " + ext);
    return saveAs;
  }
  // The recorded value is the one shown before editing. After the preview cases it is still "12",
  // because every rejected entry kept 12 s. An empty queue answers false, as a cancel would.
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override {
    asked.push_back(caption + " | " + prompt + " | " + value);
    if (inputs.empty()) return false;
    value = inputs.front();
    inputs.pop_front();
    return true;
  }
  // Not recorded in `asked`, so after ADDSONGLASTFM the last entry is still the URL prompt.
  std::string ChooseLastFmStation() override { return station; }

  std::vector<std::string> files;
  std::string folder_, saveAs, station, lastFilter;
  std::deque<std::string> inputs;
  std::vector<std::string> asked;
};

// Confirms everything without recording it, and refuses on every abort-or-ignore question after
// recording its text.
class TQuietPrompter : public TPlayerPrompter {
 public:
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowInfo(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  bool Confirm(const std::string&) override { return true; }
  bool AbortOrIgnore(const std::string& text) override {
    said.push_back(text);
    return false;
  }
  // Keeps the order of busy calls; one file addition must give true then false.
  void SetBusy(bool busy) override { busyCalls.push_back(busy); }
  std::vector<std::string> said;
  std::vector<bool> busyCalls;
};

class MenuLevel : public ::testing::Test {
 protected:
  void SetUp() override { config_.LoadAll(); }
  // The player is destroyed before the engine's singletons are freed, so it never outlives them.
  void TearDown() override {
    player_.reset();
    TAudioEngine::FreeSingletons();
  }
  std::string Wav(const std::string& name, double seconds) {
    return test::MakeToneWav(home_ / name, seconds);
  }
  TZovaPlayerMenu& Start(std::vector<std::string> files) {
    player_ =
        std::make_unique<TZovaPlayerMenu>(config_, prompter_, shell_, dialogs_, std::move(files));
    // The callbacks are installed before Start so images set during start already carry a time.
    // They read player_ and are valid only while it lives.
    shell_.timer = [this] { return player_->Timer() ? player_->Timer()->EllapsedTime() : 0; };
    // Counts as playing only when not paused; a paused player records false.
    shell_.playing = [this] { return player_->Playing() && !player_->Paused(); };
    player_->Start();
    return *player_;
  }

  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess};
  TZoConfig config_{home_.SettingsFile()};
  TQuietPrompter prompter_;
  TRecordingShell shell_;
  TScriptedDialogs dialogs_;
  std::unique_ptr<TZovaPlayerMenu> player_;
};

// Lets `ms` of the timer's cycles pass; a timer that dozes (nothing moves,
// nothing ticks) counts no time, so its doze and as much wall time do.
bool QuietFor(TZovaPlayerMenu& player, int64_t ms) {
  // Waits, for at most 5 s of wall time, until `ms` of timer time pass or the timer dozes. It
  // returns false only when neither happens.
  const int64_t from = player.Timer()->EllapsedTime();
  if (!test::RunEventsUntil(
          [&] { return player.Timer()->EllapsedTime() > from + ms || player.Timer()->Dozing(); },
          5000))
    return false;
  // A dozing timer counts no time, so `ms` of wall time are spent running events with a never-true
  // condition. For example, 600 while paused runs 600 ms, and any image set meanwhile is still
  // recorded.
  if (player.Timer()->Dozing()) test::RunEventsUntil([] { return false; }, static_cast<int>(ms));
  return true;
}

TEST_F(MenuLevel, TrayImagesFollowPlaybackAndBlinkOnlyWhilePlaying) {
  // Two 1.5 s tones leave time for several blinks before the pause.
  TZovaPlayerMenu& player = Start({Wav("a.wav", 1.5), Wav("b.wav", 1.5)});
  // Selecting (3), selected (4), playing (2), then blinking 1 <-> 2.
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playing(); }, 5000));
  // Two images of 1 mean at least one full 1 to 2 to 1 blink cycle has happened.
  ASSERT_TRUE(test::RunEventsUntil(
      [&] {
        return std::count_if(shell_.images.begin(), shell_.images.end(),
                             [](const auto& i) { return i.image == 1; }) >= 2;
      },
      5000));
  player.Pause();
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return shell_.TrayImage() == TPlayerShell::tiPaused; }, 5000));
  // The count before the quiet spell; any blink during it would grow the list.
  const size_t pausedAt = shell_.images.size();
  ASSERT_TRUE(QuietFor(player, 600));
  EXPECT_EQ(shell_.images.size(), pausedAt);  // no blinking while paused
  player.Pause();                             // resumes
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return shell_.TrayImage() == TPlayerShell::tiPlay2; }, 5000));
  player.Stop();
  ASSERT_TRUE(test::RunEventsUntil([&] { return !player.Playing(); }, 5000));
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return shell_.TrayImage() == TPlayerShell::tiIdle; }, 5000));
  const size_t stoppedAt = shell_.images.size();
  ASSERT_TRUE(QuietFor(player, 600));
  EXPECT_EQ(shell_.images.size(), stoppedAt);  // no blinking once stopped

  // The sequence without the blinks' repetitions.
  std::vector<int> sequence;
  // Collapses repeated images, so 3,4,2,1,1,2 becomes 3,4,2,1,2.
  for (const auto& i : shell_.images)
    if (sequence.empty() || sequence.back() != i.image) sequence.push_back(i.image);
  ASSERT_GE(sequence.size(), 6u);
  EXPECT_EQ(std::vector<int>(sequence.begin(), sequence.begin() + 4),
            (std::vector<int>{3, 4, 2, 1}));
  // The tail is paused, resumed and idle with no blink between them, because Stop follows the
  // resume at once.
  EXPECT_EQ(std::vector<int>(sequence.end() - 3, sequence.end()), (std::vector<int>{5, 2, 4}));
  // Blinks (1 <-> 2 while playing) come at least 220 ms of the timer apart;
  // a pause ends a run of blinks (the timer dozes through it, so the image a
  // resume shows may come sooner after the last blink).
  int64_t last = -1;
  for (const auto& i : shell_.images) {
    // A non-playing image ends a run. A resume's first 2 then has no earlier blink and is not
    // measured against the last blink before the pause.
    if (!i.playing) last = -1;
    // Only 1s, and 2s that follow a blink in the same run, are checked. The first 2 of a playback
    // starts no timing. For example, 1 at 300 then 2 at 520 is a gap of 220.
    if (i.image != 1 && !(i.image == 2 && last >= 0)) continue;
    if (!i.playing) continue;
    if (last >= 0) {
      EXPECT_GE(i.at - last, TZovaPlayerMenu::kBlinkInterval);
    }
    last = i.at;
  }
  // Playback at least once reached the song display and the playlist menu through the shell.
  EXPECT_GE(shell_.songUpdates, 1);
  EXPECT_GE(shell_.menuUpdates, 1);
}

TEST_F(MenuLevel, NoBlinkingWithoutTheShellWindow) {
  shell_.exists = false;
  TZovaPlayerMenu& player = Start({Wav("a.wav", 1.0)});
  ASSERT_TRUE(test::RunEventsUntil([&] { return player.Playing(); }, 5000));
  // 600 ms of the timer while playing, the same span over which the other test sees blinks.
  const int64_t from = player.Timer()->EllapsedTime();
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return player.Timer()->EllapsedTime() > from + 600; }, 5000));
  for (const auto& i : shell_.images) EXPECT_NE(i.image, 1);
}

TEST_F(MenuLevel, DialogsAndCommandWords) {
  TZovaPlayerMenu& player = Start({});
  const std::string a = Wav("a.wav", 0.2), b = Wav("b.wav", 0.2);
  fs::create_directories(home_ / "album");
  Wav("album/c.wav", 0.2);

  dialogs_.files = {a, b};
  // Command words match whatever their case; "ADDSONGFILES" below does the same.
  player.ExecuteCommand("addsongfiles");
  EXPECT_EQ(player.Playlist().Count(), 2);
  // LastAudioDir becomes the folder of the chosen files.
  EXPECT_EQ(config_.Player().LastAudioDir, home_.Root().string());
  EXPECT_EQ(prompter_.busyCalls, (std::vector<bool>{true, false}));
  // The filter offers every format the output plays, then the playlists.
  EXPECT_EQ(dialogs_.lastFilter.rfind("Tout fichier audio supportés|", 0), 0u);
  for (const char* pattern : {"*.mp3", "*.ogg", "*.wav", "*.m3u", "*.pls"})
    EXPECT_NE(dialogs_.lastFilter.find(pattern), std::string::npos) << pattern;

  dialogs_.folder_ = (home_ / "album").string();
  player.ExecuteCommand("ADDSONGFOLDER");
  EXPECT_EQ(config_.Player().LastAudioDir, (home_ / "album").string());
  // The folder dialog opened at the previous LastAudioDir, and only the choice moved it to
  // "album".
  EXPECT_EQ(dialogs_.asked.back(), "Selectionner le répertoire à ajouter " + home_.Root().string());

  // Cancelled dialogs add nothing.
  const int count = player.Playlist().Count();
  dialogs_.files.clear();
  dialogs_.folder_.clear();
  player.ExecuteCommand("ADDSONGFILES");
  player.ExecuteCommand("ADDSONGFOLDER");
  player.ExecuteCommand("ADDSONGHTTP");
  player.ExecuteCommand("ADDSONGLASTFM");
  EXPECT_EQ(player.Playlist().Count(), count);
  EXPECT_EQ(dialogs_.asked.back(), "URL | URL | http://");

  // The preview duration: numbers from 1 to 300 seconds.
  struct Case {
    const char* typed;
    const char* message;  // empty: accepted
    int64_t ms;
  } cases[] = {{"12", "", 12000},
               {"abc", "Entrez un nombre !", 12000},
               {"0", "La valeur doit être comprise entre 1 et 300 !", 12000},
               {"301", "La valeur doit être comprise entre 1 et 300 !", 12000},
               {" 300 ", "", 300000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    prompter_.said.clear();
    dialogs_.inputs = {c.typed};
    player.ExecuteCommand("DEFPREVIEWDURATION");
    EXPECT_EQ(player.PreviewDuration(), c.ms);
    if (*c.message) {
      EXPECT_EQ(prompter_.said, std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(prompter_.said.empty());
    }
  }
  EXPECT_EQ(dialogs_.asked.back(),
            "Definition de lecture en preview | Durée de lecture d'un morceau en mode preview en "
            "seconde (entre 1 et 300) | 12");

  // Saving the playlist as PLS.
  dialogs_.saveAs = (home_ / "saved.pls").string();
  player.SavePlaylistDialog();
  // The title, then the filter, then the default extension, as TScriptedDialogs::SaveFile joins
  // them.
  EXPECT_EQ(dialogs_.asked.back(), "Sauvegarder la playlist en PLS Playlist PLS|*.pls .pls");
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(home_ / "saved.pls", saved));
  EXPECT_NE(saved.find("a.wav"), std::string::npos);

  player.ExecuteCommand("SHOW");
  // A word followed by more text still acts, and "UNKNOWN" calls nothing on the shell.
  player.ExecuteCommand("hide now");
  player.ExecuteCommand("MINIMIZE");
  player.ExecuteCommand("UNKNOWN");
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"show", "hide", "minimize"}));
}

}  // namespace
}  // namespace zova

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // RunEventsUntil and the player's Qt timers need an application object alive through every test.
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
