// The player's command layer: parameters, start-up, playlist, playback
// actions and its reactions to the engine's results and channel events.
// The channel's answers are posted on the real event manager, so every
// reaction can be driven exactly; playback through real channels is tested
// end to end with zova-cli play.
#include "player/ZovaPlayerCmd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeFormat.h"
#include "PlayerTestHome.h"
#include "TestSupport.h"
#include "engine/core/AEEvtMgr.h"
#include "engine/core/AudioSession.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "render/ThreadedTimer.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

const std::string kChannel = "/main_session/AG1/A";
const std::string kSelect = "[0001]*:/main_session/AG1/A:SETFILEID:";
const std::string kPlay = "*:/main_session/AG1/A:PLAY";
const std::string kPause = "*:/main_session/AG1/A:PAUSE";
const std::string kStop = "*:/main_session/AG1/A:STOP";

class TRecordingPrompter : public TPlayerPrompter {
 public:
  void ShowMessage(const std::string& text) override { said.push_back("message: " + text); }
  void ShowInfo(const std::string& text) override { said.push_back("info: " + text); }
  void ShowError(const std::string& text) override { said.push_back("error: " + text); }
  bool Confirm(const std::string& text) override {
    said.push_back("confirm: " + text);
    return yes;
  }
  bool AbortOrIgnore(const std::string& text) override {
    said.push_back("abort? " + text);
    return abort;
  }
  void SetTitle(const std::string& text) override { title = text; }

  std::vector<std::string> said;
  std::string title;
  bool abort = false;
  bool yes = true;
};

class TTestCmd : public TZovaPlayerCmd {
 public:
  using TZovaPlayerCmd::TZovaPlayerCmd;
  bool Send(const std::string& text) override {
    sent.push_back(text);
    return TZovaPlayerCmd::Send(text);
  }
  void OnStdCon(TAudioSession*, const std::string& text, int32_t code) override {
    results.push_back(text + "=" + std::to_string(code));
    Handled();
  }
  void OnSelectSong() override {
    notes.push_back("selected");
    TZovaPlayerCmd::OnSelectSong();
  }
  void OnSelectSongFailed() override {
    notes.push_back("failed");
    TZovaPlayerCmd::OnSelectSongFailed();
  }
  void OnPlaySong() override {
    notes.push_back("play");
    Handled();
  }
  void OnStopSong() override { notes.push_back("stop"); }
  void OnPauseSong() override { notes.push_back("pause"); }
  void OnVolumeChange() override { notes.push_back("volume"); }
  void OnPanningChange() override { notes.push_back("pan"); }
  void OnPositionChange() override { notes.push_back("position"); }
  void OnUpdateSongList(int action, const std::vector<int>& ids) override {
    std::string note = "list " + std::to_string(action);
    for (int id : ids) note += " " + std::to_string(id);
    notes.push_back(note);
  }

  bool KeepTicking() const override { return keepTicking; }
  // The timer's tick and the clock when the last result or "play" came.
  void Handled() {
    handledTick = Timer() ? Timer()->TickCount() : 0;
    handledAt = std::chrono::steady_clock::now();
  }

  std::vector<std::string> sent, results, notes;
  bool keepTicking = false;
  uint64_t handledTick = 0;
  std::chrono::steady_clock::time_point handledAt;
};

class PlayerCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterFakeFormat();
    config_.LoadAll();
    for (const char* name : {"a", "b", "c"})
      test::WriteFile(home_ / (std::string(name) + ".zft"),
                      test::FakeToneBytes(8000, 2000, std::string("Song ") + name));
  }
  void TearDown() override {
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }

  TTestCmd& Make(std::vector<std::string> parameters = {}) {
    cmd_ = std::make_unique<TTestCmd>(config_, prompter_, std::move(parameters));
    return *cmd_;
  }
  std::string File(const char* name) const {
    return (home_ / (std::string(name) + ".zft")).string();
  }
  // What the channel would post, delivered as the engine delivers it.
  void Deliver(char letter, int64_t value = -1) {
    TAudioEngine::GetEventManager().Post(kChannel, letter, value);
    cmd_->Engine().DispatchEvents();
  }
  void SelectionResult(int code) { Deliver('t', (int64_t(1) << 16) | (code & 0xFFFF)); }
  // The texts sent since the last call.
  std::vector<std::string> Sent() {
    auto out = std::move(cmd_->sent);
    cmd_->sent.clear();
    return out;
  }

  test::TPlayerTestHome home_{test::TPlayerTestHome::InThisProcess};
  TZoConfig config_{home_.SettingsFile()};
  TRecordingPrompter prompter_;
  std::unique_ptr<TTestCmd> cmd_;
};

TEST_F(PlayerCmdTest, ParametersOptionsAndSwitches) {
  test::WriteFile(home_ / "x=y.zft", test::FakeToneBytes(8000, 1000));
  const fs::path cwd = fs::current_path();
  struct Case {
    std::vector<std::string> pieces;
    bool splash, hidden, debug;
    std::vector<std::string> files;
    std::string commands, skin;
    bool exit;
  } cases[] = {
      {{"splashscreen=TrUe", "starthidden=true", "regdebugwin=TRUE"},
       true,
       true,
       true,
       {},
       "",
       "",
       false},
      {{"splashscreen=yes", "starthidden=1", "regdebugwin="},
       false,
       false,
       false,
       {},
       "",
       "",
       false},
      // Keys compare exactly; unknown keys do nothing.
      {{"SplashScreen=false", "colour=red"}, true, false, false, {}, "", "", false},
      {{"execmd=PLAY;NEXT"}, true, false, false, {}, "PLAY;NEXT", "", false},
      {{"execmd=a=b"}, true, false, false, {}, "a", "", false},  // the second "=" cuts
      // An existing file or an address holding "=" is a file to play.
      {{(home_ / "x=y.zft").string(), "http://radio.example/play?id=7", "lastfm://user/x=y"},
       true,
       false,
       false,
       {(home_ / "x=y.zft").string(), "http://radio.example/play?id=7", "lastfm://user/x=y"},
       "",
       "",
       false},
      // Relative names are made absolute where received.
      {{"song.mp3", "sub/../list.m3u", "/abs/b.ogg"},
       true,
       false,
       false,
       {(cwd / "song.mp3").string(), (cwd / "sub/../list.m3u").string(), "/abs/b.ogg"},
       "",
       "",
       false},
      // A skin form file clears the hidden start; the foreground switches are consumed.
      {{"starthidden=true", "Blue.SKN", "--setforeground-on", "--setforeground-off"},
       true,
       false,
       false,
       {},
       "",
       (cwd / "Blue.SKN").string(),
       false},
      {{"--exit"}, true, false, false, {}, "", "", true},
      {{"--kill", "a.ogg"}, true, false, false, {(cwd / "a.ogg").string()}, "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces.front());
    TTestCmd& cmd = Make();
    cmd.ParseParameterList(c.pieces);
    EXPECT_EQ(cmd.ShowSplash(), c.splash);
    EXPECT_EQ(cmd.StartHidden(), c.hidden);
    EXPECT_EQ(cmd.DebugWindows(), c.debug);
    EXPECT_EQ(cmd.PendingFiles(), c.files);
    EXPECT_EQ(cmd.PendingCommands(), c.commands);
    EXPECT_EQ(cmd.PendingSkinFile(), c.skin);
    EXPECT_EQ(cmd.ExitRequested(), c.exit);
    EXPECT_EQ(cmd.ExitCode(), 0);
    EXPECT_TRUE(cmd.sent.empty());
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }

  // "|" separates handed-over parameters; the process's own stay whole.
  TTestCmd& cmd = Make({"/music/a|b.ogg", "regdebugwin=true"});
  cmd.ParseParameters("");
  EXPECT_EQ(cmd.PendingFiles(), std::vector<std::string>{"/music/a|b.ogg"});
  EXPECT_TRUE(cmd.DebugWindows());
  cmd.ParseParameters("/x/1.ogg|splashscreen=false|/x/2.ogg");
  EXPECT_EQ(cmd.PendingFiles(), (std::vector<std::string>{"/x/1.ogg", "/x/2.ogg"}));
  EXPECT_FALSE(cmd.ShowSplash());
}

TEST_F(PlayerCmdTest, StartCreatesTheMainChannelAndLoadsTheCommandLineFiles) {
  config_.Player().ShowSplashScreen = false;
  TTestCmd& cmd = Make({File("a"), File("b"), "execmd=NEXT"});
  EXPECT_FALSE(cmd.ShowSplash());
  EXPECT_FALSE(cmd.Timer()->Enabled());
  EXPECT_EQ(cmd.Timer()->Interval(), 10);
  cmd.Start();
  EXPECT_TRUE(cmd.Started());
  EXPECT_TRUE(cmd.EngineReady());
  EXPECT_TRUE(cmd.Timer()->Enabled());
  // Files given on the command line replace the playlist (NewPlayListOnLoad)
  // and play as soon as the first is selected; the command list runs last.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"*:AG1:CREATECHANNEL:A", "*:/main_session/AG1/A:MONITOR:FAST",
                                      kSelect + "0", kSelect + "1"}));
  ASSERT_EQ(cmd.results.size(), 2u);  // both ran at once (TickSessions)
  EXPECT_EQ(cmd.results[0].rfind("/main_session/AG1:CREATECHANNEL=", 0), 0u);
  EXPECT_EQ(cmd.results[1].rfind("/main_session/AG1/A:MONITOR=", 0), 0u);
  EXPECT_EQ(cmd.Playlist().Count(), 2);
  EXPECT_EQ(cmd.Playlist().CurrentIndex(), 1);
  EXPECT_TRUE(cmd.AutoPlay());
  EXPECT_TRUE(cmd.Loading());
  EXPECT_EQ(prompter_.title, "ZOVA Player : Song b");
  SelectionResult(0);
  EXPECT_EQ(Sent(), std::vector<std::string>{kPlay});
  EXPECT_TRUE(cmd.Playing());
  EXPECT_FALSE(cmd.AutoPlay());
  EXPECT_FALSE(cmd.Loading());
}

TEST_F(PlayerCmdTest, StartWithoutFilesLoadsTheLastPlaylist) {
  // No last playlist yet: nothing is loaded and nothing is reported.
  TTestCmd& first = Make();
  first.Start();
  EXPECT_EQ(first.Playlist().Count(), 0);
  first.AddFiles({File("a"), File("b"), File("c")});
  first.Playlist().SetCurrent(2);
  cmd_.reset();  // the orderly end saves the playlist
  TAudioEngine::FreeSingletons();
  ASSERT_TRUE(fs::exists(home_.Home() / "LastPlaylist.pls"));

  config_.Player().PlayLastPlayList = true;
  TTestCmd& second = Make();
  second.Start();
  EXPECT_EQ(second.Playlist().Count(), 3);
  EXPECT_EQ(second.Playlist().Get(1)->FileName(), File("b"));
  // It continues with the entry it was left at.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"*:AG1:CREATECHANNEL:A", "*:/main_session/AG1/A:MONITOR:FAST",
                                      kSelect + "2", kPlay}));
  EXPECT_TRUE(std::none_of(prompter_.said.begin(), prompter_.said.end(),
                           [](const std::string& s) { return s.rfind("error", 0) == 0; }));

  // Turned off, the last playlist stays where it is.
  cmd_.reset();
  TAudioEngine::FreeSingletons();
  config_.Player().LoadLastPlaylist = false;
  EXPECT_EQ(Make().Playlist().Count(), 0);
  cmd_->Start();
  EXPECT_EQ(cmd_->Playlist().Count(), 0);
}

TEST_F(PlayerCmdTest, MissingMainChannel) {
  // Ignore goes on without it; Abort ends with code 2 before stage 3.
  for (bool abort : {false, true}) {
    prompter_.said.clear();
    prompter_.abort = abort;
    TTestCmd& cmd = Make({File("a")});
    // The channel name is taken, so creating the main channel fails.
    cmd.Session()->Submit("I:AG1:CREATECHANNEL:A");
    cmd.Start();
    ASSERT_FALSE(prompter_.said.empty());
    EXPECT_EQ(prompter_.said.back().rfind(
                  "abort? TZovaPlayerCmd.Create : Impossible d'allouer le canal audio principal "
                  "!\n\r/main_session/AG1:CREATECHANNEL",
                  0),
              0u)
        << prompter_.said.back();
    EXPECT_EQ(cmd.ExitRequested(), abort);
    EXPECT_EQ(cmd.ExitCode(), abort ? 2 : 0);
    EXPECT_EQ(cmd.Started(), !abort);
    EXPECT_EQ(cmd.Playlist().Count(), abort ? 0 : 1);
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }
}

TEST_F(PlayerCmdTest, AddingSelectsOnlyIntoAnEmptyPlaylist) {
  TTestCmd& cmd = Make();
  cmd.Start();
  Sent();
  EXPECT_TRUE(cmd.AddFile(File("a")));
  EXPECT_EQ(Sent(), std::vector<std::string>{kSelect + "0"});  // selected, not played
  EXPECT_FALSE(cmd.Playing());
  EXPECT_TRUE(cmd.AddFile(File("b")));
  EXPECT_FALSE(cmd.AddFile(File("missing")));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(cmd.Playlist().CurrentIndex(), 0);
  EXPECT_EQ(cmd.notes, (std::vector<std::string>{"list 0 0", "list 0 1"}));
  SelectionResult(0);
  EXPECT_TRUE(Sent().empty());  // neither playing nor auto play
  cmd.ExecuteCommand("play");
  EXPECT_EQ(Sent(), std::vector<std::string>{kPlay});
}

TEST_F(PlayerCmdTest, LoadingMessages) {
  const std::string missing = (home_ / "missing.zft").string();
  struct Case {
    std::vector<std::string> names;
    std::string message;
  } cases[] = {
      {{missing}, "error: Erreur de chargement de : \n\r\n\r" + missing},
      {{File("a"), missing, File("b")}, "error: 1 erreur de chargement de 2 morceaux sur 3"},
      {{missing, missing}, "error: Erreur de chargement des 2 morceaux"},
      {{File("a"), File("b")}, ""},
  };
  for (const auto& c : cases) {
    prompter_.said.clear();
    TTestCmd& cmd = Make();
    cmd.AddFiles(c.names);
    EXPECT_EQ(prompter_.said.empty() ? "" : prompter_.said.back(), c.message);
    EXPECT_EQ(cmd.notes.front(), "list 0 0");
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }
}

TEST_F(PlayerCmdTest, PlayPauseStop) {
  TTestCmd& cmd = Make();
  cmd.Pause();  // stopped: nothing
  cmd.Play();   // no song: nothing
  EXPECT_TRUE(Sent().empty());
  cmd.AddFile(File("a"));
  Sent();
  cmd.Play();
  cmd.Pause();
  EXPECT_TRUE(cmd.Paused());
  cmd.Pause();
  EXPECT_FALSE(cmd.Paused());
  cmd.Stop();
  cmd.Pause();
  EXPECT_EQ(Sent(), (std::vector<std::string>{kPlay, kPause, kPlay, kStop}));
  EXPECT_FALSE(cmd.Playing());

  cmd.SetVolume(300);
  cmd.SetPan(-1);
  cmd.SetPosition(123456);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"*:/main_session/AG1/A:SETVOL:300",
                                              "*:/main_session/AG1/A:SETPAN:-1",
                                              "*:/main_session/AG1/A:SETPOS:123456"}));
}

TEST_F(PlayerCmdTest, CommandWords) {
  struct Case {
    const char* word;
    std::vector<std::string> sent;
    int current;
  } cases[] = {
      {"NEXT", {kSelect + "2"}, 2},
      {"next now", {kSelect + "2"}, 2},
      {"PREV", {kSelect + "0"}, 0},
      {"FIRST", {kSelect + "0"}, 0},
      {"LAST", {kSelect + "2"}, 2},
      {"PLAY", {kPlay}, 1},
      {"  Stop  ", {kStop}, 1},
      {"PAUSE", {}, 1},
      {"CLEARPLAYLIST", {kStop}, -1},
      {"SHOW", {}, 1},
      {"", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    TTestCmd& cmd = Make();
    cmd.AddFiles({File("a"), File("b"), File("c")});
    cmd.Playlist().SetCurrent(1);
    Sent();
    EXPECT_EQ(cmd.ExecuteCommand(c.word), 1);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(cmd.Playlist().CurrentIndex(), c.current);
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }
  // A command list, trimmed piece by piece.
  TTestCmd& cmd = Make();
  cmd.AddFiles({File("a"), File("b")});
  Sent();
  cmd.ExecuteCommandList(" PLAY ; NEXT;;bogus");
  EXPECT_EQ(Sent(), (std::vector<std::string>{kPlay, kSelect + "1"}));
}

TEST_F(PlayerCmdTest, ChannelEvents) {
  TTestCmd& cmd = Make();
  cmd.AddFiles({File("a"), File("b")});
  cmd.Play();
  Sent();
  // Letters arrive newest first and are handled oldest first.
  Deliver('S');
  Deliver('V');
  Deliver('M');
  EXPECT_EQ(cmd.notes, (std::vector<std::string>{"list 0 0", "play", "volume", "pan"}));
  cmd.notes.clear();
  for (char letter : {'C', 'O', 'S', 'P', 'V', 's', '^'})
    TAudioEngine::GetEventManager().PostLetter(kChannel, letter);
  cmd.Engine().DispatchEvents();
  EXPECT_EQ(cmd.notes,
            (std::vector<std::string>{"stop", "play", "pause", "volume", "stop", "position"}));

  // Events of other paths and other instruction ids are not the player's.
  cmd.notes.clear();
  TAudioEngine::GetEventManager().PostLetter("/main_session/AG1/B", 'S');
  TAudioEngine::GetEventManager().PostLetter("/main_session/AG1", 'S');
  cmd.Engine().DispatchEvents();
  Deliver('t', (int64_t(2) << 16) | 0x110);
  EXPECT_TRUE(cmd.notes.empty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayerCmdTest, AnotherAudioPath) {
  TTestCmd& cmd = Make();
  cmd.AddFile(File("a"));
  Sent();
  cmd.SetAudioPath("player", "main_session", "AG2", "B");
  EXPECT_EQ(cmd.GetAudioPath().channelPath, "/main_session/AG2/B");
  EXPECT_EQ(cmd.GroupPath(), "/main_session/AG2");
  cmd.Play();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"*:/main_session/AG2/B:MONITOR:FAST",
                                              "*:/main_session/AG2/B:PLAY"}));
  // Only the new path's events are the player's now.
  cmd.notes.clear();
  Deliver('S');
  EXPECT_TRUE(cmd.notes.empty());
  TAudioEngine::GetEventManager().PostLetter("/main_session/AG2/B", 'S');
  cmd.Engine().DispatchEvents();
  EXPECT_EQ(cmd.notes, std::vector<std::string>{"play"});
}

TEST_F(PlayerCmdTest, EndOfSong) {
  struct Case {
    bool loop, playing;
    int current;
    std::vector<std::string> sent;
    bool playingAfter;
  } cases[] = {
      {false, true, 0, {kSelect + "1"}, true},  // the next song follows
      {false, true, 2, {kStop}, false},         // the last one stops the player
      {true, true, 2, {kSelect + "0"}, true},   // a looping playlist starts again
      {true, false, 1, {kStop}, false},         // not playing: stop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    TTestCmd& cmd = Make();
    cmd.AddFiles({File("a"), File("b"), File("c")});
    cmd.Playlist().SetLoop(c.loop);
    cmd.Playlist().SetCurrent(c.current);
    if (c.playing) cmd.Play();
    Sent();
    Deliver('E');
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(cmd.Playing(), c.playingAfter);
    if (c.playingAfter) {
      SelectionResult(0);  // the selection arrives: it plays at once
      EXPECT_EQ(Sent(), std::vector<std::string>{kPlay});
    }
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }
}

TEST_F(PlayerCmdTest, SelectionFailures) {
  TTestCmd& cmd = Make();
  cmd.AddFiles({File("a"), File("b"), File("c")});
  cmd.Play();
  Sent();
  // A song that cannot be opened while playing is marked and skipped.
  SelectionResult(0x130);
  EXPECT_FALSE(cmd.Playlist().Get(0)->Playable());
  EXPECT_EQ(Sent(), std::vector<std::string>{kSelect + "1"});
  EXPECT_EQ(cmd.notes.back(), "failed");
  // The Last.fm account message is shown once.
  SelectionResult(0x501);
  SelectionResult(0x20);
  EXPECT_EQ(std::count(prompter_.said.begin(), prompter_.said.end(),
                       "error: Le compte utilisateur LastFM n'est pas valide ! (vérifier les "
                       "options dans la section LastFM)"),
            1);
  // At the end of the playlist a failure stops the player.
  EXPECT_EQ(Sent(), (std::vector<std::string>{kSelect + "2", kStop}));
  EXPECT_FALSE(cmd.Playing());
  // Play refuses a song marked not playable until it is selected again.
  cmd.Play();
  EXPECT_TRUE(Sent().empty());
  cmd.SelectSong(2);
  EXPECT_TRUE(cmd.Playlist().Get(2)->Playable());
  EXPECT_EQ(cmd.SelectSong(3), 0);
  EXPECT_EQ(cmd.SelectSong(-2), 0);

  // A looping playlist whose songs all fail stops instead of cycling.
  cmd.Playlist().SetLoop(true);
  cmd.Play();
  Sent();
  for (int i = 0; i < 3; ++i) SelectionResult(0x130);
  EXPECT_EQ(Sent(), (std::vector<std::string>{kSelect + "0", kSelect + "1", kStop}));
}

TEST_F(PlayerCmdTest, RemovingAndClearing) {
  TTestCmd& cmd = Make();
  cmd.AddFiles({File("a"), File("b"), File("c")});
  cmd.Playlist().SetCurrent(1);
  cmd.Play();
  Sent();
  cmd.notes.clear();
  cmd.RemoveSongs({1});  // the current song while playing: the previous plays
  EXPECT_EQ(Sent(), (std::vector<std::string>{kSelect + "0", kPlay}));
  EXPECT_EQ(cmd.notes.front(), "list 1 1");
  cmd.RemoveSongs({1});  // another song: the selection stays
  EXPECT_TRUE(Sent().empty());
  cmd.RemoveSongs({0});  // the last one: stop
  EXPECT_EQ(Sent(), std::vector<std::string>{kStop});
  cmd.ClearPlaylist();  // empty: nothing
  EXPECT_TRUE(Sent().empty());
  cmd.AddFiles({File("a"), File("b")});
  Sent();
  cmd.notes.clear();
  cmd.ClearPlaylist();
  EXPECT_EQ(Sent(), std::vector<std::string>{kStop});
  EXPECT_EQ(cmd.notes, std::vector<std::string>{"list 2"});

  // Files from outside replace the playlist only with NewPlayListOnLoad.
  cmd.AddFiles({File("a")});
  cmd.Start();
  Sent();
  config_.Player().NewPlayListOnLoad = false;
  cmd.ParseParameters(File("b"));
  EXPECT_EQ(cmd.Playlist().Count(), 2);
  config_.Player().NewPlayListOnLoad = true;
  cmd.Play();
  Sent();
  cmd.ParseParameters(File("c") + "|execmd=NEXT");
  EXPECT_EQ(cmd.Playlist().Count(), 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{kStop, kSelect + "0"}));
  EXPECT_TRUE(cmd.AutoPlay());
}

TEST_F(PlayerCmdTest, TimerCadenceDrivesTheEngine) {
  TTestCmd& cmd = Make();
  cmd.Start();
  cmd.results.clear();
  cmd.Session()->Submit("*:__SYS__:NOP");
  TAudioEngine::GetEventManager().PostLetter(kChannel, 'S');
  cmd.OnTimer(0);  // under 5 and 10 ms since the stamps: nothing yet
  EXPECT_TRUE(cmd.results.empty());
  EXPECT_TRUE(cmd.notes.empty());
  cmd.OnTimer(10);  // events, then the session's tick
  EXPECT_EQ(cmd.results, std::vector<std::string>{"__SYS__:NOP=0"});
  EXPECT_EQ(cmd.notes, std::vector<std::string>{"play"});

  // The real timer drives it the same way from its worker.
  cmd.Session()->Submit("*:__SYS__:NOP");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (cmd.results.size() < 2 && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(cmd.results.size(), 2u);
  EXPECT_GT(cmd.Timer()->EllapsedTime(), 0);
}

// Runs the event loop until `done` holds (at most `ms`).
bool LoopUntil(const std::function<bool()>& done, int ms = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST_F(PlayerCmdTest, TheTimerDozesWhileNothingCanHappen) {
  TTestCmd& cmd = Make();
  cmd.Start();  // nothing to play
  TThreadedTimer& timer = *cmd.Timer();
  ASSERT_TRUE(LoopUntil([&] { return timer.Dozing(); }));
  const uint64_t ticks = timer.TickCount();
  const int64_t elapsed = timer.EllapsedTime();
  LoopUntil([] { return false; }, 100);  // ten cycles' time: not a tick
  EXPECT_EQ(timer.TickCount(), ticks);
  EXPECT_EQ(timer.EllapsedTime(), elapsed);

  // An instruction wakes it, runs on the next cycle, and the timer dozes again.
  cmd.results.clear();
  cmd.Session()->Submit("*:__SYS__:NOP");
  EXPECT_FALSE(timer.Dozing());
  ASSERT_TRUE(LoopUntil([&] { return !cmd.results.empty() && timer.Dozing(); }));
  EXPECT_EQ(cmd.results, std::vector<std::string>{"__SYS__:NOP=0"});

  // So does an event posted from another thread (a reader's end).
  std::thread([] { TAudioEngine::GetEventManager().PostLetter(kChannel, 'S'); }).join();
  ASSERT_TRUE(LoopUntil([&] { return !cmd.notes.empty() && timer.Dozing(); }));
  EXPECT_EQ(cmd.notes, std::vector<std::string>{"play"});

  // A shell level that shows something moving keeps the cycles.
  cmd.keepTicking = true;
  cmd.Session()->Submit("*:__SYS__:NOP");
  const uint64_t before = timer.TickCount();
  ASSERT_TRUE(LoopUntil([&] { return timer.TickCount() >= before + 10; }));
  EXPECT_FALSE(timer.Dozing());
}

// Whatever arrives while the timer dozes runs at the first cycle after it (an
// event, an instruction), or at its time (a delayed instruction, which keeps
// the timer awake until then); the cadence goes on as before: every tick
// counts one interval, and no interval is counted while dozing.
TEST_F(PlayerCmdTest, WorkArrivingWhileTheTimerDozesRunsAtItsTime) {
  TTestCmd& cmd = Make();
  cmd.Start();
  TThreadedTimer& timer = *cmd.Timer();
  struct Case {
    const char* what;
    std::function<void()> arrive;
    int dueMs;  // 0: at the first cycle
  } cases[] = {
      {"event from another thread",
       [] {
         std::thread([] { TAudioEngine::GetEventManager().PostLetter(kChannel, 'S'); }).join();
       },
       0},
      {"instruction", [&] { cmd.Session()->Submit("*:__SYS__:NOP"); }, 0},
      {"delayed instruction", [&] { cmd.Session()->Submit("*150:__SYS__:NOP"); }, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoopUntil([&] { return timer.Dozing(); }));
    LoopUntil([] { return false; }, 30);  // dozing for a few cycles' time
    cmd.results.clear();
    cmd.notes.clear();
    const uint64_t ticks = timer.TickCount();
    const auto from = std::chrono::steady_clock::now();
    c.arrive();
    ASSERT_TRUE(LoopUntil([&] { return !cmd.results.empty() || !cmd.notes.empty(); }));
    if (c.dueMs == 0)
      EXPECT_EQ(cmd.handledTick, ticks + 1);
    else
      // Never early, at the engine clock's resolution: its milliseconds are
      // whole, so the due time counts from the start of the submit's one.
      EXPECT_GE(cmd.handledAt - from, std::chrono::milliseconds(c.dueMs - 1));
    ASSERT_TRUE(LoopUntil([&] { return timer.Dozing(); }));                 // and asleep again
    EXPECT_EQ(timer.EllapsedTime(), static_cast<int64_t>(10 * timer.TickCount()));
  }
}

TEST_F(PlayerCmdTest, QuittingAsks) {
  const std::string loading =
      "confirm: Un chargement est toujours en cours\n\r\n\rEtes vous sûr de vouloir quitter le "
      "player ?";
  const std::string plain = "confirm: Etes vous sûr de vouloir quitter le player ?";
  struct Case {
    bool loading, confirmExit, yes;
    std::string asked;
    bool ends;
  } cases[] = {
      {true, false, false, loading, false}, {true, true, true, loading, true},
      {false, true, false, plain, false},   {false, true, true, plain, true},
      {false, false, false, "", true},
  };
  for (const auto& c : cases) {
    prompter_.said.clear();
    prompter_.yes = c.yes;
    config_.Player().ConfirmExit = c.confirmExit;
    TTestCmd& cmd = Make();
    if (c.loading) cmd.AddFile(File("a"));  // selected, its result not in yet
    EXPECT_EQ(cmd.ConfirmAndExit(3), c.ends);
    EXPECT_EQ(prompter_.said.empty() ? "" : prompter_.said.back(), c.asked);
    EXPECT_EQ(cmd.ExitRequested(), c.ends);
    EXPECT_EQ(cmd.ExitCode(), c.ends ? 3 : 0);
    cmd_.reset();
    TAudioEngine::FreeSingletons();
  }
}

TEST_F(PlayerCmdTest, OrderlyEndWritesSettingsAndPlaylist) {
  TTestCmd& cmd = Make();
  cmd.Start();
  cmd.Shutdown();  // an empty playlist is not saved
  EXPECT_FALSE(fs::exists(home_.Home() / "LastPlaylist.pls"));
  cmd_.reset();
  TAudioEngine::FreeSingletons();

  Make().AddFiles({File("a"), File("c")});
  config_.Player().DefaultDesktop = "Salon";
  cmd_->Shutdown();
  EXPECT_EQ(cmd_->Session(), nullptr);
  EXPECT_EQ(cmd_->Timer(), nullptr);
  EXPECT_EQ(TAudioFileList::CurrentList(), nullptr);
  cmd_->OnTimer(1000);  // no engine any more: nothing
  std::string error;
  ASSERT_TRUE(config_.Save(&error)) << error;
  const std::string settings = test::ReadFile(home_.SettingsFile());
  EXPECT_NE(settings.find("[Librairie de skin]\n"), std::string::npos);
  EXPECT_NE(settings.find("[Player]\n"), std::string::npos);
  EXPECT_NE(settings.find("DefaultDesktop=Salon\n"), std::string::npos);
  const std::string list = test::ReadFile(home_.Home() / "LastPlaylist.pls");
  EXPECT_NE(list.find("NumberOfEntries=2"), std::string::npos) << list;
  EXPECT_NE(list.find("File2=" + File("c")), std::string::npos) << list;
}

}  // namespace
}  // namespace zova

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
