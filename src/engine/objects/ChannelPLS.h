#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/BaseChannel.h"

namespace zova {

class TAEVPlayList;

// A channel that plays the items of its own playlist, the variable "PLS"
// below it. Whenever the playlist's current item changes the channel opens
// it, and goes on playing when it was playing; an item that cannot be opened
// is reported with the event "t" (id 0, the code in the low half).
class TChannelPLS : public TBaseChannel {
 public:
  // Creates and attaches the playlist and listens to its changes.
  explicit TChannelPLS(std::string name);

  const char* ClassName() const override { return "TChannelPLS"; }
  // The channel instructions only: AE_CHANNEL_BAD_COMMAND for anything else
  // (nothing goes to the reader).
  TAEResult Execute(const std::string& command, const std::vector<std::string>& args) override;
  // The name of the item last opened.
  std::string GetFileName() const override { return fileName_; }

  TAEVPlayList* Playlist() const { return playlist_; }

 protected:
  void HandToReader(TAudioReader& reader, std::shared_ptr<TAudioFile> file) override;

 private:
  void OnPlaylistChange(std::shared_ptr<TAudioFile> item);

  TAEVPlayList* playlist_ = nullptr;  // a child of the channel
  std::string fileName_;
};

}  // namespace zova
