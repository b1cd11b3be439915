// The command layer's interface level with the desktop manager (offscreen
// windows, the real engine on the "No sound" device): notifications reach
// the desktop windows in the manager's order, layouts are switched, saved,
// edited and deleted through the menu level, and its guards hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EventLoopWait.h"
#include "NoPlayerDialogs.h"
#include "PlayerTestHome.h"
#include "RecordingPlayerShell.h"
#include "RecordingPrompter.h"
#include "ToneFile.h"
#include "common/AppPaths.h"
#include "engine/core/AudioEngine.h"
#include "player/ZoConfig.h"
#include "player/shell/ZovaPlayerInterf.h"
#include "render/ThreadedTimer.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/ProtoZovaForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// A player window that records the notifications it receives.
class TRecordingWindow : public TfrmProtoZovaForm {
 public:
  TRecordingWindow(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {
    setObjectName(name);
  }
  void OnUpdateSongList(int action, const std::vector<int>& ids) override {
    Note("songlist " + std::to_string(action));
  }
  void OnSelectingSong() override { Note("selecting"); }
  void OnSelectSong() override { Note("select"); }
  void OnSelectSongFailed() override { Note("failed"); }
  void OnPlaySong() override { Note("play"); }
  void OnStopSong() override { Note("stop"); }
  void OnPauseSong() override { Note("pause"); }
  void OnVolumeChange() override { Note("volume"); }
  void OnPositionChange() override { Note("position"); }
  void OnPanningChange() override { Note("panning"); }
  void OnStdCon(TAudioSession*, const std::string& text, int32_t code) override { Note("stdcon"); }
  void OnTimerTick() override { ++ticks; }
  int ticks = 0;

 private:
  void Note(const std::string& what) { log_.push_back(name_ + " " + what); }
  std::vector<std::string>& log_;
  std::string name_;
};

// A skinned window that is not a player window: only the timer reaches it.
class TToolWindow : public TfrmProtoDeskForm {
 public:
  void OnTimerTick() override { ++ticks; }
  bool WantsTimerTicks() const override { return wants; }
  int ticks = 0;
  bool wants = false;
};

// The interface level with scripted editors.
class TPlayer : public TZovaPlayerInterf {
 public:
  using TZovaPlayerInterf::TZovaPlayerInterf;
  // Each run of the layout editor takes the next name (empty: cancel).
  std::deque<std::string> editorNames;
  std::vector<std::string> editorSeen;  // "name fixed|name"
  std::function<void()> inSkinEditor;

 protected:
  bool RunLayoutEditor(std::string& name, TDesktopInfo& layout, bool nameFixed) override {
    editorSeen.push_back(std::string(nameFixed ? "fixed|" : "new|") + name);
    if (editorNames.empty() || editorNames.front().empty()) return false;
    name = editorNames.front();
    editorNames.pop_front();
    return true;
  }
  void RunSkinEditor() override {
    if (inSkinEditor) inSkinEditor();
  }
};

class InterfaceLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    config_.LoadAll();
    TZoDesktop& desktop = TZoDesktop::Instance();
    desktop.SetStore(
        TDesktopStore(home_.Home() / "zoDesktops.ini", TDesktopStore::ShippedFileName()));
    desktop.RegisterForm(
        [this]() -> std::unique_ptr<QWidget> {
          return CreateDeskForm<TRecordingWindow>(log_, "frmPlayer");
        },
        "frmPlayer", true, &player_);
    desktop.RegisterForm([]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TToolWindow>(); },
                         "frmTool", false, &tool_);
    desktop.RegisterForm(
        [this]() -> std::unique_ptr<QWidget> {
          return CreateDeskForm<TRecordingWindow>(log_, "frmPlayList");
        },
        "frmPlayList", true, &playlist_);
    desktop.LoadDesktopAndShow(true, "Player et playlist", "");
    desktop.SetFormVisible(&tool_, true);
  }
  void TearDown() override {
    player.reset();
    TAudioEngine::FreeSingletons();
    TZoDesktop::FreeInstance();
  }
  std::string Wav(const std::string& name, double seconds) {
    return test::MakeToneWav(home_ / name, seconds);
  }
  TPlayer& Start(std::vector<std::string> files) {
    player = std::make_unique<TPlayer>(config_, prompter_, shell_, dialogs_, std::move(files));
    player->Start();
    return *player;
  }

  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess};
  TZoConfig config_{home_.SettingsFile()};
  test::TRecordingPrompter prompter_;
  test::TRecordingPlayerShell shell_{true};
  test::TNoPlayerDialogs dialogs_;
  std::vector<std::string> log_;
  QWidget* player_ = nullptr;
  QWidget* playlist_ = nullptr;
  QWidget* tool_ = nullptr;
  std::unique_ptr<TPlayer> player;
};

// With nothing playing the timer dozes, unless a window has work on the
// ticks of its own; it then ticks the windows until they want no more.
TEST_F(InterfaceLevel, TheTimerKeepsItsCyclesWhileAWindowWantsThem) {
  TPlayer& p = Start({});
  auto& tool = *static_cast<TToolWindow*>(tool_);
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.Timer()->Dozing(); }, 5000));
  tool.wants = true;
  TAudioEngine::WakeHost();  // as a window does when it starts wanting ticks
  const int from = tool.ticks;
  ASSERT_TRUE(test::RunEventsUntil([&] { return tool.ticks >= from + 10; }, 5000));
  EXPECT_FALSE(p.Timer()->Dozing());
  tool.wants = false;
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.Timer()->Dozing(); }, 5000));
}

TEST_F(InterfaceLevel, NotificationsReachTheWindowsInTheManagersOrder) {
  TPlayer& p = Start({Wav("a.wav", 0.6)});
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.Playing(); }, 5000));
  // The engine's own path: selected, then playing, in both windows.
  auto has = [&](const std::string& line) {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  };
  EXPECT_TRUE(has("frmPlayer selecting"));
  EXPECT_TRUE(has("frmPlayList select"));
  ASSERT_TRUE(test::RunEventsUntil([&] { return has("frmPlayList play"); }, 5000));
  ASSERT_TRUE(
      test::RunEventsUntil([&] { return static_cast<TToolWindow*>(tool_)->ticks > 3; }, 5000));
  EXPECT_GT(static_cast<TRecordingWindow*>(player_)->ticks, 3);
  // Every notification, each to the player window first, then the playlist.
  log_.clear();
  p.OnUpdateSongList(TZovaPlayerCmd::slAdd, {1, 2});
  p.OnSelectingSong();
  p.OnSelectSong();
  p.OnSelectSongFailed();
  p.OnPlaySong();
  p.OnStopSong();
  p.OnPauseSong();
  p.OnVolumeChange();
  p.OnPositionChange();
  p.OnPanningChange();
  p.OnStdCon(nullptr, "text", 0);
  std::vector<std::string> expected;
  for (const char* what : {"songlist 0", "selecting", "select", "failed", "play", "stop", "pause",
                           "volume", "position", "panning", "stdcon"}) {
    expected.push_back(std::string("frmPlayer ") + what);
    expected.push_back(std::string("frmPlayList ") + what);
  }
  // The selection restarts playback (the base plays a selected song while
  // playing): only the notifications themselves are compared.
  std::vector<std::string> got;
  for (const auto& line : log_)
    if (got.size() < expected.size()) got.push_back(line);
  EXPECT_EQ(got, expected);
}

TEST_F(InterfaceLevel, LayoutsThroughTheMenuLevel) {
  TPlayer& p = Start({});
  TZoDesktop& desktop = TZoDesktop::Instance();
  const auto names = desktop.Store().ListDesktops();
  EXPECT_EQ(p.SwitchToLayoutNumber(-1), 0);
  EXPECT_EQ(p.SwitchToLayoutNumber(static_cast<int>(names.size())), 0);
  EXPECT_EQ(p.SwitchToLayoutNumber(1), 1);
  EXPECT_EQ(p.GetCurrentLayoutName(), names[1]);
  EXPECT_FALSE(playlist_->isVisible());  // "Player seul"

  // A new layout: the editor proposes "Dispo 4"; a name in use is refused
  // and the editor comes back.
  p.editorNames = {"Player seul", "Mon bureau"};
  EXPECT_TRUE(p.NewDesktopLayout("", true));
  EXPECT_EQ(p.editorSeen, (std::vector<std::string>{"new|Dispo 4", "new|Player seul"}));
  EXPECT_EQ(prompter_.said,
            std::vector<std::string>{
                "Une autre disposition porte déja le nom [Player seul], utilisez un autre nom"});
  EXPECT_EQ(p.GetCurrentLayoutName(), "Mon bureau");
  EXPECT_TRUE(desktop.Store().DesktopExists("Mon bureau"));
  TDesktopInfo saved;
  ASSERT_TRUE(desktop.Store().LoadDesktopInfo("Mon bureau", saved));
  EXPECT_EQ(saved.SkinFile, "Default.skn");  // the skin in use
  EXPECT_TRUE(saved.Entries[saved.IndexOf("frmPlayer")].Visible);

  // Editing keeps the name fixed; cancelling writes nothing.
  p.editorSeen.clear();
  p.editorNames = {""};
  EXPECT_FALSE(p.EditLayout("Mon bureau", false));
  p.editorNames = {"Mon bureau"};
  EXPECT_TRUE(p.EditLayout("", true));
  EXPECT_EQ(p.editorSeen, (std::vector<std::string>{"fixed|Mon bureau", "fixed|Mon bureau"}));

  // Deleting asks first.
  prompter_.said.clear();
  prompter_.answer = false;
  EXPECT_FALSE(p.DeleteDesktopLayout("Mon bureau"));
  prompter_.answer = true;
  EXPECT_TRUE(p.DeleteDesktopLayout("Mon bureau"));
  EXPECT_FALSE(p.DeleteDesktopLayout("Mon bureau"));
  EXPECT_EQ(prompter_.said, (std::vector<std::string>{"Supprimer la disposition [Mon bureau] ?",
                                                      "Supprimer la disposition [Mon bureau] ?",
                                                      "Supprimer la disposition [Mon bureau] ?",
                                                      "Echec de suppression !"}));
}

TEST_F(InterfaceLevel, ClosingThePlayerWindowAndTheSkinEditorGuard) {
  TPlayer& p = Start({});
  // No desktop window: closing the player window ends the application, or
  // hides it when it is to stay active.
  config_.Player().KeepApplActiveOnExit = true;
  p.TogglePlayerWindow();
  EXPECT_EQ(shell_.calls, std::vector<std::string>{"hide"});
  EXPECT_TRUE(player_->isVisible());
  config_.Player().KeepApplActiveOnExit = false;
  config_.Player().ConfirmExit = false;
  p.TogglePlayerWindow();
  EXPECT_TRUE(p.ExitRequested());

  // The skin editor opens once at a time.
  p.inSkinEditor = [&] {
    EXPECT_TRUE(TZoDesktop::Instance().SkinEditorOpen());
    p.OpenSkinEditor();
  };
  p.OpenSkinEditor();
  EXPECT_EQ(prompter_.said, std::vector<std::string>{"L'éditeur de skin est déja ouvert !"});
  EXPECT_FALSE(p.SkinEditorOpen());
  EXPECT_FALSE(TZoDesktop::Instance().SkinEditorOpen());
}

}  // namespace
}  // namespace zova

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
