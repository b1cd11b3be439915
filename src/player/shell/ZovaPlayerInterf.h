#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/shell/ZovaPlayerMenu.h"

namespace zova {

// The command layer's interface level, the one the player uses: every
// notification of the levels below goes on to the desktop windows, in the
// desktop manager's order (the player's windows derive from the prototype
// that receives them); the timer reaches every skinned window.
class TZovaPlayerInterf : public TZovaPlayerMenu {
 public:
  using TZovaPlayerMenu::TZovaPlayerMenu;
  ~TZovaPlayerInterf() override;

  void OnTimer(int64_t elapsed) override;
  // Also while a window has work on the ticks of its own (a desktop whose
  // panels hide by themselves watches the pointer).
  bool KeepTicking() const override;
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
  void OnSongTitleChange() override;
  void OnStdCon(TAudioSession* session, const std::string& text, int32_t code) override;
  // Then the desktop window shows the skins as they are now.
  void OpenSkinEditor() override;
  // Selects the language (its catalogue in the shipped data's "locale"
  // folder; empty: the environment's), then the desktop windows and the
  // shell take their texts again.
  void ApplyLanguage(const std::string& language) override;
};

}  // namespace zova
