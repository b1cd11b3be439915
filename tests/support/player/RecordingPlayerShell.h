#pragma once

#include <string>
#include <vector>

#include "player/shell/PlayerShell.h"

namespace zova::test {

// A shell without tray or windows for players built inside the test: it
// keeps the tray picture and records the application-wide requests
// ("show", "hide", "minimize", "front") in `calls` and counts the times the
// tray was told the song changed (`songUpdates`). `exists` answers whether a
// shell window is there (hiding then keeps the player running).
class TRecordingPlayerShell : public TPlayerShell {
 public:
  explicit TRecordingPlayerShell(bool windowExists = false) : exists(windowExists) {}
  bool ShellWindowExists() const override { return exists; }
  void SetTrayImage(int image) override { image_ = image; }
  int TrayImage() const override { return image_; }
  void ShowApplication() override { calls.push_back("show"); }
  void HideApplication() override { calls.push_back("hide"); }
  void MinimizeApplication() override { calls.push_back("minimize"); }
  void BringToFront() override { calls.push_back("front"); }
  void UpdateSong() override { ++songUpdates; }

  bool exists;
  std::vector<std::string> calls;
  int songUpdates = 0;

 private:
  int image_ = 0;
};

}  // namespace zova::test
