// The debugging windows over the real engine (offscreen, the "No sound"
// device): the console's Enter, "go" and "Execute All" (counting, skipping,
// results marked on their lines, long scripts in slices that can be
// stopped), its test session, lamps, value display, pad, playlist buttons,
// scripts and completion popup; the log viewer's lines, result colours,
// dump and queries; secrets masked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "common/UserAsker.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioSession.h"
#include "engine/core/EngineCallbacks.h"
#include "engine/objects/AEVChannel.h"
#include "fixtures/WavFixture.h"
#include "media/AudioFileList.h"
#include "player/windows/CommandLineEdit.h"
#include "player/windows/FrmDebugConsole.h"
#include "player/windows/FrmLogViewer.h"
#include "player/windows/PlayerCommands.h"
#include "player/windows/ScriptPane.h"
#include "player/windows/XYPad.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Stands in for the dialogs the windows might open: messages and errors are only recorded, and
// Confirm answers false, so any question the windows ask is declined without blocking the test.
class TQuietAsker : public TUserAsker {
 public:
  // Texts from ShowMessage and ShowError, in arrival order and not told apart.
  std::vector<std::string> said;
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  bool Confirm(const std::string&) override { return false; }
};

// The command layer as the debugging windows see it: the player's session
// (a real one) and nothing else.
class TSessionCommands : public TPlayerCommands {
 public:
  // Filled in by the fixture's SetUp and returned by PlayerSession();
  // DumpAndQueriesOnThePlayersSession sets it back to nullptr to show the windows a player with no
  // session.
  TAudioSession* session = nullptr;
  TAudioFileList list;
  TQuietAsker asker;
  // The player actions do nothing here, and the getters below report fixed values: volume and pan
  // 128, position and length 0, never playing or paused.
  void Play() override {}
  void Stop() override {}
  void Pause() override {}
  void PlayNext() override {}
  void PlayPrevious() override {}
  int SelectSong(int) override { return 0; }
  void SetVolume(int) override {}
  void SetPan(int) override {}
  void SetPosition(int64_t) override {}
  void SetLoop(bool) override {}
  void SetPreviewMode(bool) override {}
  int GetVolume() override { return 128; }
  int GetPan() override { return 128; }
  int64_t GetPosition() override { return 0; }
  int64_t GetLength() override { return 0; }
  bool Playing() const override { return false; }
  bool Paused() const override { return false; }
  TAudioFileList& Playlist() override { return list; }
  // The fixed channel path, built from the same three names that AudioPathNames returns.
  std::string ChannelPath() const override { return "/main_session/AG1/A"; }
  int64_t Clock() const override { return 0; }
  void ClearPlaylist() override {}
  void RemoveSongs(const std::vector<int>&) override {}
  void RemoveInvalidSongs() override {}
  void AddFilesToPlaylist(const std::vector<std::string>&, bool) override {}
  void LoadFilesDialog() override {}
  void AddFilesDialog() override {}
  void AddFolderDialog() override {}
  void AddUrlDialog() override {}
  void AddLastFmDialog() override {}
  void SavePlaylistDialog() override {}
  void SetPreviewDuration() override {}
  void ShowConfigDialog() override {}
  void OpenSkinEditor() override {}
  void ToggleDesktopWindow() override {}
  void TogglePlayerWindow() override {}
  void TogglePlaylistWindow() override {}
  void ToggleInfoWindow() override {}
  void ShowSongInfo(int, bool) override {}
  void ToggleKeyHelp() override {}
  void HideApplication() override {}
  bool ConfirmAndExit(int) override { return false; }
  void NewDesktopLayout() override {}
  int SwitchToLayoutNumber(int) override { return 0; }
  void SwitchToLayout(const std::string&) override {}
  std::vector<std::string> LayoutNames() override { return {}; }
  void OpenVolumeControl() override {}
  TUserAsker& Asker() override { return asker; }
  // Returning true keeps the debugging features turned on for both windows.
  bool DebugWindows() const override { return true; }
  std::vector<std::string> AudioPathNames() const override { return {"main_session", "AG1", "A"}; }
  void SetAudioPathNames(const std::string&, const std::string&, const std::string&) override {}
  std::vector<std::string> VariableNames(const std::string&) override { return {}; }
  TAudioSession* PlayerSession() override { return session; }
};

// Each test gets one real engine with a session named "main_session", a console that keeps its
// history in a temporary folder, and a log viewer; results from the player's session reach both
// windows through OnResult.
class DebugWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed open returns nullptr, and the ASSERT then ends SetUp before anything uses the
    // session.
    session_ = engine_.OpenSession("main_session", "player");
    ASSERT_NE(session_, nullptr);
    // Set before the windows are built, so PlayerSession() already returns the session when they
    // are created.
    commands_.session = session_;
    // The player's results reach the windows as the command layer sends
    // them (OnStdCon).
    session_->SetOnResult(MakeResultProc<&DebugWindows::OnResult>(this));
    // The history file sits in the per-test temporary folder, and EnterAnswersOkOrKo reads it back
    // after destroying the console.
    console_ = CreateDeskForm<TfrmDebugConsole>(commands_, nullptr, dir_ / "history.txt");
    log_ = CreateDeskForm<TfrmLogViewer>(commands_);
  }
  // The windows go first, while the session they were given is still open; only then is the
  // session closed and the engine's singletons freed.
  void TearDown() override {
    console_.reset();
    log_.reset();
    engine_.CloseSession(session_);
    TAudioEngine::FreeSingletons();
  }
  // Each result is recorded as text, "=", then the code in decimal (for example
  // "/main_session/AG1/B/PLS:ADD=0") and then forwarded. The null checks drop results that arrive
  // after a window has been reset.
  void OnResult(TAudioSession* session, const std::string& text, int32_t code) {
    results_.push_back(text + "=" + std::to_string(code));
    if (console_) console_->OnStdCon(session, text, code);
    if (log_) log_->OnStdCon(session, text, code);
  }
  // What the player's timer does: events, then the sessions' queues.
  void Tick() {
    engine_.DispatchEvents();
    engine_.TickSessions();
    engine_.DispatchEvents();
  }
  void Run(const std::string& line) {
    // Submit returns false for a refused line; the assertion then fails the test and prints that
    // line.
    ASSERT_TRUE(session_->Submit(line)) << line;
    Tick();
  }
  // Replaces the whole pane. The lines are joined with '\n' and get no trailing newline, so the
  // last given line is the pane's last block.
  void SetScript(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& l : lines) text << QString::fromStdString(l);
    console_->Script()->setPlainText(text.join(QLatin1Char('\n')));
  }
  // Gives one entry per text block, so a pane that ends with a newline yields a final "" entry, as
  // the expectations below show.
  std::vector<std::string> ScriptLines() const {
    std::vector<std::string> lines;
    for (QTextBlock b = console_->Script()->document()->begin(); b.isValid(); b = b.next())
      lines.push_back(b.text().toStdString());
    return lines;
  }
  // dynamic_cast yields nullptr whenever the value found is not a TAEVChannel, including a null
  // value, so EXPECT_EQ(..., nullptr) checks that no channel is there.
  const TAEVChannel* Channel(const std::string& path) {
    return dynamic_cast<const TAEVChannel*>(engine_.GetVarValue(path));
  }

  test::TempDir dir_;
  // Declared before engine_, so the variable is already set when the engine is built and is
  // restored only after the engine is destroyed, because members are destroyed in reverse order.
  test::ScopedEnv sink_{"ZOVA_AUDIO_SINK", "null"};
  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
  TSessionCommands commands_;
  std::vector<std::string> results_;
  std::unique_ptr<TfrmDebugConsole> console_;
  std::unique_ptr<TfrmLogViewer> log_;
};

// ------------------------------------------------------------- console

TEST_F(DebugWindows, EnterAnswersOkOrKoAndMarksTheResultWithItsName) {
  // The pane is cleared so that block numbers start at 0: 0 and 2 hold instructions, 1 and 3 "OK",
  // 4 the refused line, 5 "KO", and 6 the line being typed.
  TScriptPane* pane = console_->Script();
  pane->clear();
  QTest::keyClicks(pane, "*:/main_session/AG1:CREATECHANNEL:A");
  QTest::keyClick(pane, Qt::Key_Return);
  QTest::keyClicks(pane, "*:/main_session/AG1/Z:PLAY");  // accepted, no such target
  QTest::keyClick(pane, Qt::Key_Return);
  QTest::keyClicks(pane, "not an instruction");
  QTest::keyClick(pane, Qt::Key_Return);
  // Each Return adds an answer line under the typed line, "OK" if the session accepted it and "KO"
  // if it refused it, then leaves an empty line for the next input.
  EXPECT_EQ(ScriptLines(), (std::vector<std::string>{"*:/main_session/AG1:CREATECHANNEL:A", "OK",
                                                     "*:/main_session/AG1/Z:PLAY", "OK",
                                                     "not an instruction", "KO", ""}));
  // "OK" lime and bold, "KO" red and bold, typing aqua again.
  const auto format = [&](int block) {
    return pane->document()->findBlockByNumber(block).begin().fragment().charFormat();
  };
  EXPECT_EQ(format(1).foreground().color(), QColor(0, 255, 0));
  EXPECT_EQ(format(1).fontWeight(), QFont::Bold);
  EXPECT_EQ(format(5).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(format(5).fontWeight(), QFont::Bold);
  EXPECT_EQ(pane->currentCharFormat().foreground().color(), QColor(0, 255, 255));
  EXPECT_NE(pane->currentCharFormat().fontWeight(), QFont::Bold);
  // Waiting until the session runs them, then marked with their result.
  EXPECT_EQ(pane->MarkOf(0), TScriptPane::msWaiting);
  // A refused line is marked at once, without a Tick, because it never reaches the session's
  // queue.
  EXPECT_EQ(pane->MarkOf(4), TScriptPane::msRefused);
  Tick();
  EXPECT_EQ(pane->MarkOf(0), TScriptPane::msResult);
  EXPECT_EQ(TScriptPane::MarkText(pane->MarkOf(0), pane->CodeOf(0)), "AE_OK");
  EXPECT_EQ(TScriptPane::MarkText(pane->MarkOf(2), pane->CodeOf(2)), "AE_NO_TARGET");
  // By this expectation, 0x31011 shows as "[3]" followed by the name, while 0x1234, which has no
  // name here, falls back to hexadecimal.
  EXPECT_EQ(TScriptPane::MarkText(TScriptPane::msResult, 0x31011), "[3] AE_NO_TARGET");
  EXPECT_EQ(TScriptPane::MarkText(TScriptPane::msResult, 0x1234), "0x1234");
  // The Tick above is what ran CREATECHANNEL, so the channel now exists in the engine.
  EXPECT_NE(Channel("/main_session/AG1/A"), nullptr);
  // The console's last line is the last one entered, even when it was refused.
  EXPECT_EQ(console_->LastLine(), "not an instruction");

  // "go": the command line becomes the script's last line and runs.
  console_->CommandLine()->setText("*:/main_session/AG1/A:SETVOL:77");
  // Block 6, the empty line left by the last Return, takes the command line's text, and its "OK"
  // goes into block 7.
  console_->Button("BtnGo")->click();
  EXPECT_TRUE(console_->CommandLine()->text().isEmpty());
  EXPECT_EQ(ScriptLines()[6], "*:/main_session/AG1/A:SETVOL:77");
  EXPECT_EQ(ScriptLines()[7], "OK");
  Tick();
  EXPECT_EQ(Channel("/main_session/AG1/A")->Volume, 77);
  // ² (or F3) appends the last line again; the key itself stays out.
  QTest::keyClick(pane, Qt::Key_twosuperior);
  EXPECT_EQ(pane->LastLine().toStdString(), "*:/main_session/AG1/A:SETVOL:77");
  // The lines typed are kept for the next run.
  console_.reset();
  TConsoleHistory history(dir_ / "history.txt");
  history.Load();
  EXPECT_EQ(history.Lines().back(), "*:/main_session/AG1/A:SETVOL:77");
  EXPECT_EQ(history.Lines().size(), 4u);
}

TEST_F(DebugWindows, WithoutASessionNothingIsSubmittedButTheLineIsRemembered) {
  // With the player's session off and no test session created, the console has no session to
  // submit to.
  console_->UsePlayerSession()->setChecked(false);
  ASSERT_EQ(console_->CurrentSession(), nullptr);
  SetScript({"*:/main_session/AG1:CREATECHANNEL:A"});
  // The line is still answered with a fresh empty line and remembered as the last line, but gets
  // no "OK"/"KO", and after the Tick no channel exists.
  console_->ExecuteLastLine();
  EXPECT_EQ(ScriptLines(), (std::vector<std::string>{"*:/main_session/AG1:CREATECHANNEL:A", ""}));
  EXPECT_EQ(console_->LastLine(), "*:/main_session/AG1:CREATECHANNEL:A");
  Tick();
  EXPECT_EQ(Channel("/main_session/AG1/A"), nullptr);
}

TEST_F(DebugWindows, ExecuteAllSkipsAnswersAndSendsANopAfterEveryTenthAcceptedLine) {
  // The expected counters of one "Execute All" run: lines submitted, lines accepted by the
  // session, answer or empty lines skipped, and NOPs inserted.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int submitted, accepted, skipped, nops;
  };
  std::vector<std::string> twentyFive(25, "*:__SYS__:NOP");
  // Trace for mixed: 12 NOP lines, 12 lines that cycle "OK", "KO", "" (4 of each, all skipped) and
  // "garbage" for i = 0, 4 and 8. That gives 15 submitted (12 + 3), 12 accepted, and 12 / 10 = 1
  // NOP.
  std::vector<std::string> mixed;
  for (int i = 0; i < 12; ++i) {
    mixed.push_back("*:__SYS__:NOP");
    mixed.push_back(i % 3 == 0 ? "OK" : i % 3 == 1 ? "KO" : "");
    if (i % 4 == 0) mixed.push_back("garbage");  // refused: not counted
  }
  // The boundaries: 25 accepted lines get NOPs after the 10th and the 20th, 9 lines get none, and
  // exactly 10 get one.
  const Case cases[] = {
      {"25 accepted lines", twentyFive, 25, 25, 0, 2},
      {"answers and empty lines skipped, refused lines not counted", mixed, 15, 12, 12, 1},
      {"nine", std::vector<std::string>(9, "*:__SYS__:NOP"), 9, 9, 0, 0},
      {"ten", std::vector<std::string>(10, "*:__SYS__:NOP"), 10, 10, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results_.clear();
    SetScript(c.lines);
    console_->ExecuteAll();
    // ExecuteAll may keep running after it returns, so the counters are read only once the run has
    // ended.
    ASSERT_TRUE(test::WaitFor([&] { return !console_->ExecuteAllRunning(); }));
    const auto& count = console_->LastExecuteAll();
    EXPECT_EQ(count.submitted, c.submitted);
    EXPECT_EQ(count.accepted, c.accepted);
    EXPECT_EQ(count.skipped, c.skipped);
    EXPECT_EQ(count.nops, c.nops);
    EXPECT_FALSE(count.stopped);
    Tick();
    // Every accepted line and every NOP ran: one result each; the script's
    // lines are marked, the "OK"/"KO" lines not.
    EXPECT_EQ(static_cast<int>(results_.size()), c.accepted + c.nops);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const auto mark = console_->Script()->MarkOf(static_cast<int>(i));
      if (c.lines[i] == "*:__SYS__:NOP")
        EXPECT_EQ(mark, TScriptPane::msResult) << i;
      else if (c.lines[i] == "garbage")
        EXPECT_EQ(mark, TScriptPane::msRefused) << i;
      else
        EXPECT_EQ(mark, TScriptPane::msNone) << i;
    }
  }
}

TEST_F(DebugWindows, LongScriptsRunInSlicesAndCanBeStopped) {
  // 100,000 lines load at once and "Execute All" hands them over slice by
  // slice: the window answers in between, and "Arrêter" ends the run.
  std::string text;
  // The trailing newline makes 100,000 lines load as 100,001 blocks.
  for (int i = 0; i < 100000; ++i) text += "*:__SYS__:NOP\n";
  test::WriteFile(dir_ / "long.scx", text);
  std::string error;
  ASSERT_TRUE(console_->LoadScript(dir_ / "long.scx", &error)) << error;
  EXPECT_EQ(console_->Script()->document()->blockCount(), 100001);
  // The window is shown so that isVisible() can report the progress bar; a widget whose window is
  // hidden never counts as visible.
  console_->show();
  console_->ExecuteAll();
  EXPECT_TRUE(console_->ExecuteAllRunning());
  // ExecuteAll hands over the first slice before it returns, so exactly one slice has been
  // submitted at this point.
  EXPECT_EQ(console_->LastExecuteAll().submitted, TfrmDebugConsole::kExecuteSlice);
  EXPECT_TRUE(console_->RunProgress()->isVisible());
  ASSERT_TRUE(test::WaitFor([&] { return console_->LastExecuteAll().submitted >= 3000; }));
  // The stop takes effect during the click: the run has ended and is flagged as stopped before any
  // more waiting.
  console_->Button("_btnStopRun")->click();
  EXPECT_FALSE(console_->ExecuteAllRunning());
  EXPECT_TRUE(console_->LastExecuteAll().stopped);
  EXPECT_LT(console_->LastExecuteAll().submitted, 100000);
  EXPECT_FALSE(console_->RunProgress()->isVisible());
}

TEST_F(DebugWindows, ScriptsLoadAndSaveWithoutLosingAnything) {
  // Whatever the pane holds before the failed loads; each refused file must leave it unchanged.
  const std::vector<std::string> before = ScriptLines();
  std::string error;
  // Not text, an instruction line too long, a folder: refused, nothing changes.
  test::WriteFile(dir_ / "binary.scx", std::string("\x7f"
                                                   "ELF\0\0\x01\x02",
                                                   8));
  // One line of 70,000 characters, which LoadScript refuses as too long.
  test::WriteFile(dir_ / "long-line.scx", "*:a:PLAY\n" + std::string(70000, 'x') + "\n");
  // Four refusals: binary content, an over-long line, a folder, and a path that does not exist.
  // Each one sets a non-empty error.
  for (const fs::path& bad :
       {dir_ / "binary.scx", dir_ / "long-line.scx", dir_.path(), dir_ / "missing.scx"}) {
    error.clear();
    EXPECT_FALSE(console_->LoadScript(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ScriptLines(), before);
  }
  // A script written elsewhere (CRLF, Latin-1) loads as its lines.
  test::WriteFile(dir_ / "dos.scx",
                  "*:/main_session/AG1:CREATECHANNEL:A\r\n[1]*:/x/PLS:ADD:\"/m\xe9lodie.wav\"\r\n");
  ASSERT_TRUE(console_->LoadScript(dir_ / "dos.scx", &error)) << error;
  EXPECT_EQ(ScriptLines(),
            (std::vector<std::string>{"*:/main_session/AG1:CREATECHANNEL:A",
                                      "[1]*:/x/PLS:ADD:\"/m\xc3\xa9lodie.wav\"", ""}));
  // Saved with ".scx" added to a name without extension, read back the same.
  ASSERT_TRUE(console_->SaveScript(dir_ / "copy", &error)) << error;
  EXPECT_EQ(test::ReadFile(dir_ / "copy.scx"),
            "*:/main_session/AG1:CREATECHANNEL:A\n[1]*:/x/PLS:ADD:\"/m\xc3\xa9lodie.wav\"\n");
  // A name that already has an extension is kept as it is.
  ASSERT_TRUE(console_->SaveScript(dir_ / "copy.txt", &error)) << error;
  EXPECT_TRUE(fs::exists(dir_ / "copy.txt"));
  // A save into a place that cannot be written says so; the file there stays.
  error.clear();
  // The target's parent is a regular file, so nothing can be created there; the error is reported
  // and copy.scx is still a file.
  EXPECT_FALSE(console_->SaveScript(dir_ / "copy.scx" / "x.scx", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_regular_file(dir_ / "copy.scx"));
}

TEST_F(DebugWindows, TestSessionIndicatorAndButtons) {
  // The indicator reports its colour through the "zovaColor" property: yellow for the player's
  // session, red for no session, green for a test session.
  const auto color = [&] { return console_->SessionIndicator()->property("zovaColor").toString(); };
  EXPECT_EQ(color(), "#ffff00");  // the player's session
  // Create is enabled only when the player's session is off and no test session exists; Free is
  // enabled only while a test session exists.
  EXPECT_FALSE(console_->CreateSessionButton()->isEnabled());
  EXPECT_FALSE(console_->FreeSessionButton()->isEnabled());
  console_->UsePlayerSession()->setChecked(false);
  EXPECT_EQ(color(), "#ff0000");
  EXPECT_TRUE(console_->CreateSessionButton()->isEnabled());
  EXPECT_FALSE(console_->FreeSessionButton()->isEnabled());
  console_->CreateSessionButton()->click();
  ASSERT_NE(console_->TestSession(), nullptr);
  EXPECT_EQ(console_->CurrentSession(), console_->TestSession());
  EXPECT_EQ(color(), "#00ff00");
  EXPECT_FALSE(console_->CreateSessionButton()->isEnabled());
  EXPECT_TRUE(console_->FreeSessionButton()->isEnabled());
  // The test session shows up in the engine's variable heap at "/TestSession" and is removed from
  // there when it is freed.
  EXPECT_NE(engine_.GetVarHeap().Find("/TestSession"), nullptr);
  // Its results come back to the console on its own callback.
  SetScript({"*:__SYS__:NOP"});
  console_->ExecuteLastLine();
  // TickSessions alone is enough: the test session reports to the console on its own callback, not
  // through the fixture's OnResult.
  engine_.TickSessions();
  EXPECT_EQ(TScriptPane::MarkText(console_->Script()->MarkOf(0), console_->Script()->CodeOf(0)),
            "AE_OK");
  console_->FreeSessionButton()->click();
  EXPECT_EQ(console_->TestSession(), nullptr);
  EXPECT_EQ(engine_.GetVarHeap().Find("/TestSession"), nullptr);
  // The indicator goes back to red rather than yellow, because the player's session is still
  // unchecked.
  EXPECT_EQ(color(), "#ff0000");
}

TEST_F(DebugWindows, LampsValueDisplayPadAndPlaylistButtons) {
  Run("*:/main_session/AG1:CREATECHANNEL:A");
  Run("*:/main_session/AG1:CREATECHNPLS:B");
  console_->EventPath()->setText("/main_session/AG1/B");
  // While watching is active, the watched path cannot be edited; unchecking the box makes it
  // editable again.
  console_->EventActive()->setChecked(true);
  EXPECT_TRUE(console_->EventWatchActive());
  EXPECT_FALSE(console_->EventPath()->isEnabled());

  // The playlist buttons act on B's playlist.
  const fs::path song = dir_ / "one.wav";
  fixtures::TTone tone;
  tone.seconds = 3;
  // A three-second tone, which later appears as a length of 30 tenths of a second.
  fixtures::MakeWav(song.string(), tone);
  console_->PlaylistAddArg()->setText(QString::fromStdString("\"" + song.string() + "\""));
  results_.clear();
  console_->Button("BtnPlsAdd")->click();
  console_->LoopBox()->click();
  console_->Button("BtnPLSFirst")->click();
  Tick();
  // The Add button sends PLS:ADD, and both the loop box and the First button send PLS:EXT, each to
  // B's playlist.
  EXPECT_EQ(results_, (std::vector<std::string>{"/main_session/AG1/B/PLS:ADD=0",
                                                "/main_session/AG1/B/PLS:EXT=0",
                                                "/main_session/AG1/B/PLS:EXT=0"}));
  // Clears the lamps lit by the playlist activity, so the checks below see only what SETVOL
  // lights.
  console_->LampsOff();

  // The lamps of B: volume and the result of an instruction with an id.
  Run("[1F]*:/main_session/AG1/B:SETVOL:50");
  const auto lit = [&](TfrmDebugConsole::TLamp lamp) {
    return console_->Lamp(lamp)->property("zovaLit").toBool();
  };
  EXPECT_TRUE(lit(TfrmDebugConsole::lpVol));
  EXPECT_FALSE(lit(TfrmDebugConsole::lpPlay));
  EXPECT_TRUE(lit(TfrmDebugConsole::lpResult));
  EXPECT_EQ(console_->Lamp(TfrmDebugConsole::lpResult)->text(), "001F:0000");
  console_->LampsOff();  // what the 2 s timer does
  EXPECT_FALSE(lit(TfrmDebugConsole::lpVol));
  // A double click on the Play lamp plays B; a click on Stop stops it.
  QTest::mouseDClick(console_->Lamp(TfrmDebugConsole::lpPlay), Qt::LeftButton);
  Tick();
  EXPECT_TRUE(lit(TfrmDebugConsole::lpPlay));
  QTest::mouseClick(console_->Lamp(TfrmDebugConsole::lpStop), Qt::LeftButton);
  Tick();
  EXPECT_TRUE(lit(TfrmDebugConsole::lpStop));
  console_->EventActive()->setChecked(false);
  EXPECT_FALSE(console_->EventWatchActive());
  EXPECT_TRUE(console_->EventPath()->isEnabled());

  // Each half is printed as four uppercase hex digits from its low 16 bits only: -1 becomes FFFF
  // and 0x10000 becomes 0000.
  struct Caption {
    int high, low;
    const char* text;
  } captions[] = {{0x1F, 0, "001F:0000"},
                  {0xFFFF, 0x1011, "FFFF:1011"},
                  {0, 0x20, "0000:0020"},
                  {-1, 0x10000, "FFFF:0000"}};
  for (const Caption& c : captions)
    EXPECT_EQ(TfrmDebugConsole::ResultLampCaption(c.high, c.low), c.text);

  // The value of a channel: tenths of seconds, volume, panning.
  console_->DumpPath()->setText("/main_session/AG1/B");
  // Volume 50 from the SETVOL above, pan still at 128, and a length of 3 s shown as 30 tenths.
  console_->RefreshValue();
  EXPECT_EQ(console_->VolLabel()->text(), "50");
  EXPECT_EQ(console_->PanLabel()->text(), "128");
  EXPECT_EQ(console_->LenLabel()->text(), "30");

  // The pad: X to A's volume, Y to B's panning, held to 0..127.
  console_->findChild<QRadioButton*>("RBYPan")->setChecked(true);
  // X = 300 is held to 127 and shown as "127 / 20". Once ticked, each pad value is doubled: A's
  // volume becomes 254 and B's pan becomes 40.
  console_->PadMoved(300, 20);
  EXPECT_EQ(console_->PadLabel()->text(), "127 / 20");
  Tick();
  EXPECT_EQ(Channel("/main_session/AG1/A")->Volume, 254);
  EXPECT_EQ(Channel("/main_session/AG1/B")->Pan, 40);
  EXPECT_EQ(TXYPad::Clamp(QPoint(-4, 400)), QPoint(0, 127));
  results_.clear();
  // "RAZ" empties B's playlist by sending PLS:CLEAR.
  console_->Button("BtnPlsRAZ")->click();
  Tick();
  EXPECT_EQ(results_, (std::vector<std::string>{"/main_session/AG1/B/PLS:CLEAR=0"}));
}

TEST_F(DebugWindows, CompletionPopsUpUnderTheLineAndKeysWalkIt) {
  Run("*:/main_session/AG1:CREATECHANNEL:A");
  // The console is shown so that the popup gets real geometry to compare with the line's position.
  console_->show();
  TCommandLineEdit* line = console_->CommandLine();
  line->setFocus();
  // After "*:" the popup lists every path in the heap, one per row, starting just under the
  // command line.
  QTest::keyClicks(line, "*:");
  ASSERT_TRUE(line->PopupVisible());
  std::vector<std::string> paths;
  for (int i = 0; i < line->Popup()->count(); ++i)
    paths.push_back(line->Popup()->item(i)->text().toStdString());
  EXPECT_EQ(paths, (std::vector<std::string>{"/main_session", "/main_session/AG1",
                                             "/main_session/AG1/A"}));
  EXPECT_GT(line->Popup()->geometry().top(), line->mapTo(console_.get(), QPoint(0, 0)).y());
  // Ctrl+Space takes the first proposal; Down and Tab then step through the list, each step
  // writing the current row into the line.
  QTest::keyClick(line, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(line->text(), "*:/main_session");
  QTest::keyClick(line, Qt::Key_Down);
  EXPECT_EQ(line->text(), "*:/main_session/AG1");
  QTest::keyClick(line, Qt::Key_Tab);
  EXPECT_EQ(line->text(), "*:/main_session/AG1/A");
  EXPECT_EQ(line->Popup()->currentRow(), 2);
  QTest::keyClicks(line, ":PL");
  // Once ":PL" has been typed after the channel, the proposals are commands, and Up lands on STOP
  // in this list.
  QTest::keyClick(line, Qt::Key_Up);
  EXPECT_EQ(line->text(), "*:/main_session/AG1/A:STOP");
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_FALSE(line->PopupVisible());
  QTest::keyClicks(line, ":");  // arguments: nothing to propose
  EXPECT_FALSE(line->PopupVisible());
  QTest::keyClick(line, Qt::Key_Return);
  // The submitted line is third from the end, followed by its answer and the new empty line.
  EXPECT_EQ(ScriptLines()[ScriptLines().size() - 3], "*:/main_session/AG1/A:STOP:");
}

// ----------------------------------------------------------- log viewer

TEST_F(DebugWindows, LogLinesCarryTheirTimeAndTheNotification) {
  // The timestamp is HH:mm:ss.zzz with leading zeros, then " : " and the text.
  EXPECT_EQ(TfrmLogViewer::LogLine(QTime(9, 5, 7, 42), "OnPlaySong"), "09:05:07.042 : OnPlaySong");
  // Actions 0 to 3 are named Add, Del, Clear and Refresh, and any other action prints an empty
  // name; an empty id list prints "nil".
  struct Case {
    int action;
    std::vector<int> ids;
    const char* text;
  } cases[] = {
      {1, {4, 7, 9}, "OnUpdateSongList(action = Del, ids = 4,7,9)"},
      {0, {}, "OnUpdateSongList(action = Add, ids = nil)"},
      {2, {0}, "OnUpdateSongList(action = Clear, ids = 0)"},
      {3, {}, "OnUpdateSongList(action = Refresh, ids = nil)"},
      {7, {1}, "OnUpdateSongList(action = , ids = 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(TfrmLogViewer::SongListText(c.action, c.ids), c.text);

  log_->OnPlaySong();
  log_->OnUpdateSongList(1, {4, 7, 9});
  log_->OnStdCon(session_, "/main_session/AG1/A:PLAY", 0x1011);
  log_->OnStdCon(nullptr, "x:ADD", 0);
  // The lines are checked only after FlushLog. The list may already hold lines from SetUp, so only
  // the last four are examined.
  log_->FlushLog();
  QListWidget* list = log_->LogList();
  ASSERT_GE(list->count(), 4);
  const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d : "));
  const int n = list->count();
  for (int i = n - 4; i < n; ++i) EXPECT_TRUE(stamp.match(list->item(i)->text()).hasMatch());
  EXPECT_TRUE(list->item(n - 4)->text().endsWith(" : OnPlaySong"));
  EXPECT_TRUE(list->item(n - 3)->text().endsWith(" : OnUpdateSongList(action = Del, ids = 4,7,9)"));
  // The sender is shown by its session name ("nil" without one), and the code is printed in
  // decimal: 0x1011 becomes 4113.
  EXPECT_TRUE(list->item(n - 2)->text().endsWith(
      " : OnStdCon(sender = /main_session, TxtMsg = /main_session/AG1/A:PLAY, CodeMsg = 4113)"));
  EXPECT_TRUE(
      list->item(n - 1)->text().endsWith(" : OnStdCon(sender = nil, TxtMsg = x:ADD, CodeMsg = 0)"));
  EXPECT_EQ(list->currentRow(), n - 1);  // the new last line selected
}

TEST_F(DebugWindows, ResultLinesAreColouredByTheirCodeAndSecretsMasked) {
  // Each result line is the code in eight hex digits in brackets, then the text. In these cases
  // codes 0 and 65536 come out lime and normal weight, while 1 and 0x3011011 come out red and
  // bold.
  struct Case {
    int32_t code;
    const char* line;
    QColor color;
    bool bold;
  } cases[] = {
      {65536, "[00010000]:/a:PLAY", QColor(0, 255, 0), false},
      {1, "[00000001]:/a:PLAY", QColor(255, 0, 0), true},
      {0, "[00000000]:/a:PLAY", QColor(0, 255, 0), false},
      {0x3011011, "[03011011]:/a:PLAY", QColor(255, 0, 0), true},
  };
  for (const Case& c : cases) {
    log_->StdCon()->clear();
    log_->OnStdCon(session_, "/a:PLAY", c.code);
    const QTextBlock block = log_->StdCon()->document()->lastBlock();
    EXPECT_EQ(block.text(), c.line);
    const QTextCharFormat format = block.begin().fragment().charFormat();
    EXPECT_EQ(format.foreground().color(), c.color) << c.line;
    EXPECT_EQ(format.fontWeight() == QFont::Bold, c.bold) << c.line;
  }
  // The passwordmd5 value and a URL's password must appear in neither pane; the URL keeps its user
  // and shows "***" in place of the password.
  log_->OnStdCon(session_, "/radio/handshake.php?username=bob&passwordmd5=abc123", 0);
  log_->OnStdCon(session_, "\"http://bob:hunter2@h/a.mp3\":ADD", 0);
  log_->FlushLog();
  const QString all = log_->StdCon()->toPlainText();
  EXPECT_FALSE(all.contains("abc123"));
  EXPECT_FALSE(all.contains("hunter2"));
  EXPECT_TRUE(all.contains("http://bob:***@h/a.mp3"));
  for (int i = 0; i < log_->LogList()->count(); ++i) {
    EXPECT_FALSE(log_->LogList()->item(i)->text().contains("hunter2"));
    EXPECT_FALSE(log_->LogList()->item(i)->text().contains("abc123"));
  }
}

TEST_F(DebugWindows, DumpAndQueriesOnThePlayersSession) {
  Run("*:/main_session/AG1:CREATECHANNEL:A");
  // The dump: title, rule, one line per variable; twice replaces the info
  // pane but appends twice to STDCON.
  log_->ToStdCon()->setChecked(true);
  log_->StdCon()->clear();
  log_->findChild<QPushButton*>("btnVarHeap")->click();
  log_->findChild<QPushButton*>("btnVarHeap")->click();
  const QStringList info = log_->Info()->toPlainText().split('\n');
  // The rule under the title has as many '=' as the title has characters (21); nested names are
  // indented, and A shows with four spaces.
  ASSERT_GE(info.size(), 5);
  EXPECT_EQ(info[0], QString::fromUtf8("Arbre des variables :"));
  EXPECT_EQ(info[1], "=====================");
  EXPECT_TRUE(info.contains("main_session"));
  EXPECT_TRUE(info.contains("    A"));
  EXPECT_EQ(log_->StdCon()->toPlainText().count("Arbre des variables :"), 2);
  EXPECT_TRUE(log_->VarHeapRadio()->isChecked());

  // A query per change of the path's text; its items one per line.
  log_->ToStdCon()->setChecked(false);
  // Each change of the edit text runs a query. "/main_session/?x" finds nothing and is then
  // replaced by "/main_session/?", which lists each child as name=type.
  log_->QueryPath()->setEditText("/main_session/?x");
  log_->QueryPath()->setEditText("/main_session/?");
  EXPECT_TRUE(log_->XPathRadio()->isChecked());
  EXPECT_EQ(log_->Info()->toPlainText(), "> /main_session/?:\n=====\nAG1=TAudioGroup");
  log_->QueryPath()->setEditText("/main_session/AG1/?");
  EXPECT_EQ(log_->Info()->toPlainText(), "> /main_session/AG1/?:\n=====\nA=TChannel");
  // Typing one character is itself a change of the text, so it runs a query; no match gives the
  // "Aucun résultat" line.
  QTest::keyClicks(log_->QueryPath()->lineEdit(), "x");  // "/main_session/AG1/?x"
  EXPECT_EQ(log_->Info()->toPlainText(),
            QString::fromUtf8("> /main_session/AG1/?x:\n!> Aucun résultat"));
  // Without the player's session only the pane is cleared.
  commands_.session = nullptr;
  log_->QueryPath()->setEditText("/main_session/?");
  EXPECT_TRUE(log_->Info()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace zova
