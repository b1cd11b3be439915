/*
 * Debug console window that sends instruction text to an audio session, either the player's
 * session or a test session it opens itself, from a command line, a script pane or tool panels.
 * Every parsed line that is submitted is queued in waiting_ under its session and
 * "target:command". Results that come back through OnStdCon or OnTestResult are matched to those
 * queues oldest first, and each match marks its script line. Execute All walks the script in
 * slices of kExecuteSlice blocks on a zero-interval timer, and stops if the current session
 * changes under it. An event watch lights lamps by the letters in each event and a single-shot
 * timer turns them off. A 100 ms timer refreshes the value panel only while the window is shown
 * and its box is checked.
 */
#include "player/windows/FrmDebugConsole.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"
#include "engine/core/AudioInstruction.h"
#include "engine/core/AudioSession.h"
#include "engine/core/ResultCodes.h"
#include "engine/core/VarDump.h"
#include "engine/objects/AEVChannel.h"
#include "player/windows/CommandLineEdit.h"
#include "player/windows/DebugLook.h"
#include "player/windows/PlayerCommands.h"
#include "player/windows/ScriptPane.h"
#include "player/windows/XYPad.h"
#include "render/controls/ZoButton.h"
#include "skins/box/Anchors.h"
#include "skins/form/SystemButtons.h"

namespace zova {

namespace {

// Translates the French source text and converts the UTF-8 result to a QString; every visible
// caption in the window goes through it.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// The example the script pane starts with: a playlist channel B beside the
// player's channel, filled and looped.
const char* const kExampleScript[] = {
    "*:/main_session/AG1:CREATECHNPLS:B",
    "*:/main_session/AG1/B:MONITOR:FAST",
    "[1]*:/main_session/AG1/B/PLS:ADD:\"/usr/share/sounds/alsa/Front_Center.wav\"",
    "[2]*:/main_session/AG1/B/PLS:ADD:\"http://localhost:8000/radio.mp3\"",
    "+:/main_session/AG1/B/PLS:EXT:LOOP:ON",
    "[3]+:/main_session/AG1/B/PLS:EXT:SETFIRST",
};

// One event lamp: its object name, its caption, and the letter in an event's letter string that
// lights it.
struct TLampInfo {
  const char* name;
  const char* caption;
  char letter;
};
// Indexed by TLamp: BuildControls stores lamp i in lamps_[i], and OnEvent and LampsOff cast i back
// to TLamp, so the order must match the enum. The letters are compared case-sensitively, so 'S'
// lights Play and 's' lights Stop.
const TLampInfo kLamps[TfrmDebugConsole::kLampCount] = {
    {"lb1etPlay", "Play", 'S'},  {"lb1etPause", "Pause", 'P'}, {"lb1etStop", "Stop", 's'},
    {"lb1etEnd", "End", 'E'},    {"lb1etVol", "Vol", 'V'},     {"lb1etPan", "Pan", 'M'},
    {"lb1etRes", "Result", 't'},
};

// Style of a lamp that is not lit; SetLamp swaps between this sheet and the two that follow.
const char kLampResting[] =
    "QLabel { background: #8491aa; color: #000000; border: 1px solid #07090d;"
    " border-radius: 3px; padding: 1px 2px; }";
// Style of any lit lamp other than the result lamp.
const char kLampLit[] =
    "QLabel { background: #800000; color: #ff0000; border: 1px solid #07090d;"
    " border-radius: 3px; padding: 1px 2px; font-weight: bold; }";
// Style of the result lamp while it is lit.
const char kLampResult[] =
    "QLabel { background: #00ffff; color: #000080; border: 1px solid #07090d;"
    " border-radius: 3px; padding: 1px 2px; font-weight: bold; }";

// Keeps the French text in the "zovaText" property so that OnRetranslate can translate it again
// later, and adds the label to captions_.
QLabel* Caption(QWidget* parent, std::vector<QLabel*>& captions, const char* french) {
  auto* label = new QLabel(parent);
  label->setProperty("zovaCaption", true);
  label->setProperty("zovaText", QByteArray(french));
  label->setText(Text(french));
  captions.push_back(label);
  return label;
}

// Value labels start at "0" and use the console font; the minimum width keeps the grid steady as
// the numbers change.
QLabel* Value(QWidget* parent, const char* name) {
  auto* label = new QLabel(QStringLiteral("0"), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setProperty("zovaValue", true);
  label->setMinimumWidth(48);
  label->setFont(ConsoleFont());
  return label;
}

// The object name is what Button() looks the button up by in ConnectControls. With Qt::TabFocus
// the button takes focus from Tab only, never from a click.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setProperty("zovaText", QByteArray(caption));
  button->setText(Text(caption));
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QLineEdit* Edit(QWidget* parent, const char* name, const char* text) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setProperty("zovaText", QByteArray(caption));
  box->setText(Text(caption));
  box->setChecked(checked);
  return box;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
  auto* radio = new QRadioButton(parent);
  radio->setObjectName(QString::fromLatin1(name));
  radio->setProperty("zovaText", QByteArray(caption));
  radio->setText(Text(caption));
  return radio;
}

// The range of 0 to 32768 matches the clamp that RefreshValue applies to each half of a channel's
// level.
QProgressBar* LevelBar(QWidget* parent, const char* name) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(0, 32768);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFixedHeight(8);
  return bar;
}

QGroupBox* Group(QWidget* parent, const char* title) {
  auto* group = new QGroupBox(parent);
  group->setProperty("zovaText", QByteArray(title));
  group->setTitle(Text(title));
  return group;
}

// Converts the text and trims its blanks; the watch and dump paths are read through this before
// they reach the engine.
std::string Trimmed(const QString& text) {
  return std::string(TrimBlanks(text.toStdString()));
}

}  // namespace

// Order matters here. The history is loaded before BuildControls because the command line keeps a
// pointer to its lines. OnRetranslate runs after building because it walks the child widgets it
// created. The last two calls set the session indicator and give every lamp its resting style.
TfrmDebugConsole::TfrmDebugConsole(TPlayerCommands& commands, QWidget* parent,
                                   std::filesystem::path historyFile)
    : TfrmProtoZovaForm(parent), commands_(commands), history_(std::move(historyFile)) {
  setObjectName(QStringLiteral("frmDebugConsole"));
  resize(900, 640);
  history_.Load();
  BuildControls();
  ConnectControls();
  OnRetranslate();
  FollowWindowColor(this);
  ShowSessionState();
  LampsOff();
}

// The timers stop first so no slice or refresh can run during teardown. The watch is removed with
// the same member and object it was subscribed with, and FreeTestSession ends any run on the test
// session before closing it. A failed history save is only reported on stderr.
TfrmDebugConsole::~TfrmDebugConsole() {
  runTimer_.stop();
  dumpTimer_.stop();
  lampTimer_.stop();
  if (EventWatchActive())
    engine_.Unsubscribe(subscribedPath_, MakeEventProc<&TfrmDebugConsole::OnEvent>(this));
  FreeTestSession();
  std::string error;
  if (!history_.Save(&error)) std::fprintf(stderr, "zova: %s\n", error.c_str());
}

void TfrmDebugConsole::BuildControls() {
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("_lblTitle"));
  // Fixed place in the frame, beside the system buttons; mouse events pass through to the frame
  // beneath.
  title_->setGeometry(28, 3, 300, 20);
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  title_->setProperty("zovaCaption", true);
  QFont titleFont = title_->font();
  titleFont.setPixelSize(11);
  titleFont.setBold(true);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  title_->setFont(titleFont);

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("_pnlClient"));
  // Fills the window inside fixed margins, and the anchors keep it filling the window on resize.
  client_->setGeometry(8, 28, width() - 16, height() - 36);
  SetAnchors(client_, akLeft | akTop | akRight | akBottom);
  auto* columns = new QHBoxLayout(client_);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(10);

  // --- Left: the command line, the script pane and its buttons.
  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  auto* lineRow = new QHBoxLayout;
  commandLine_ = new TCommandLineEdit(client_);
  commandLine_->setPlaceholderText(Text("Instruction (Ctrl+Espace, ↑ ↓ et Tab : complétion)"));
  // Completion and ↑ ↓ browse history_'s lines in place, so history_ must outlive the command
  // line.
  commandLine_->SetHistory(&history_.Lines());
  // Called each time completion needs candidates, so the engine's paths are listed fresh on every
  // call.
  commandLine_->SetTargetSource([] {
    std::vector<std::string> paths;
    ListPaths(paths);
    return paths;
  });
  lineRow->addWidget(commandLine_, 1);
  lineRow->addWidget(MakeButton(client_, "BtnGo", "go"));
  left->addLayout(lineRow);
  left->addWidget(Caption(client_, captions_, "STDIN"));
  script_ = new TScriptPane(client_);
  // The example fills the pane with one line per block, which matches the block numbers that
  // Submit and RunSlice use.
  QStringList example;
  for (const char* line : kExampleScript) example << QString::fromUtf8(line);
  script_->setPlainText(example.join(QLatin1Char('\n')));
  script_->moveCursor(QTextCursor::End);
  // The menu is built on each request in ConnectControls so that its Execute All entry can be
  // disabled while a run is going.
  script_->setContextMenuPolicy(Qt::CustomContextMenu);
  left->addWidget(script_, 1);
  auto* scriptRow = new QHBoxLayout;
  scriptRow->addWidget(MakeButton(client_, "BtnLoad", "Ouvrir"));
  scriptRow->addWidget(MakeButton(client_, "BtnSave", "Sauver"));
  scriptRow->addWidget(MakeButton(client_, "BtnExecuteAll", "Execute All"));
  scriptRow->addStretch(1);
  runLabel_ = new QLabel(client_);
  runLabel_->setObjectName(QStringLiteral("_lblRun"));
  runLabel_->setProperty("zovaValue", true);
  scriptRow->addWidget(runLabel_);
  runProgress_ = new QProgressBar(client_);
  runProgress_->setObjectName(QStringLiteral("_pgbRun"));
  runProgress_->setTextVisible(false);
  runProgress_->setFixedSize(140, 10);
  scriptRow->addWidget(runProgress_);
  btnStopRun_ = MakeButton(client_, "_btnStopRun", "Arrêter");
  scriptRow->addWidget(btnStopRun_);
  // These stay hidden until ExecuteAll starts a script longer than one slice.
  runLabel_->hide();
  runProgress_->hide();
  btnStopRun_->hide();
  left->addLayout(scriptRow);
  columns->addLayout(left, 1);

  // --- Right: session, watches, pad, playlist, engine calls.
  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  QWidget* column = client_;

  QGroupBox* session = Group(column, "Session");
  auto* sessionGrid = new QGridLayout(session);
  sessionGrid->setContentsMargins(8, 8, 8, 6);
  sessionGrid->setSpacing(5);
  // Checked by default, so instructions go to the player's session until the box is cleared.
  cbUsePlayerSession_ = Check(session, "cbUsePlayerSession", "Sessoin Player", true);
  shSess_ = new QFrame(session);
  shSess_->setObjectName(QStringLiteral("ShSess"));
  shSess_->setFixedSize(14, 14);
  edSessUsr_ = Edit(session, "EdSessUsr", "Username");
  edSessName_ = Edit(session, "EdSessName", "TestSession");
  btnCreateSession_ = MakeButton(session, "BtnCreateSession", "Create Session");
  btnFreeSession_ = MakeButton(session, "BtnFreeSession", "Free Session");
  sessionGrid->addWidget(cbUsePlayerSession_, 0, 0);
  sessionGrid->addWidget(shSess_, 0, 1, Qt::AlignRight);
  sessionGrid->addWidget(edSessUsr_, 1, 0);
  sessionGrid->addWidget(edSessName_, 1, 1);
  sessionGrid->addWidget(btnCreateSession_, 2, 0);
  sessionGrid->addWidget(btnFreeSession_, 2, 1);
  right->addWidget(session);

  QGroupBox* events = Group(column, "Evénements");
  auto* eventsGrid = new QGridLayout(events);
  eventsGrid->setContentsMargins(8, 8, 8, 6);
  eventsGrid->setHorizontalSpacing(4);
  eventsGrid->setVerticalSpacing(5);
  edEvt1_ = Edit(events, "EdEvt1", "/main_session/AG1/B");
  cbEvent_ = Check(events, "cbEvent", "Active", false);
  // The path edit spans every column but the last, which holds the check box; the lamps below take
  // one column each.
  eventsGrid->addWidget(edEvt1_, 0, 0, 1, kLampCount - 1);
  eventsGrid->addWidget(cbEvent_, 0, kLampCount - 1);
  for (int i = 0; i < kLampCount; ++i) {
    auto* lamp = new QLabel(QString::fromLatin1(kLamps[i].caption), events);
    lamp->setObjectName(QString::fromLatin1(kLamps[i].name));
    lamp->setAlignment(Qt::AlignCenter);
    // The result lamp is wider because it shows a "XXXX:XXXX" hex caption.
    lamp->setMinimumWidth(i == lpResult ? 78 : 34);
    lamp->setFixedHeight(18);
    lamps_[i] = lamp;
    eventsGrid->addWidget(lamp, 1, i);
  }
  lamps_[lpPlay]->setToolTip(Text("Double clic : PLAY"));
  lamps_[lpPause]->setToolTip(Text("Clic : PAUSE"));
  lamps_[lpStop]->setToolTip(Text("Clic : STOP"));
  // Only these three lamps react to the mouse; eventFilter turns their clicks into commands.
  for (TLamp lamp : {lpPlay, lpPause, lpStop}) {
    lamps_[lamp]->setCursor(Qt::PointingHandCursor);
    lamps_[lamp]->installEventFilter(this);
  }
  right->addWidget(events);

  QGroupBox* value = Group(column, "Valeur");
  auto* valueGrid = new QGridLayout(value);
  valueGrid->setContentsMargins(8, 8, 8, 6);
  valueGrid->setHorizontalSpacing(6);
  valueGrid->setVerticalSpacing(4);
  edDump1_ = Edit(value, "EdDump1", "/main_session/AG1/B");
  cbDump1_ = Check(value, "cbDump1", "Active", true);
  valueGrid->addWidget(edDump1_, 0, 0, 1, 3);
  valueGrid->addWidget(cbDump1_, 0, 3);
  lbPos_ = Value(value, "lbPos");
  lbLen_ = Value(value, "lbLen");
  lbVol_ = Value(value, "lbVol");
  lbPan_ = Value(value, "lbPan");
  valueGrid->addWidget(Caption(value, captions_, "Pos (ds) :"), 1, 0);
  valueGrid->addWidget(lbPos_, 1, 1);
  valueGrid->addWidget(Caption(value, captions_, "Len (ds) :"), 1, 2);
  valueGrid->addWidget(lbLen_, 1, 3);
  valueGrid->addWidget(Caption(value, captions_, "Vol"), 2, 0);
  valueGrid->addWidget(lbVol_, 2, 1);
  valueGrid->addWidget(Caption(value, captions_, "Pan"), 2, 2);
  valueGrid->addWidget(lbPan_, 2, 3);
  qpbLeft_ = LevelBar(value, "QPBLeft");
  qpbRight_ = LevelBar(value, "QPBRight");
  valueGrid->addWidget(qpbLeft_, 3, 0, 1, 4);
  valueGrid->addWidget(qpbRight_, 4, 0, 1, 4);
  right->addWidget(value);

  QGroupBox* padBox = Group(column, "Pad");
  auto* padRow = new QHBoxLayout(padBox);
  padRow->setContentsMargins(8, 8, 8, 6);
  padRow->setSpacing(8);
  pad_ = new TXYPad(padBox);
  padRow->addWidget(pad_, 0, Qt::AlignTop);
  auto* axes = new QGridLayout;
  axes->setHorizontalSpacing(4);
  axes->setVerticalSpacing(3);
  lbPosXY_ = new QLabel(padBox);
  lbPosXY_->setObjectName(QStringLiteral("lbPosXY"));
  lbPosXY_->setProperty("zovaValue", true);
  lbPosXY_->setFont(ConsoleFont());
  edXCtrl_ = Edit(padBox, "EdXCtrl", "/main_session/AG1/A");
  edYCtrl_ = Edit(padBox, "EdYCtrl", "/main_session/AG1/B");
  rbXVol_ = Radio(padBox, "RBXVol", "Vol");
  rbXPan_ = Radio(padBox, "RBXPan", "Pan");
  rbYVol_ = Radio(padBox, "RBYVol", "Vol");
  rbYPan_ = Radio(padBox, "RBYPan", "Pan");
  // Radio buttons that share a parent are exclusive all together, so the X pair and the Y pair
  // each get their own group. This lets one Vol or Pan be chosen per axis.
  auto* xGroup = new QButtonGroup(this);
  xGroup->addButton(rbXVol_);
  xGroup->addButton(rbXPan_);
  auto* yGroup = new QButtonGroup(this);
  yGroup->addButton(rbYVol_);
  yGroup->addButton(rbYPan_);
  rbXVol_->setChecked(true);
  rbYVol_->setChecked(true);
  axes->addWidget(lbPosXY_, 0, 0, 1, 3);
  axes->addWidget(Caption(padBox, captions_, "X"), 1, 0);
  axes->addWidget(edXCtrl_, 1, 1, 1, 2);
  axes->addWidget(rbXVol_, 2, 1);
  axes->addWidget(rbXPan_, 2, 2);
  axes->addWidget(Caption(padBox, captions_, "Y"), 3, 0);
  axes->addWidget(edYCtrl_, 3, 1, 1, 2);
  axes->addWidget(rbYVol_, 4, 1);
  axes->addWidget(rbYPan_, 4, 2);
  axes->setRowStretch(5, 1);
  padRow->addLayout(axes, 1);
  right->addWidget(padBox);

  QGroupBox* playlist = Group(column, "Playlist");
  auto* playlistGrid = new QGridLayout(playlist);
  playlistGrid->setContentsMargins(8, 8, 8, 6);
  playlistGrid->setHorizontalSpacing(4);
  playlistGrid->setVerticalSpacing(5);
  edPLSName_ = Edit(playlist, "EdPLSName", "/main_session/AG1/B/PLS");
  edPLSAddArg_ = Edit(playlist, "EdPLSAddArg", "\"/usr/share/sounds/alsa/Front_Center.wav\"");
  playlistGrid->addWidget(edPLSName_, 0, 0, 1, 6);
  playlistGrid->addWidget(edPLSAddArg_, 1, 0, 1, 5);
  playlistGrid->addWidget(MakeButton(playlist, "BtnPlsAdd", "Add"), 1, 5);
  // Parallel arrays with captions: button i takes names[i] and captions[i] and sits in column i of
  // row 2.
  const char* const names[] = {"BtnPLSFirst", "BtnPLSPrev", "BtnPlsNext", "BtnPlsLast",
                               "BtnPlsRAZ"};
  const char* const captions[] = {"|<", "<", ">", ">|", "RAZ"};
  for (int i = 0; i < 5; ++i)
    playlistGrid->addWidget(MakeButton(playlist, names[i], captions[i]), 2, i);
  checkBox1_ = Check(playlist, "CheckBox1", "Loop", false);
  playlistGrid->addWidget(checkBox1_, 2, 5);
  right->addWidget(playlist);

  auto* engineRow = new QHBoxLayout;
  engineRow->setSpacing(4);
  engineRow->addWidget(MakeButton(column, "BtnEvt", "UpdEvt"));
  engineRow->addWidget(MakeButton(column, "BtnStd", "UpdStd"));
  engineRow->addWidget(MakeButton(column, "BtnFast", "UpdFast"));
  engineRow->addWidget(MakeButton(column, "BtnSess", "UpdSess."));
  right->addLayout(engineRow);
  right->addStretch(1);

  auto* rightWidget = new QWidget(client_);
  rightWidget->setObjectName(QStringLiteral("_pnlTools"));
  rightWidget->setLayout(right);
  right->setContentsMargins(0, 0, 0, 0);
  // The tools column keeps a fixed width, and the left column, with stretch 1, takes the rest.
  rightWidget->setFixedWidth(330);
  columns->addWidget(rightWidget);

  // Popped up by the system menu button in MenuButtonClick.
  scriptMenu_ = new QMenu(this);
  QAction* all = scriptMenu_->addAction(Text("Execute All"), this, [this] { ExecuteAll(); });
  all->setObjectName(QStringLiteral("PMStdIn2"));

  // Lamps go off 2 s after the last event. Values refresh every 100 ms. A zero interval runs one
  // script slice each time the event loop is free.
  lampTimer_.setInterval(2000);
  lampTimer_.setSingleShot(true);
  dumpTimer_.setInterval(100);
  runTimer_.setInterval(0);
}

// Finds a descendant button by object name, and returns nullptr when no button has that name.
QPushButton* TfrmDebugConsole::Button(const char* objectName) const {
  return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void TfrmDebugConsole::ConnectControls() {
  connect(Button("BtnGo"), &QPushButton::clicked, this, [this] { Go(); });
  connect(commandLine_, &TCommandLineEdit::ExecuteRequested, this, [this] { Go(); });
  connect(script_, &TScriptPane::ExecuteLastLine, this, [this] { ExecuteLastLine(); });
  connect(script_, &TScriptPane::ExecuteBlock, this, [this](int block) { ExecuteBlock(block); });
  connect(script_, &TScriptPane::RepeatLastLine, this, [this] { RepeatLastLine(); });
  // The standard edit menu plus Execute All is built per request. WA_DeleteOnClose frees it after
  // it closes.
  connect(script_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = script_->createStandardContextMenu();
    menu->addSeparator();
    QAction* all = menu->addAction(Text("Execute All"), this, [this] { ExecuteAll(); });
    all->setObjectName(QStringLiteral("PMStdIn2"));
    all->setEnabled(!ExecuteAllRunning());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(script_->viewport()->mapToGlobal(at));
  });
  connect(Button("BtnExecuteAll"), &QPushButton::clicked, this, [this] { ExecuteAll(); });
  connect(btnStopRun_, &QPushButton::clicked, this, [this] { StopExecuteAll(); });
  connect(Button("BtnLoad"), &QPushButton::clicked, this, [this] { LoadDialog(); });
  connect(Button("BtnSave"), &QPushButton::clicked, this, [this] { SaveDialog(); });

  connect(cbUsePlayerSession_, &QCheckBox::toggled, this, [this] { ShowSessionState(); });
  connect(btnCreateSession_, &QPushButton::clicked, this, [this] { CreateTestSession(); });
  connect(btnFreeSession_, &QPushButton::clicked, this, [this] { FreeTestSession(); });

  connect(cbEvent_, &QCheckBox::toggled, this, [this](bool on) { SetEventWatch(on); });
  connect(&lampTimer_, &QTimer::timeout, this, [this] { LampsOff(); });
  connect(&dumpTimer_, &QTimer::timeout, this, [this] { RefreshValue(); });
  // The timer only starts while the window is visible, which keeps it in step with showEvent and
  // hideEvent.
  connect(cbDump1_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && isVisible())
      dumpTimer_.start();
    else
      dumpTimer_.stop();
  });
  connect(&runTimer_, &QTimer::timeout, this, [this] { RunSlice(); });

  connect(pad_, &TXYPad::Moved, this, [this](int x, int y) { PadMoved(x, y); });
  // A released pad shows "Inactif"; OnRetranslate keeps that text translated while the pad stays
  // inactive.
  connect(pad_, &TXYPad::Released, this, [this] { lbPosXY_->setText(Text("Inactif")); });

  // The argument edit's text is appended as it stands, quotes included, after "ADD:".
  connect(Button("BtnPlsAdd"), &QPushButton::clicked, this,
          [this] { SendPlaylist("ADD:" + edPLSAddArg_->text().toStdString()); });
  connect(Button("BtnPLSFirst"), &QPushButton::clicked, this,
          [this] { SendPlaylist("EXT:SETFIRST"); });
  connect(Button("BtnPLSPrev"), &QPushButton::clicked, this, [this] { SendPlaylist("PREV"); });
  connect(Button("BtnPlsNext"), &QPushButton::clicked, this, [this] { SendPlaylist("NEXT"); });
  connect(Button("BtnPlsLast"), &QPushButton::clicked, this,
          [this] { SendPlaylist("EXT:SETLAST"); });
  connect(Button("BtnPlsRAZ"), &QPushButton::clicked, this, [this] { SendPlaylist("CLEAR"); });
  // Connected to clicked rather than toggled, so only a user click sends LOOP ON or OFF.
  connect(checkBox1_, &QCheckBox::clicked, this,
          [this](bool on) { SendPlaylist(on ? "EXT:LOOP:ON" : "EXT:LOOP:OFF"); });

  // Each button makes the engine run one pass of that kind by hand.
  connect(Button("BtnEvt"), &QPushButton::clicked, this, [this] { engine_.DispatchEvents(); });
  connect(Button("BtnStd"), &QPushButton::clicked, this, [this] { engine_.TickStd(); });
  connect(Button("BtnFast"), &QPushButton::clicked, this, [this] { engine_.TickFast(); });
  connect(Button("BtnSess"), &QPushButton::clicked, this, [this] { engine_.TickSessions(); });
}

void TfrmDebugConsole::BeforeSystemButtons() {
  TfrmProtoZovaForm::BeforeSystemButtons();
  // The console shows the menu, close and maximize buttons.
  SetSystemButtons(SystemButtonBit(sbMenu) | SystemButtonBit(sbClose) |
                   SystemButtonBit(sbMaximize));
}

// Opens the script menu just below the menu button; nothing happens when there is no such button.
void TfrmDebugConsole::MenuButtonClick() {
  if (TZoButton* button = SystemButton(sbMenu))
    scriptMenu_->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TfrmDebugConsole::OnInitWithNoSkin() {
  TfrmProtoZovaForm::OnInitWithNoSkin();
  FollowWindowColor(this);
}

void TfrmDebugConsole::changeEvent(QEvent* event) {
  TfrmProtoZovaForm::changeEvent(event);
  // client_ is still null before BuildControls, so palette changes that arrive during construction
  // are skipped.
  if (event->type() == QEvent::PaletteChange && client_ != nullptr) FollowWindowColor(this);
}

void TfrmDebugConsole::showEvent(QShowEvent* event) {
  TfrmProtoZovaForm::showEvent(event);
  // Resumes the value refresh only if its box is checked.
  if (cbDump1_->isChecked()) dumpTimer_.start();
}

void TfrmDebugConsole::hideEvent(QHideEvent* event) {
  TfrmProtoZovaForm::hideEvent(event);
  // No refresh runs while the window is hidden.
  dumpTimer_.stop();
}

// Returning true consumes the event, so a lamp click sends its command and goes no further.
bool TfrmDebugConsole::eventFilter(QObject* watched, QEvent* event) {
  // The lamps that send: double click on Play, click on Pause or Stop.
  if (watched == lamps_[lpPlay] && event->type() == QEvent::MouseButtonDblClick) {
    SendTo(edEvt1_, "PLAY");
    return true;
  }
  // Pause and Stop act on release rather than press, and only when the release lands on their own
  // lamp.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == lamps_[lpPause]) {
      SendTo(edEvt1_, "PAUSE");
      return true;
    }
    if (watched == lamps_[lpStop]) {
      SendTo(edEvt1_, "STOP");
      return true;
    }
  }
  return TfrmProtoZovaForm::eventFilter(watched, event);
}

// Every descendant widget that carries "zovaText" gets its French source translated again. Labels
// are checked first, then buttons, which also covers the check boxes and radio buttons, then group
// boxes, whose titles are set. Widgets without the property keep their text.
void TfrmDebugConsole::OnRetranslate() {
  TfrmProtoZovaForm::OnRetranslate();
  setWindowTitle(Text("Console de Test"));
  // The title band shows the translated window title in upper case.
  title_->setText(windowTitle().toUpper());
  for (QWidget* widget : findChildren<QWidget*>()) {
    const QByteArray french = widget->property("zovaText").toByteArray();
    if (french.isEmpty()) continue;
    const QString text = Text(french.constData());
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
      group->setTitle(text);
  }
  // Only the inactive text is replaced; a pad in use keeps its coordinates.
  if (!pad_->Active()) lbPosXY_->setText(Text("Inactif"));
}

// ------------------------------------------------------------ sessions

TAudioSession* TfrmDebugConsole::CurrentSession() const {
  // Null when the box is cleared and no test session is open, and every sender treats that as
  // nothing to send to.
  return cbUsePlayerSession_->isChecked() ? commands_.PlayerSession() : testSession_;
}

// Three states: player session used, test session open, or no session. Each sets the indicator's
// colour and enables at most one of the create and free buttons.
void TfrmDebugConsole::ShowSessionState() {
  QString color;
  if (cbUsePlayerSession_->isChecked()) {
    color = QStringLiteral("#ffff00");
    btnCreateSession_->setEnabled(false);
    btnFreeSession_->setEnabled(false);
  } else if (testSession_ != nullptr) {
    color = QStringLiteral("#00ff00");
    btnCreateSession_->setEnabled(false);
    btnFreeSession_->setEnabled(true);
  } else {
    color = QStringLiteral("#ff0000");
    btnCreateSession_->setEnabled(true);
    btnFreeSession_->setEnabled(false);
  }
  shSess_->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid #07090d;"
                                        " border-radius: 7px; }")
                             .arg(color));
  // The colour is also kept as a property, so other code can read the indicator's state.
  shSess_->setProperty("zovaColor", color);
}

// Freeing first keeps at most one test session open. If OpenSession returns null, no callback is
// set and the state shows that no session is open.
void TfrmDebugConsole::CreateTestSession() {
  FreeTestSession();
  testSession_ =
      engine_.OpenSession(edSessName_->text().toStdString(), edSessUsr_->text().toStdString());
  if (testSession_ != nullptr)
    testSession_->SetOnResult(MakeResultProc<&TfrmDebugConsole::OnTestResult>(this));
  ShowSessionState();
}

// Any run on this session is finished first, because runSession_ points at it. Its waiting entries
// are then dropped and its callback cleared before it closes, so no late result reaches a dead
// key.
void TfrmDebugConsole::FreeTestSession() {
  if (testSession_ == nullptr) return;
  if (runSession_ == testSession_) FinishRun(true);
  TAudioSession* session = testSession_;
  testSession_ = nullptr;
  for (auto it = waiting_.begin(); it != waiting_.end();)
    it = it->first.first == session ? waiting_.erase(it) : std::next(it);
  session->SetOnResult({});
  engine_.CloseSession(session);
  ShowSessionState();
}

// ------------------------------------------------------- instructions

TfrmDebugConsole::TSubmit TfrmDebugConsole::Submit(const std::string& line, int block) {
  // Returns before marking anything when no session is open; ExecuteLastLine then clears the
  // line's mark.
  TAudioSession* session = CurrentSession();
  if (session == nullptr) return sbNoSession;
  // What the session's callback will name this instruction by.
  TAudioInstruction parsed(session);
  const bool parses = parsed.Parse(line);
  if (parses) waiting_[{session, parsed.target() + ":" + parsed.command()}].push_back(block);
  // Marked as waiting before submitting: an immediate ("I") instruction
  // answers during the submission.
  script_->MarkLine(block, TScriptPane::msWaiting);
  // If the session refuses the line, the block queued just above is taken back, but only while it
  // is still the last entry under that key.
  if (session->Submit(line)) return sbAccepted;
  if (parses) {
    auto& queue = waiting_[{session, parsed.target() + ":" + parsed.command()}];
    if (!queue.empty() && queue.back() == block) queue.pop_back();
  }
  script_->MarkLine(block, TScriptPane::msRefused);
  return sbRefused;
}

void TfrmDebugConsole::ResultArrived(TAudioSession* session, const std::string& text,
                                     int32_t code) {
  // Results under each key are matched oldest first. If blocks 3 and 7 were both queued under the
  // same key, the first result marks block 3 and the second marks block 7. A result with nothing
  // waiting is ignored, and an emptied queue is erased so the map does not grow.
  const auto found = waiting_.find({session, text});
  if (found == waiting_.end() || found->second.empty()) return;
  const int block = found->second.front();
  found->second.pop_front();
  if (found->second.empty()) waiting_.erase(found);
  script_->MarkLine(block, TScriptPane::msResult, code);
}

// Results of the player's session pass through the base form first and are then matched to the
// script.
void TfrmDebugConsole::OnStdCon(TAudioSession* sender, const std::string& text, int32_t code) {
  TfrmProtoZovaForm::OnStdCon(sender, text, code);
  ResultArrived(sender, text, code);
}

// Callback set on the test session in CreateTestSession.
void TfrmDebugConsole::OnTestResult(TAudioSession* session, const std::string& text, int32_t code) {
  ResultArrived(session, text, code);
}

// Kept for RepeatLastLine and added to the saved history.
void TfrmDebugConsole::Remember(const std::string& line) {
  lastLine_ = line;
  history_.Add(line);
}

void TfrmDebugConsole::ExecuteLastLine() {
  const std::string line = script_->LastLine().toStdString();
  // The last line of the pane is always its last block.
  const int block = script_->document()->blockCount() - 1;
  // An empty last line only makes sure the pane ends with a line break.
  if (TrimBlanks(line).empty()) {
    script_->EndWithLineBreak();
    return;
  }
  Remember(line);
  // The OK or KO answer goes on a line of its own after the instruction; ExecuteBlock and RunSlice
  // skip such lines.
  switch (Submit(line, block)) {
    case sbAccepted:
      script_->AppendLine(QStringLiteral("OK"), TScriptPane::AcceptedFormat());
      break;
    case sbRefused:
      script_->AppendLine(QStringLiteral("KO"), TScriptPane::RefusedFormat());
      break;
    case sbNoSession:
      script_->MarkLine(block, TScriptPane::msNone);
      break;
  }
  script_->EndWithLineBreak();
}

// Runs one chosen line with no OK or KO appended; its answer shows only through the line's mark.
void TfrmDebugConsole::ExecuteBlock(int block) {
  const QTextBlock line = script_->document()->findBlockByNumber(block);
  const std::string text = line.text().toStdString();
  // Blank lines and answer lines are never sent.
  if (TrimBlanks(text).empty() || text == "OK" || text == "KO") return;
  Remember(text);
  Submit(text, block);
}

// Whatever the command line holds ends up as the pane's last line, so that ExecuteLastLine picks
// it up.
void TfrmDebugConsole::Go() {
  const std::string line = commandLine_->text().toStdString();
  if (TrimBlanks(line).empty()) return;
  // The line goes at the end of the script (on a line of its own).
  if (!script_->LastLine().isEmpty())
    script_->AppendLine(QString::fromStdString(line), TScriptPane::TypingFormat());
  else {
    // An empty last line is filled in place, so no blank line is left between the script and the
    // new instruction.
    QTextCursor cursor(script_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(line), TScriptPane::TypingFormat());
  }
  ExecuteLastLine();
  commandLine_->clear();
}

// Types the last instruction again at the end of the pane without running it, and leaves the
// cursor after it.
void TfrmDebugConsole::RepeatLastLine() {
  if (lastLine_.empty()) return;
  QTextCursor cursor(script_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromStdString(lastLine_), TScriptPane::TypingFormat());
  script_->setTextCursor(cursor);
}

// Only one run at a time. The counts are reset before the session is checked. runSession_ is kept
// so that RunSlice can see the current session change.
void TfrmDebugConsole::ExecuteAll() {
  if (ExecuteAllRunning()) return;
  runCount_ = {};
  runSession_ = CurrentSession();
  if (runSession_ == nullptr) return;
  runBlock_ = 0;
  // The total is read once for the progress range; RunSlice reads it again for each report.
  const int total = script_->document()->blockCount();
  runProgress_->setRange(0, total);
  runProgress_->setValue(0);
  runLabel_->setText(QString());
  // Long scripts show their progress and can be stopped.
  if (total > kExecuteSlice) {
    runLabel_->show();
    runProgress_->show();
    btnStopRun_->show();
  }
  Button("BtnExecuteAll")->setEnabled(false);
  // The first slice runs at once, so a script of at most kExecuteSlice blocks finishes here and
  // the timer never starts.
  RunSlice();
  if (ExecuteAllRunning()) runTimer_.start();
}

// Each call handles up to kExecuteSlice blocks. Skipped blank and answer lines count toward the
// slice, and runBlock_ moves past them too.
void TfrmDebugConsole::RunSlice() {
  if (!ExecuteAllRunning()) return;
  // The session changes when the player-session box is toggled or the test session is freed; the
  // run then ends as stopped.
  if (CurrentSession() != runSession_) {  // the session went away
    FinishRun(true);
    return;
  }
  QTextBlock line = script_->document()->findBlockByNumber(runBlock_);
  for (int n = 0; n < kExecuteSlice && line.isValid(); ++n, line = line.next(), ++runBlock_) {
    const std::string text = line.text().toStdString();
    if (TrimBlanks(text).empty() || text == "OK" || text == "KO") {
      ++runCount_.skipped;
      continue;
    }
    ++runCount_.submitted;
    if (Submit(text, runBlock_) != sbAccepted) continue;
    ++runCount_.accepted;
    // After every tenth accepted line, at 10, 20 and so on, a NOP is submitted straight to the
    // session. It bypasses Submit, so it is never queued in waiting_ and marks no line.
    if (runCount_.accepted % 10 == 0) {
      // The session runs its immediate queue at once.
      runSession_->Submit("I:__SYS__:NOP");
      ++runCount_.nops;
    }
  }
  const int total = script_->document()->blockCount();
  // The min keeps the report within the document's current block count.
  runProgress_->setValue(std::min(runBlock_, total));
  runLabel_->setText(Text("Lignes %1 / %2").arg(std::min(runBlock_, total)).arg(total));
  // An invalid block means the end of the document was passed, so the run completes as not
  // stopped.
  if (!line.isValid()) FinishRun(false);
}

void TfrmDebugConsole::StopExecuteAll() {
  if (ExecuteAllRunning()) FinishRun(true);
}

// Resets the run state that ExecuteAll set, stops the timer and hides the progress controls. The
// summary stays visible only for a stopped run or one that submitted more than a slice of lines.
void TfrmDebugConsole::FinishRun(bool stopped) {
  runTimer_.stop();
  runBlock_ = -1;
  runSession_ = nullptr;
  runCount_.stopped = stopped;
  runProgress_->hide();
  btnStopRun_->hide();
  runLabel_->setVisible(runCount_.submitted > kExecuteSlice || stopped);
  runLabel_->setText((stopped ? Text("Arrêté : %1 lignes envoyées, %2 acceptées")
                              : Text("%1 lignes envoyées, %2 acceptées"))
                         .arg(runCount_.submitted)
                         .arg(runCount_.accepted));
  Button("BtnExecuteAll")->setEnabled(true);
}

// Builds "*:" + the edit's path + ":" + command. These lines are not queued in waiting_, so their
// results mark no script line. With no session open nothing is sent.
void TfrmDebugConsole::SendTo(const QLineEdit* target, const std::string& command) {
  if (TAudioSession* session = CurrentSession())
    session->Submit("*:" + target->text().toStdString() + ":" + command);
}

void TfrmDebugConsole::SendPlaylist(const std::string& command) {
  SendTo(edPLSName_, command);
}

void TfrmDebugConsole::PadMoved(int x, int y) {
  // Pad coordinates are clamped to 0..127 and sent doubled, 0..254: x = 64 with Vol chosen sends
  // SETVOL:128 to the X target.
  x = std::clamp(x, 0, 127);
  y = std::clamp(y, 0, 127);
  lbPosXY_->setText(QStringLiteral("%1 / %2").arg(x).arg(y));
  SendTo(edXCtrl_, (rbXVol_->isChecked() ? "SETVOL:" : "SETPAN:") + std::to_string(2 * x));
  SendTo(edYCtrl_, (rbYVol_->isChecked() ? "SETVOL:" : "SETPAN:") + std::to_string(2 * y));
}

// ------------------------------------------------------------- scripts

bool TfrmDebugConsole::LoadScript(const std::filesystem::path& file, std::string* error) {
  std::string bytes;
  std::string why;
  // Reading stops at kMaxScriptBytes, and the reason for any failure goes into the message.
  if (!ReadWholeFile(file, bytes, &why, kMaxScriptBytes)) {
    if (error) *error = Tr("Impossible d'ouvrir le script : ") + why;
    return false;
  }
  // A NUL byte means binary data unless the file opens with a UTF-16 byte order mark in either
  // byte order, because such text holds NUL bytes by nature.
  if (bytes.find('\0') != std::string::npos &&
      !(bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF')))) {
    if (error) *error = Tr("Ce fichier n'est pas un script texte : ") + file.string();
    return false;
  }
  const std::string text = TextToUtf8(bytes);
  size_t start = 0, number = 1;
  // Splits on '\n' only, so a '\r' before it counts toward kMaxScriptLine, and lines are numbered
  // from 1 in the message. When the text ends with '\n' the last pass sees an empty line and
  // leaves with start past the end.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end - start > kMaxScriptLine) {
      if (error)
        *error = Tr("Ligne trop longue pour une instruction : ") + std::to_string(number) + " (" +
                 file.string() + ")";
      return false;
    }
    start = end + 1;
    ++number;
  }
  QString content = QString::fromStdString(text);
  // CRLF line ends become single line breaks so that each line is one block.
  content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A running script and its queued results refer to the old block numbers, so both are dropped
  // before the text is replaced.
  StopExecuteAll();
  waiting_.clear();
  script_->setPlainText(content);
  script_->moveCursor(QTextCursor::End);
  return true;
}

bool TfrmDebugConsole::SaveScript(std::filesystem::path file, std::string* error) {
  // A name without an extension gets ".scx"; a name that already has one is kept as given.
  if (!file.has_extension()) file += ".scx";
  std::string text = script_->toPlainText().toStdString();
  // The saved file always ends with a line break unless the script is empty.
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::string why;
  // The file is written atomically with mode 0644, and any failure is reported through error.
  if (!WriteFileAtomically(file, text, 0644, &why)) {
    if (error) *error = Tr("Impossible de sauver le script : ") + why;
    return false;
  }
  return true;
}

// A cancelled dialog gives an empty name and does nothing; load errors are shown through the
// player's asker.
void TfrmDebugConsole::LoadDialog() {
  const QString name = QFileDialog::getOpenFileName(
      this, Text("Ouvrir"), QString(), Text("Script ZOVA") + QStringLiteral(" (*.scx)"));
  if (name.isEmpty()) return;
  std::string error;
  if (!LoadScript(std::filesystem::path(name.toStdString()), &error))
    commands_.Asker().ShowError(error);
}

// Same as LoadDialog but saving; any error is shown the same way.
void TfrmDebugConsole::SaveDialog() {
  const QString name = QFileDialog::getSaveFileName(
      this, Text("Sauver"), QString(), Text("Script ZOVA") + QStringLiteral(" (*.scx)"));
  if (name.isEmpty()) return;
  std::string error;
  if (!SaveScript(std::filesystem::path(name.toStdString()), &error))
    commands_.Asker().ShowError(error);
}

// ------------------------------------------------------------- watches

void TfrmDebugConsole::SetEventWatch(bool on) {
  // The same member and object are handed to Subscribe and to Unsubscribe.
  const TAEEventProc callback = MakeEventProc<&TfrmDebugConsole::OnEvent>(this);
  if (on && !EventWatchActive()) {
    const std::string path = Trimmed(edEvt1_->text());
    // An empty path or a refused subscription unchecks the box with its signals blocked, so
    // toggled does not call back in here.
    if (path.empty() || !engine_.Subscribe(path, callback)) {
      const QSignalBlocker quiet(cbEvent_);
      cbEvent_->setChecked(false);
      return;
    }
    subscribedPath_ = path;
    // The path edit is locked while subscribed, so subscribedPath_ is always what the field shows.
    edEvt1_->setEnabled(false);
  } else if (!on && EventWatchActive()) {
    engine_.Unsubscribe(subscribedPath_, callback);
    subscribedPath_.clear();
    edEvt1_->setEnabled(true);
  }
  // Brings the box in line when this is called with a state it does not show, again without
  // re-entering through toggled.
  if (cbEvent_->isChecked() != on) {
    const QSignalBlocker quiet(cbEvent_);
    cbEvent_->setChecked(on);
  }
}

// Shows each value as four upper-case hex digits of its low 16 bits: high = 1 and low = -1 give
// "0001:FFFF".
QString TfrmDebugConsole::ResultLampCaption(int high, int low) {
  return QStringLiteral("%1:%2")
      .arg(static_cast<uint16_t>(high), 4, 16, QLatin1Char('0'))
      .arg(static_cast<uint16_t>(low), 4, 16, QLatin1Char('0'))
      .toUpper();
}

void TfrmDebugConsole::SetLamp(TLamp lamp, bool lit) {
  if (!lit)
    lamps_[lamp]->setStyleSheet(QString::fromLatin1(kLampResting));
  else
    lamps_[lamp]->setStyleSheet(QString::fromLatin1(lamp == lpResult ? kLampResult : kLampLit));
  // The lit state is also kept as a property next to the style sheet.
  lamps_[lamp]->setProperty("zovaLit", lit);
}

// The timer restarts on each event, so lamps stay lit until 2 s after the last one. Each lamp
// whose letter is in letters lights, and the others keep their state: "SV" lights Play and Vol.
void TfrmDebugConsole::OnEvent(const std::string&, const std::string& letters, int high, int low) {
  lampTimer_.stop();
  for (int i = 0; i < kLampCount; ++i) {
    if (letters.find(kLamps[i].letter) == std::string::npos) continue;
    SetLamp(static_cast<TLamp>(i), true);
    if (i == lpResult) lamps_[lpResult]->setText(ResultLampCaption(high, low));
  }
  lampTimer_.start();
}

// Gives every lamp its resting style, including the result lamp; the result lamp's hex caption
// stays.
void TfrmDebugConsole::LampsOff() {
  for (int i = 0; i < kLampCount; ++i) SetLamp(static_cast<TLamp>(i), false);
}

void TfrmDebugConsole::RefreshValue() {
  // The value panel changes only when the path names a channel; any other value, or none, leaves
  // the last readings shown.
  const auto* channel =
      dynamic_cast<const TAEVChannel*>(engine_.GetVarValue(Trimmed(edDump1_->text())));
  if (channel == nullptr) return;
  // Milliseconds divided by 100 give the deciseconds the captions ask for: 12345 ms shows 123.
  lbPos_->setText(QString::number(channel->PositionMs / 100));
  lbLen_->setText(QString::number(channel->LengthMs / 100));
  lbVol_->setText(QString::number(channel->Volume));
  lbPan_->setText(QString::number(channel->Pan));
  // The left level is taken from the low 16 bits and the right from the high 16, each capped at
  // the bars' 32768: a Level of 0x40001000 gives 4096 left and 16384 right.
  qpbLeft_->setValue(static_cast<int>(std::min<uint32_t>(channel->Level & 0xFFFF, 32768)));
  qpbRight_->setValue(static_cast<int>(std::min<uint32_t>(channel->Level >> 16, 32768)));
}

}  // namespace zova
