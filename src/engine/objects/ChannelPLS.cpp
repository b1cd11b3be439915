/*
 * Binds a channel to its own playlist variable, the child "PLS". The constructor attaches the
 * playlist and registers a callback, so each change of item runs OnPlaylistChange. That method
 * opens the item through SetFile, with HandToReader passing it to the reader as a source, and
 * resumes playback when the channel was playing.
 */
#include "engine/objects/ChannelPLS.h"

#include "engine/backends/AudioReader.h"
#include "engine/core/AEEvtMgr.h"
#include "engine/core/AudioEngine.h"
#include "engine/objects/AEVPlayList.h"
#include "media/AudioFile.h"

namespace zova {

TChannelPLS::TChannelPLS(std::string name) : TBaseChannel(std::move(name)) {
  auto playlist = std::make_unique<TAEVPlayList>("PLS");
  TAEVPlayList* attached = playlist.get();
  // When AddVar refuses the playlist, playlist_ stays null and no callback is set.
  if (AddVar(playlist)) {
    playlist_ = attached;
    playlist_->SetOnChange(
        [this](TAEVPlayList&, std::shared_ptr<TAudioFile> item) { OnPlaylistChange(item); });
  }
}

TAEResult TChannelPLS::Execute(const std::string& command, const std::vector<std::string>& args) {
  // Only the base handles commands, so reader-specific commands are refused here.
  return TBaseChannel::Execute(command, args);
}

void TChannelPLS::HandToReader(TAudioReader& reader, std::shared_ptr<TAudioFile> file) {
  reader.SetSource(std::move(file));
}

void TChannelPLS::OnPlaylistChange(std::shared_ptr<TAudioFile> item) {
  // The state is read before SetFile reopens the reader, because it decides whether to resume
  // playing.
  const uint8_t state = GetState();
  if (!item) return;
  // The name is stored even when the item then fails to open.
  fileName_ = item->FileName();
  const TAEResult code = SetFile(std::move(item));
  if (code != AE_OK)
    TAudioEngine::GetEventManager().PostResult(GetPath(), 0, code);
  else if (state == tcPlaying)
    Play();
}

}  // namespace zova
