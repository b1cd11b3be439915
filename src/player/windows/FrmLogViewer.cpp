/*
 * Builds a two-page debugging window: the first page lists a timestamped line for each
 * notification handler that is called, and the second shows coloured engine result lines, a
 * variable-tree dump and path queries on the player's session. Each notification handler formats a
 * line and calls Log, which masks it, stamps it and queues it; a single-shot 50 ms timer then
 * moves the whole queue into the list at once. OnStdCon also writes a result line to the STDCON
 * pane through AppendTo, which writes in the pane's current character format. DumpVarHeap and
 * RunQuery fill the variables pane and copy the same lines to STDCON when its box is checked.
 * OnRetranslate re-reads each caption from the untranslated text kept in the widget's "zovaText"
 * property.
 */
#include "player/windows/FrmLogViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/FunLib.h"
#include "common/SecretMask.h"
#include "common/Translate.h"
#include "engine/core/AudioSession.h"
#include "engine/core/VarDump.h"
#include "player/windows/DebugLook.h"
#include "player/windows/PlayerCommands.h"
#include "skins/box/Anchors.h"
#include "skins/form/SystemButtons.h"

namespace zova {

namespace {

// Passes the source text through Tr and reads the result as UTF-8; every visible caption of this
// window goes through here, so OnRetranslate can redo it from the same source text.
QString Text(const char* french) {
  return QString::fromUtf8(Tr(french));
}

// Runs MaskSecrets on the text before converting it, so each dump, query and result line is masked
// before it reaches a pane.
QString Masked(const std::string& text) {
  return QString::fromStdString(MaskSecrets(text));
}

// The proposals of the query path, in this order.
const char* const kQueryPaths[] = {
    "/main_session/?",
    "/main_session/AG1/A",
    "/main_session/AG1/A/text()",
    "/TestSession/?",
    "/TestSession/AG1/?",
    "/TestSession/AG1/A",
    "/TestSession/text()",
    "\"lastfm://globaltags/rock\"",
    "\"lastfm://artist/Radiohead/similarartists\"",
    "A",
    "AG1",
    "128",
    "255",
    "0",
};

// Builds a read-only, non-wrapping black pane; the ink is set both in the style sheet and as the
// current character format, because AppendTo writes with currentCharFormat, so appended text keeps
// this ink until OnStdCon sets another format.
QTextEdit* ConsolePane(QWidget* parent, const char* name, const char* ink) {
  auto* pane = new QTextEdit(parent);
  pane->setObjectName(QString::fromLatin1(name));
  pane->setReadOnly(true);
  pane->setFont(ConsoleFont());
  pane->setLineWrapMode(QTextEdit::NoWrap);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setStyleSheet(QStringLiteral("QTextEdit { background: #000000; color: %1;"
                                     " border: 1px solid #4a5468;"
                                     " selection-background-color: #1c8cb0; }")
                          .arg(QString::fromLatin1(ink)));
  QTextCharFormat format;
  format.setForeground(QColor(QString::fromLatin1(ink)));
  pane->setCurrentCharFormat(format);
  return pane;
}

// The untranslated text is kept in "zovaText" so that OnRetranslate can find the label among the
// children and translate it again.
QLabel* PanelTitle(QWidget* parent, const char* french) {
  auto* label = new QLabel(Text(french), parent);
  label->setProperty("zovaCaption", true);
  label->setProperty("zovaText", QByteArray(french));
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(11);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  label->setFont(font);
  return label;
}

// TabFocus only: a mouse click on the button does not take the keyboard focus from the panes or
// the query box.
QPushButton* PanelButton(QWidget* parent, const char* name, const char* french) {
  auto* button = new QPushButton(Text(french), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setProperty("zovaText", QByteArray(french));
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

// BuildControls must run before OnRetranslate, which sets the tab texts and finds the title label;
// the timer is single-shot, so Log restarts it only when it is idle, giving one flush per burst of
// lines.
TfrmLogViewer::TfrmLogViewer(TPlayerCommands& commands, QWidget* parent)
    : TfrmProtoZovaForm(parent), commands_(commands) {
  setObjectName(QStringLiteral("frmLogViewer"));
  setAttribute(Qt::WA_PaintOnScreen, false);
  resize(640, 480);
  BuildControls();
  OnRetranslate();
  FollowWindowColor(this);
  logTimer_.setSingleShot(true);
  logTimer_.setInterval(50);
  connect(&logTimer_, &QTimer::timeout, this, [this] { FlushLog(); });
}

TfrmLogViewer::~TfrmLogViewer() = default;

void TfrmLogViewer::BuildControls() {
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("_lblTitle"));
  title->setGeometry(28, 3, 300, 20);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  title->setProperty("zovaCaption", true);
  QFont titleFont = title->font();
  titleFont.setPixelSize(11);
  titleFont.setBold(true);
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  title->setFont(titleFont);

  // Placed by hand with 8 px margins below the title from the current size, 640×480, so it starts
  // at 624×444; the anchors then make it follow every resize on all four sides.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("_pnlClient"));
  client_->setGeometry(8, 28, width() - 16, height() - 36);
  SetAnchors(client_, akLeft | akTop | akRight | akBottom);
  auto* layout = new QVBoxLayout(client_);
  layout->setContentsMargins(0, 0, 0, 0);

  pages_ = new QTabWidget(client_);
  pages_->setObjectName(QStringLiteral("pgcLog"));
  pages_->setDocumentMode(false);
  layout->addWidget(pages_);

  // Page "IHM": one line per notification.
  auto* ihm = new QWidget;
  ihm->setObjectName(QStringLiteral("tshIHM"));
  auto* ihmLayout = new QVBoxLayout(ihm);
  ihmLayout->setContentsMargins(6, 6, 6, 6);
  lsbLogMsg_ = new QListWidget(ihm);
  lsbLogMsg_->setObjectName(QStringLiteral("lsbLogMsg"));
  lsbLogMsg_->setFont(ConsoleFont());
  lsbLogMsg_->setUniformItemSizes(true);
  // ink.name() gives the "#rrggbb" form the style sheet needs for the list's text colour.
  const QColor ink = ColorOfTColor(14155775);
  lsbLogMsg_->setStyleSheet(QStringLiteral("QListWidget { background: #000000; color: %1;"
                                           " border: 1px solid #4a5468; }"
                                           "QListWidget::item:selected { background: #1c8cb0;"
                                           " color: #ffffff; }")
                                .arg(ink.name()));
  ihmLayout->addWidget(lsbLogMsg_);
  pages_->addTab(ihm, Text("IHM"));

  // Page "Audio Engine": the result lines, the dumps and queries.
  auto* engine = new QWidget;
  engine->setObjectName(QStringLiteral("tshAudioEngine"));
  auto* engineLayout = new QVBoxLayout(engine);
  engineLayout->setContentsMargins(6, 6, 6, 6);
  engineLayout->setSpacing(5);
  auto* stdconBar = new QHBoxLayout;
  stdconBar->addWidget(PanelTitle(engine, "STDCON"));
  stdconBar->addStretch(1);
  QPushButton* clearStdCon = PanelButton(engine, "btnClearStdCon", "Effacer");
  stdconBar->addWidget(clearStdCon);
  engineLayout->addLayout(stdconBar);
  reStdCon_ = ConsolePane(engine, "REStdCon", "#00ffff");
  // The stretch factors 3 and 2 share the free height 3:2 between the STDCON pane and the
  // variables pane.
  engineLayout->addWidget(reStdCon_, 3);

  auto* queryBar = new QGridLayout;
  queryBar->setHorizontalSpacing(6);
  cmbCBValues_ = new QComboBox(engine);
  cmbCBValues_->setObjectName(QStringLiteral("cmbCBValues"));
  cmbCBValues_->setEditable(true);
  // NoInsert keeps the proposal list fixed: paths the user types are queried but never added to
  // it.
  cmbCBValues_->setInsertPolicy(QComboBox::NoInsert);
  cmbCBValues_->setFont(ConsoleFont());
  for (const char* path : kQueryPaths) cmbCBValues_->addItem(QString::fromUtf8(path));
  // Set before the signals are connected below, so building the window does not run a query.
  cmbCBValues_->setCurrentIndex(0);
  rbtVarHeap_ = new QRadioButton(engine);
  rbtVarHeap_->setObjectName(QStringLiteral("rbtVarHeap"));
  btnVarHeap_ = PanelButton(engine, "btnVarHeap", "VarHeap");
  rbtXPath_ = new QRadioButton(engine);
  rbtXPath_->setObjectName(QStringLiteral("rbtXPath"));
  btnGetXPathXml_ = PanelButton(engine, "btnGetXPathXml", "XPath");
  cbxToStdCon_ = new QCheckBox(QStringLiteral("STDCON"), engine);
  cbxToStdCon_->setObjectName(QStringLiteral("cbxToStdCon"));
  queryBar->addWidget(rbtVarHeap_, 0, 0);
  queryBar->addWidget(btnVarHeap_, 0, 1);
  queryBar->addWidget(rbtXPath_, 0, 2);
  queryBar->addWidget(btnGetXPathXml_, 0, 3);
  queryBar->addWidget(cmbCBValues_, 0, 4);
  queryBar->addWidget(cbxToStdCon_, 0, 5);
  queryBar->setColumnStretch(4, 1);
  engineLayout->addLayout(queryBar);

  auto* infoBar = new QHBoxLayout;
  infoBar->addWidget(PanelTitle(engine, "Variables"));
  infoBar->addStretch(1);
  QPushButton* clearInfo = PanelButton(engine, "btnClearInfo", "Effacer");
  infoBar->addWidget(clearInfo);
  engineLayout->addLayout(infoBar);
  rieAIinfo_ = ConsolePane(engine, "rieAIinfo", "#ffff00");
  engineLayout->addWidget(rieAIinfo_, 2);
  pages_->addTab(engine, Text("Audio Engine"));

  // Each mode runs from both its button and its radio; editing the path runs a query on each
  // change of the text, since editTextChanged fires per edit.
  connect(clearStdCon, &QPushButton::clicked, reStdCon_, &QTextEdit::clear);
  connect(clearInfo, &QPushButton::clicked, rieAIinfo_, &QTextEdit::clear);
  connect(btnVarHeap_, &QPushButton::clicked, this, [this] { DumpVarHeap(); });
  connect(rbtVarHeap_, &QRadioButton::clicked, this, [this] { DumpVarHeap(); });
  connect(btnGetXPathXml_, &QPushButton::clicked, this, [this] { RunQuery(); });
  connect(rbtXPath_, &QRadioButton::clicked, this, [this] { RunQuery(); });
  connect(cmbCBValues_, &QComboBox::editTextChanged, this, [this] { RunQuery(); });
}

// Only the menu, close and maximize system buttons are shown on this window.
void TfrmLogViewer::BeforeSystemButtons() {
  TfrmProtoZovaForm::BeforeSystemButtons();
  SetSystemButtons(SystemButtonBit(sbMenu) | SystemButtonBit(sbClose) |
                   SystemButtonBit(sbMaximize));
}

void TfrmLogViewer::changeEvent(QEvent* event) {
  TfrmProtoZovaForm::changeEvent(event);
  // A palette change can arrive before BuildControls has made client_; the check skips recolouring
  // then, and the constructor recolours once the controls exist.
  if (event->type() == QEvent::PaletteChange && client_ != nullptr) FollowWindowColor(this);
}

void TfrmLogViewer::OnRetranslate() {
  TfrmProtoZovaForm::OnRetranslate();
  setWindowTitle(Text("Log viewer"));
  if (auto* title = findChild<QLabel*>(QStringLiteral("_lblTitle")))
    title->setText(windowTitle().toUpper());
  pages_->setTabText(0, Text("IHM"));
  pages_->setTabText(1, Text("Audio Engine"));
  // Only labels and push buttons are relabelled; a widget of another kind with a "zovaText"
  // property keeps its text.
  for (QWidget* widget : findChildren<QWidget*>()) {
    const QByteArray french = widget->property("zovaText").toByteArray();
    if (french.isEmpty()) continue;
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(Text(french.constData()));
    else if (auto* button = qobject_cast<QPushButton*>(widget))
      button->setText(Text(french.constData()));
  }
}

// ---------------------------------------------------------------- log

QString TfrmLogViewer::LogLine(const QTime& time, const QString& text) {
  // For example 14:03:07.045 and "OnPlaySong" give "14:03:07.045 : OnPlaySong".
  return time.toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral(" : ") + text;
}

// Actions 0 to 3 name Add, Del, Clear and Refresh; any other value leaves the name empty. For
// example action 0 with ids {3, 4} gives "OnUpdateSongList(action = Add, ids = 3,4)", and no ids
// give "ids = nil".
QString TfrmLogViewer::SongListText(int action, const std::vector<int>& ids) {
  static const char* const kActions[] = {"Add", "Del", "Clear", "Refresh"};
  const QString name =
      action >= 0 && action <= 3 ? QString::fromLatin1(kActions[action]) : QString();
  QString list;
  if (ids.empty()) {
    list = QStringLiteral("nil");
  } else {
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i > 0) list += QLatin1Char(',');
      list += QString::number(ids[i]);
    }
  }
  return QStringLiteral("OnUpdateSongList(action = %1, ids = %2)").arg(name, list);
}

QString TfrmLogViewer::ResultLine(int32_t code, const std::string& text) {
  // The code is reinterpreted as unsigned, so -1 prints "[FFFFFFFF]:" and 255 prints
  // "[000000FF]:"; toUpper applies only to this prefix, never to the masked text after it.
  return QStringLiteral("[%1]:")
             .arg(static_cast<uint32_t>(code), 8, 16, QLatin1Char('0'))
             .toUpper() +
         Masked(text);
}

// The line is masked and stamped when logged, not when shown; while the timer runs, further lines
// only join the queue, so a burst costs one list update.
void TfrmLogViewer::Log(const QString& text) {
  pendingLog_ << LogLine(QTime::currentTime(),
                         QString::fromStdString(MaskSecrets(text.toStdString())));
  if (!logTimer_.isActive()) logTimer_.start();
}

void TfrmLogViewer::FlushLog() {
  // Stopped here too, so a direct call also cancels the pending timed flush.
  logTimer_.stop();
  // Nothing to add leaves the list's current selection and scroll position as they are.
  if (pendingLog_.isEmpty()) return;
  lsbLogMsg_->addItems(pendingLog_);
  pendingLog_.clear();
  // The new last line selected and brought into view.
  lsbLogMsg_->setCurrentRow(lsbLogMsg_->count() - 1);
  lsbLogMsg_->scrollToBottom();
}

void TfrmLogViewer::OnInitWithNoSkin() {
  TfrmProtoZovaForm::OnInitWithNoSkin();
  // Same guard as in changeEvent: no recolouring before the client panel exists.
  if (client_ != nullptr) FollowWindowColor(this);
  Log(QStringLiteral("OnInitWithNoSkin"));
}

void TfrmLogViewer::OnUpdateSongList(int action, const std::vector<int>& ids) {
  Log(SongListText(action, ids));
}
void TfrmLogViewer::OnSelectingSong() {
  Log(QStringLiteral("OnSelectingSong"));
}
void TfrmLogViewer::OnSelectSong() {
  Log(QStringLiteral("OnSelectSong"));
}
void TfrmLogViewer::OnSelectSongFailed() {
  Log(QStringLiteral("OnSelectSongFailed"));
}
void TfrmLogViewer::OnPlaySong() {
  Log(QStringLiteral("OnPlaySong"));
}
void TfrmLogViewer::OnStopSong() {
  Log(QStringLiteral("OnStopSong"));
}
void TfrmLogViewer::OnPauseSong() {
  Log(QStringLiteral("OnPauseSong"));
}
void TfrmLogViewer::OnVolumeChange() {
  Log(QStringLiteral("OnVolumeChange"));
}
void TfrmLogViewer::OnPositionChange() {
  Log(QStringLiteral("OnPositionChange"));
}
void TfrmLogViewer::OnPanningChange() {
  Log(QStringLiteral("OnPanningChange"));
}

void TfrmLogViewer::OnStdCon(TAudioSession* sender, const std::string& text, int32_t code) {
  // The raw text goes to Log, which masks it itself.
  const QString who = sender != nullptr
                          ? QStringLiteral("sender = ") + QString::fromStdString(sender->GetPath())
                          : QStringLiteral("sender = nil");
  Log(QStringLiteral("OnStdCon(") + who + QStringLiteral(", TxtMsg = ") +
      QString::fromStdString(text) + QStringLiteral(", CodeMsg = ") + QString::number(code) +
      QStringLiteral(")"));
  // The result line: red and bold for a failure, green otherwise.
  QTextCharFormat format;
  // Only the low 16 bits decide: 0x00010000 counts as success and is green, 0x80000001 as failure
  // and is red and bold.
  const bool failed = (code & 0xFFFF) != 0;
  format.setForeground(failed ? QColor(255, 0, 0) : QColor(0, 255, 0));
  format.setFontWeight(failed ? QFont::Bold : QFont::Normal);
  // The format stays current on the pane, so later dump and query lines copied to STDCON take the
  // colour of the last result line.
  reStdCon_->setCurrentCharFormat(format);
  AppendTo(reStdCon_, {ResultLine(code, text)});
}

// ---------------------------------------------------- dumps and queries

void TfrmLogViewer::AppendTo(QTextEdit* pane, const QStringList& lines) {
  QTextCursor cursor(pane->document());
  cursor.movePosition(QTextCursor::End);
  const QTextCharFormat format = pane->currentCharFormat();
  for (const QString& line : lines) {
    // A new block precedes each line except the very first of an empty document, so no blank line
    // appears at the top; the format is passed to both calls so the cursor's own format at the end
    // does not matter.
    if (!pane->document()->isEmpty()) cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(line, format);
  }
  // Scrolls to the end so the newest line is in view.
  pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}

void TfrmLogViewer::DumpVarHeap() {
  // dumping_ makes a call that arrives while a dump is running return at once.
  if (dumping_) return;
  dumping_ = true;
  std::vector<std::string> dump;
  DumpTree(dump);
  QStringList lines{Text("Arbre des variables :"), QStringLiteral("=====================")};
  for (const std::string& line : dump) lines << Masked(line);
  // The variables pane holds only the latest dump; STDCON is appended to, never cleared here.
  rieAIinfo_->clear();
  AppendTo(rieAIinfo_, lines);
  if (cbxToStdCon_->isChecked()) AppendTo(reStdCon_, lines);
  // setChecked does not emit clicked, so checking the radio here does not start another dump.
  rbtVarHeap_->setChecked(true);
  dumping_ = false;
}

// Runs with whatever text the combo shows, also half-typed paths; querying_ turns away a call that
// arrives during a query.
void TfrmLogViewer::RunQuery() {
  if (querying_) return;
  querying_ = true;
  rieAIinfo_->clear();
  rbtXPath_->setChecked(true);
  TAudioSession* session = commands_.PlayerSession();
  // Without a session the pane is only cleared and nothing is written.
  if (session != nullptr) {
    const std::string path = cmbCBValues_->currentText().toStdString();
    const std::string answer = session->Query(path);
    QStringList lines{QStringLiteral("> ") + Masked(path) + QStringLiteral(":")};
    if (!answer.empty()) {
      lines << QStringLiteral("=====");
      // The answer is split by SplitCommaText and shown one masked item per line under the "====="
      // rule; an empty answer gives the "!> " no-result line instead.
      for (const std::string& item : SplitCommaText(answer)) lines << Masked(item);
    } else {
      lines << QStringLiteral("!> ") + Text("Aucun résultat");
    }
    AppendTo(rieAIinfo_, lines);
    if (cbxToStdCon_->isChecked()) AppendTo(reStdCon_, lines);
  }
  querying_ = false;
}

}  // namespace zova
