#pragma once

#include <QDialog>

class QComboBox;

namespace zova {

class TPlayerCommands;

// "Edition AudioPath" (debugging): the session, audio group and channel
// whose position and levels the song screen shows, chosen among the engine's
// variables. "Defaut" proposes the player's own channel.
class TfrmDlgAudioPath : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmDlgAudioPath(TPlayerCommands& commands, QWidget* parent = nullptr);
  ~TfrmDlgAudioPath() override;

  QComboBox* SessionBox() const { return boxes_[0]; }
  QComboBox* GroupBox() const { return boxes_[1]; }
  QComboBox* ChannelBox() const { return boxes_[2]; }

  // Fills the lists below `level` (0 sessions, 1 groups, 2 channels) from
  // the texts above it.
  void Refill(int level);
  void SetDefault();
  // "OK": hands the three names to the command layer.
  void Apply();

 private:
  TPlayerCommands& commands_;
  QComboBox* boxes_[3] = {};
  bool filling_ = false;
};

}  // namespace zova
