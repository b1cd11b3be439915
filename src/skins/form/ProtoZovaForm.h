#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skins/form/ProtoDeskForm.h"

namespace zova {

class TAudioSession;

// The prototype of the player's windows: the default look without a skin
// (the window colour "DefaultColor" and a raised bevel, "_bvRoundWindow"),
// and the hooks through which the command layer informs every window. The
// hooks do nothing here; each window overrides those it needs. At creation
// the window is told to refresh its song list (action 3, no indexes), then
// that a song was selected.
class TfrmProtoZovaForm : public TfrmProtoDeskForm {
  Q_OBJECT

 public:
  // Song list actions.
  enum TSongListAction { slAdd = 0, slDelete = 1, slClear = 2, slRefresh = 3 };

  explicit TfrmProtoZovaForm(QWidget* parent = nullptr);
  ~TfrmProtoZovaForm() override;

  // The window colour and the bevel (when the window has a background
  // picture control).
  void OnInitWithNoSkin() override;
  // Deletes the bevel.
  void RemoveDefaultLook() override;

  // The command layer's notifications. `ids` lists entry indexes (empty for
  // none).
  virtual void OnUpdateSongList(int action, const std::vector<int>& ids);
  virtual void OnSelectingSong();
  virtual void OnSelectSong();
  virtual void OnSelectSongFailed();
  virtual void OnPlaySong();
  virtual void OnStopSong();
  virtual void OnPauseSong();
  virtual void OnVolumeChange();
  virtual void OnPositionChange();
  // The current entry's display title changed while it plays (an internet
  // radio's song on air).
  virtual void OnSongTitleChange();
  virtual void OnPanningChange();
  virtual void OnStdCon(TAudioSession* sender, const std::string& text, int32_t code);

 protected:
  void AfterCreation() override;
};

}  // namespace zova
