#pragma once

#include "player/windows/config/ConfigFrame.h"
#include "player/windows/config/ConfigFrameRegList.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace zova {

// "Associations" (section "AudioFile"): the file types the player opens,
// with the application the desktop opens each with now and its command;
// associating the checked ones with the player, restoring them at every
// start ("WinExtLink"), and what opening a file from outside does.
class TfraConfigAudioFile : public TZoConfigFrame {
  Q_OBJECT

 public:
  static const TZoConfigFrameClass& Class();
  enum TColumn { colName = 0, colExt = 1, colLink = 2, colCommand = 3 };

  TfraConfigAudioFile(QWidget* owner, TConfigPageContext& context);

  void LoadSettings() override;
  void SaveSettings() override;
  void Retranslate() override;

  // "Associer à ZOVA player": the player's application entry, then the
  // checked rows' extensions; the current links are read again.
  void AssociateChecked();
  void SetAllChecked(bool checked);

 private:
  void FillRows(const std::string& winExtLink);
  void RefreshLinks();

  QLabel* hdrDesktop_;
  QTreeWidget* lsvAudioFileTypes_;
  QPushButton* btnAssociate_;
  QPushButton* btnSelectAll_;
  QPushButton* btnUnselectAll_;
  QCheckBox* cbxWinExtLink_;
  QCheckBox* cbxNewPlayListOnLoad_;
  QCheckBox* cbxAlwaysSetForeground_;
};

}  // namespace zova
