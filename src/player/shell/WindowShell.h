#pragma once

#include "player/shell/PlayerShell.h"

namespace zova {

// The shell as long as the player has no tray icon: showing, hiding and
// minimising act on the desktop windows themselves, and hiding minimises
// them (without a tray nothing could bring them back).
class TWindowShell : public TPlayerShell {
 public:
  bool ShellWindowExists() const override { return false; }
  void SetTrayImage(int image) override { image_ = image; }
  int TrayImage() const override { return image_; }
  void ShowApplication() override;
  void HideApplication() override;
  void MinimizeApplication() override;
  void BringToFront() override;

 private:
  int image_ = -1;
};

}  // namespace zova
