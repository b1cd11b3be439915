#pragma once

#include <QTimer>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AudioEngine.h"
#include "player/ConsoleHistory.h"
#include "skins/form/ProtoZovaForm.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zova {

class TCommandLineEdit;
class TPlayerCommands;
class TScriptPane;
class TXYPad;

// The debug console ("frmDebugConsole", caption "Console de Test"): sends
// instruction text to the player's session or to a test session of its
// own, shows on each line whether it was accepted and, once it ran, its
// result code with its name; watches the events of one channel on lamps,
// shows the value of another, drives volume and panning from a two-axis pad,
// offers playlist buttons for a playlist channel, runs whole scripts
// (".scx", loaded and saved), and completes the instruction being typed.
// The lines typed are kept across runs (TConsoleHistory).
class TfrmDebugConsole : public TfrmProtoZovaForm {
  Q_OBJECT

 public:
  // The event lamps, in the order of their letters.
  enum TLamp { lpPlay, lpPause, lpStop, lpEnd, lpVol, lpPan, lpResult, kLampCount };
  // Lines "Execute All" handles per turn of the event loop.
  static constexpr int kExecuteSlice = 500;
  // A line longer than this is no instruction: such a file is not loaded.
  static constexpr size_t kMaxScriptLine = 65536;
  static constexpr size_t kMaxScriptBytes = size_t(64) << 20;

  struct TExecuteAllCount {
    int submitted = 0;  // lines handed to the session
    int accepted = 0;
    int skipped = 0;  // empty, "OK" and "KO" lines
    int nops = 0;     // "I:__SYS__:NOP" sent after every tenth accepted line
    bool stopped = false;
  };

  explicit TfrmDebugConsole(TPlayerCommands& commands, QWidget* parent = nullptr,
                            std::filesystem::path historyFile = TConsoleHistory::DefaultFile());
  ~TfrmDebugConsole() override;

  // --- Instructions.
  // The session the console uses: the player's when "Sessoin Player" is
  // checked, else its test session (none: nothing is submitted).
  TAudioSession* CurrentSession() const;
  // Enter in the script pane: the last line is executed and answered with
  // "OK" (lime, bold) or "KO" (red, bold) on a line of its own.
  void ExecuteLastLine();
  // "go": the command line becomes the last line of the script and is
  // executed as on Enter; the command line empties.
  void Go();
  // "Execute All": every line but empty ones and "OK"/"KO", in slices (the
  // window stays responsive; StopExecuteAll ends it).
  void ExecuteAll();
  void StopExecuteAll();
  bool ExecuteAllRunning() const { return runBlock_ >= 0; }
  const TExecuteAllCount& LastExecuteAll() const { return runCount_; }
  // Appends the last line executed again (the ² key, or F3).
  void RepeatLastLine();
  const std::string& LastLine() const { return lastLine_; }

  // --- Scripts. False and a French message on failure (nothing changes).
  bool LoadScript(const std::filesystem::path& file, std::string* error);
  // Adds ".scx" when the name has no extension; written atomically.
  bool SaveScript(std::filesystem::path file, std::string* error);

  // --- Test session.
  void CreateTestSession();
  void FreeTestSession();
  TAudioSession* TestSession() const { return testSession_; }

  // --- Watches.
  void SetEventWatch(bool on);
  bool EventWatchActive() const { return subscribedPath_.size() > 0; }
  void LampsOff();
  // Every 100 ms while "Active" is checked: the value of EdDump1.
  void RefreshValue();
  // The pad at x, y (0..127): the two instructions it sends.
  void PadMoved(int x, int y);

  // The caption of the "Result" lamp for an event value: high and low as
  // four hexadecimal digits each, joined by ":".
  static QString ResultLampCaption(int high, int low);

  // --- Controls (tests and skins address them by these names too).
  TScriptPane* Script() const { return script_; }
  TCommandLineEdit* CommandLine() const { return commandLine_; }
  QCheckBox* UsePlayerSession() const { return cbUsePlayerSession_; }
  QLineEdit* SessionUser() const { return edSessUsr_; }
  QLineEdit* SessionName() const { return edSessName_; }
  QPushButton* CreateSessionButton() const { return btnCreateSession_; }
  QPushButton* FreeSessionButton() const { return btnFreeSession_; }
  QFrame* SessionIndicator() const { return shSess_; }
  QLineEdit* EventPath() const { return edEvt1_; }
  QCheckBox* EventActive() const { return cbEvent_; }
  QLabel* Lamp(TLamp lamp) const { return lamps_[lamp]; }
  QLineEdit* DumpPath() const { return edDump1_; }
  QCheckBox* DumpActive() const { return cbDump1_; }
  QLabel* PosLabel() const { return lbPos_; }
  QLabel* LenLabel() const { return lbLen_; }
  QLabel* VolLabel() const { return lbVol_; }
  QLabel* PanLabel() const { return lbPan_; }
  QProgressBar* LeftLevel() const { return qpbLeft_; }
  QProgressBar* RightLevel() const { return qpbRight_; }
  TXYPad* Pad() const { return pad_; }
  QLabel* PadLabel() const { return lbPosXY_; }
  QLineEdit* XTarget() const { return edXCtrl_; }
  QLineEdit* YTarget() const { return edYCtrl_; }
  QRadioButton* XVol() const { return rbXVol_; }
  QRadioButton* YVol() const { return rbYVol_; }
  QLineEdit* PlaylistPath() const { return edPLSName_; }
  QLineEdit* PlaylistAddArg() const { return edPLSAddArg_; }
  QPushButton* Button(const char* objectName) const;
  QCheckBox* LoopBox() const { return checkBox1_; }
  QProgressBar* RunProgress() const { return runProgress_; }
  const TConsoleHistory& History() const { return history_; }

  void OnStdCon(TAudioSession* sender, const std::string& text, int32_t code) override;
  void OnRetranslate() override;

 protected:
  void BeforeSystemButtons() override;
  void MenuButtonClick() override;
  void OnInitWithNoSkin() override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum TSubmit { sbNoSession, sbAccepted, sbRefused };

  void BuildControls();
  void ConnectControls();
  void ShowSessionState();
  // Submits one line; an accepted one waits for its result on `block`.
  TSubmit Submit(const std::string& line, int block);
  void ResultArrived(TAudioSession* session, const std::string& text, int32_t code);
  void OnTestResult(TAudioSession* session, const std::string& text, int32_t code);
  void OnEvent(const std::string& path, const std::string& letters, int high, int low);
  void ExecuteBlock(int block);
  void RunSlice();
  void FinishRun(bool stopped);
  void Remember(const std::string& line);
  void SendTo(const QLineEdit* target, const std::string& command);
  void SendPlaylist(const std::string& command);
  void LoadDialog();
  void SaveDialog();
  void SetLamp(TLamp lamp, bool lit);

  TPlayerCommands& commands_;
  TAudioEngine engine_;
  TAudioSession* testSession_ = nullptr;
  std::string subscribedPath_;
  std::string lastLine_;
  TConsoleHistory history_;
  // Lines waiting for their result, by session and "target:command".
  std::map<std::pair<const TAudioSession*, std::string>, std::deque<int>> waiting_;

  // "Execute All" under way: the next block (-1: none), the count.
  int runBlock_ = -1;
  TExecuteAllCount runCount_;
  TAudioSession* runSession_ = nullptr;

  QLabel* title_ = nullptr;
  QWidget* client_ = nullptr;
  TScriptPane* script_ = nullptr;
  TCommandLineEdit* commandLine_ = nullptr;
  QMenu* scriptMenu_ = nullptr;
  QCheckBox* cbUsePlayerSession_ = nullptr;
  QLineEdit* edSessUsr_ = nullptr;
  QLineEdit* edSessName_ = nullptr;
  QPushButton* btnCreateSession_ = nullptr;
  QPushButton* btnFreeSession_ = nullptr;
  QFrame* shSess_ = nullptr;
  QLineEdit* edEvt1_ = nullptr;
  QCheckBox* cbEvent_ = nullptr;
  QLabel* lamps_[kLampCount] = {};
  QLineEdit* edDump1_ = nullptr;
  QCheckBox* cbDump1_ = nullptr;
  QLabel* lbPos_ = nullptr;
  QLabel* lbLen_ = nullptr;
  QLabel* lbVol_ = nullptr;
  QLabel* lbPan_ = nullptr;
  QProgressBar* qpbLeft_ = nullptr;
  QProgressBar* qpbRight_ = nullptr;
  TXYPad* pad_ = nullptr;
  QLabel* lbPosXY_ = nullptr;
  QLineEdit* edXCtrl_ = nullptr;
  QLineEdit* edYCtrl_ = nullptr;
  QRadioButton* rbXVol_ = nullptr;
  QRadioButton* rbXPan_ = nullptr;
  QRadioButton* rbYVol_ = nullptr;
  QRadioButton* rbYPan_ = nullptr;
  QLineEdit* edPLSName_ = nullptr;
  QLineEdit* edPLSAddArg_ = nullptr;
  QCheckBox* checkBox1_ = nullptr;
  QProgressBar* runProgress_ = nullptr;
  QPushButton* btnStopRun_ = nullptr;
  QLabel* runLabel_ = nullptr;
  std::vector<QLabel*> captions_;  // texts retranslated
  QTimer lampTimer_;               // TmRazEvt
  QTimer dumpTimer_;               // TimerDump
  QTimer runTimer_;
};

}  // namespace zova
