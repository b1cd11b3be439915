#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "skins/form/ProtoZovaFormAutoAdjust.h"

class QLabel;
class QMenu;

namespace zova {
class TTitleBand;
}
class QTreeWidget;

namespace zova {

class TAudioFile;
class TPlayerCommands;

// The song information window ("frmAudioFileInfoTag"): the file, encoding
// and tag information of one playlist entry in three two-column lists that
// the window arranges by itself according to its skin's control type:
// 1 side by side, 2 stacked, 3 file and tags on the left with the encoding
// on the right, 0 where the skin put them. It follows the current entry;
// the playlist window shows the selected one in it.
class TfrmAudioFileInfoTag : public TfrmProtoZovaFormAutoAdjust {
  Q_OBJECT

 public:
  explicit TfrmAudioFileInfoTag(TPlayerCommands& commands, QWidget* parent = nullptr);
  ~TfrmAudioFileInfoTag() override;

  // Fills the three lists with `entry` (none clears them), then arranges.
  void ShowAudioFileInfo(std::shared_ptr<TAudioFile> entry);
  const TAudioFile* Shown() const { return shown_.get(); }

  QTreeWidget* FileList() const { return lists_[0]; }
  QTreeWidget* EncodingList() const { return lists_[1]; }
  QTreeWidget* TagList() const { return lists_[2]; }
  QLabel* FileLabel() const { return labels_[0]; }
  QLabel* EncodingLabel() const { return labels_[1]; }
  QLabel* TagLabel() const { return labels_[2]; }

  // The rows of a list as "name=value" lines.
  static std::vector<std::string> Rows(const QTreeWidget& list);

  void SetAutoAdjustControlType(uint8_t controlType) override;
  void AutoAdjust() override;
  QSize ContentSize() const override;

  void OnSelectSong() override;
  // A shown radio's title on air changed: its lists are filled again.
  void OnSongTitleChange() override;
  void OnUpdateSongList(int action, const std::vector<int>& ids) override;
  void OnRetranslate() override;
  bool ApplySkinBox(const TSkinBoxBase& box) override;

  // The widths a list's two columns need for their texts (name, value).
  QSize NaturalWidths(const QTreeWidget& list) const;

  // "Propriétés du fichier": the desktop's properties of the shown file.
  void ShowFileProperties();
  // "Copier la valeur" on `list`.
  void CopyValue(QTreeWidget& list);

 protected:
  void AfterCreation() override;
  void BeforeSystemButtons() override;
  void MenuButtonClick() override;
  void OnInitWithNoSkin() override;
  void changeEvent(QEvent* event) override;

 private:
  void Clear();
  void ApplyNaturalWidths(QTreeWidget& list) const;
  void FillValueColumn(QTreeWidget& list) const;
  void ArrangeSideBySide();
  void ArrangeStacked();
  void ArrangeCombined();
  void ApplyGraphiteLook();
  void FollowWindowColor();

  TPlayerCommands& commands_;
  std::shared_ptr<TAudioFile> shown_;
  QLabel* title_ = nullptr;
  TTitleBand* band_ = nullptr;
  QLabel* labels_[3] = {};
  QTreeWidget* lists_[3] = {};
  QMenu* menu_ = nullptr;
  QMenu* listMenu_ = nullptr;
  bool arranging_ = false;
};

}  // namespace zova
