#pragma once

#include <string>

#include "common/UserAsker.h"

namespace zova {

// What the command layer asks of the user and tells the user. The player
// shows dialogs; headless programs and tests answer without any window.
class TPlayerPrompter : public TUserAsker {
 public:
  ~TPlayerPrompter() override = default;
  // An information box with an OK button.
  virtual void ShowInfo(const std::string& text) = 0;
  // An error box with Abort and Ignore: true for Abort.
  virtual bool AbortOrIgnore(const std::string& text) = 0;
  // The hourglass cursor while long work runs.
  virtual void SetBusy(bool busy) {}
  // The application's title ("ZOVA Player : " and the song).
  virtual void SetTitle(const std::string& title) {}
};

}  // namespace zova
