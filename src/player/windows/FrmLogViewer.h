#pragma once

#include <QStringList>
#include <QTime>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "skins/form/ProtoZovaForm.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace zova {

class TPlayerCommands;

// The log viewer ("frmLogViewer", caption "Log viewer"): one line with its
// time for every notification the command layer sends to the desktop
// windows (page "IHM"), the engine's result lines coloured by their code
// (page "Audio Engine", "STDCON"), the variable tree's dump and path queries
// on the player's session. Secrets (passwords, session keys, the password
// part of addresses) are shown masked.
class TfrmLogViewer : public TfrmProtoZovaForm {
  Q_OBJECT

 public:
  explicit TfrmLogViewer(TPlayerCommands& commands, QWidget* parent = nullptr);
  ~TfrmLogViewer() override;

  // "hh:nn:ss.zzz : text".
  static QString LogLine(const QTime& time, const QString& text);
  // The text a song list notification logs.
  static QString SongListText(int action, const std::vector<int>& ids);
  // "[" + the code as 8 upper-case hexadecimal digits + "]:" + text.
  static QString ResultLine(int32_t code, const std::string& text);

  // Appends a log line stamped now (shown at the next refresh of the list,
  // at most every 50 ms, or by FlushLog).
  void Log(const QString& text);
  void FlushLog();
  // The variable tree dump ("VarHeap") and the query ("XPath").
  void DumpVarHeap();
  void RunQuery();

  QTabWidget* Pages() const { return pages_; }
  QListWidget* LogList() const { return lsbLogMsg_; }
  QTextEdit* StdCon() const { return reStdCon_; }
  QTextEdit* Info() const { return rieAIinfo_; }
  QComboBox* QueryPath() const { return cmbCBValues_; }
  QRadioButton* VarHeapRadio() const { return rbtVarHeap_; }
  QRadioButton* XPathRadio() const { return rbtXPath_; }
  QCheckBox* ToStdCon() const { return cbxToStdCon_; }

  void OnInitWithNoSkin() override;
  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnSelectingSong() override;
  void OnSelectSong() override;
  void OnSelectSongFailed() override;
  void OnPlaySong() override;
  void OnStopSong() override;
  void OnPauseSong() override;
  void OnVolumeChange() override;
  void OnPositionChange() override;
  void OnPanningChange() override;
  void OnStdCon(TAudioSession* sender, const std::string& text, int32_t code) override;
  void OnRetranslate() override;

 protected:
  void BeforeSystemButtons() override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  // Appends lines to a pane in its current colour.
  static void AppendTo(QTextEdit* pane, const QStringList& lines);

  TPlayerCommands& commands_;
  QTabWidget* pages_ = nullptr;
  QListWidget* lsbLogMsg_ = nullptr;
  QTextEdit* reStdCon_ = nullptr;
  QTextEdit* rieAIinfo_ = nullptr;
  QComboBox* cmbCBValues_ = nullptr;
  QRadioButton* rbtVarHeap_ = nullptr;
  QRadioButton* rbtXPath_ = nullptr;
  QCheckBox* cbxToStdCon_ = nullptr;
  QPushButton* btnVarHeap_ = nullptr;
  QPushButton* btnGetXPathXml_ = nullptr;
  QWidget* client_ = nullptr;
  QStringList pendingLog_;
  QTimer logTimer_;
  bool dumping_ = false;
  bool querying_ = false;
};

}  // namespace zova
