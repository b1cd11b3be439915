/*
 * Holds what a snapshot's song screen is driven from. Open reads the optional song, checks that
 * the picture file exists, and registers a TSnapshotChannel carrying the fixed position and packed
 * level as an engine variable. Drive then points a screen's renderer at that channel and at the
 * scene's own clock now_, replays the player's events into the asked display state, and advances
 * the clock in 10 ms steps. Open comes before Drive. now_ is never reset, so each Drive continues
 * the clock from where the last one left it.
 */
#include "app/SnapshotScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/AEVar.h"
#include "engine/objects/AEVChannel.h"
#include "media/AudioFile.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRenderSongInfo.h"

namespace zova {

// The channel the snapshot's screen reads its position and level from: an
// engine variable holding a fixed channel value.
class TSnapshotChannel : public TAEVar {
 public:
  TSnapshotChannel() : TAEVar("zova_snapshot") {}
  // GetValue answers the member itself, so readers of the variable see value as Open set it.
  TAEVal* GetValue() override { return &value; }
  const char* ClassName() const override { return "TSnapshotChannel"; }

  TAEVChannel value;
};

namespace {

// The player's screen animates one step per 10 ms tick.
constexpr int64_t kStepMs = 10;

}  // namespace

TSnapshotScene::TSnapshotScene() = default;

TSnapshotScene::~TSnapshotScene() {
  // The channel leaves the tree with the scene, so another scene can take
  // its name.
  if (channel_) channel_->RemoveVar(channel_);
}

bool TSnapshotScene::Open(const TSnapshotOptions& options, std::string& error) {
  options_ = options;
  // Without a song, file_ stays null and SongLoaded receives a null file.
  if (!options.song.empty()) {
    file_ = std::make_unique<TAudioFile>();
    if (!file_->Open(options.song)) {
      error = "cannot read the song " + options.song + ": " + file_->LastError();
      return false;
    }
  }
  std::error_code ec;
  // Only existence as a regular file is checked here; decoding waits for Drive. The error_code
  // overload keeps filesystem errors from throwing and makes them count as no file.
  if (!options.picture.empty() && !std::filesystem::is_regular_file(options.picture, ec)) {
    error = "no picture file " + options.picture;
    return false;
  }
  auto channel = std::make_unique<TSnapshotChannel>();
  // The raw pointer is taken before Register receives the unique_ptr. It is cleared on failure so
  // the destructor does not call RemoveVar on it.
  channel_ = channel.get();
  channel_->value.PositionMs = options.positionMs;
  // Left goes in the low 16 bits and right in the high 16: L=100, R=2 gives 100 | 131072 = 131172.
  channel_->value.Level = options.levelLeft | (options.levelRight << 16);
  if (!TAEVar::Register(channel)) {
    channel_ = nullptr;
    error = "the snapshot channel could not be registered";
    return false;
  }
  return true;
}

bool TSnapshotScene::Drive(TZoScreenSong& screen, std::string& error, int& exitCode) {
  // A screen without a TGLRenderSongInfo is treated as having no OpenGL, which is exit 2.
  auto* song = dynamic_cast<TGLRenderSongInfo*>(screen.Renderer());
  if (!song) {
    error = "the song screen has no renderer";
    exitCode = 2;
    return false;
  }
  // The clock lambda captures this, so the scene must outlive any call the renderer makes to it.
  song->SetClock([this] { return now_; });
  if (channel_) song->SetChannelPath(channel_->GetPath());
  song->SetMeterStyle(options_.meter);
  if (!options_.picture.empty() && !song->LoadPicture(options_.picture)) {
    error = "cannot load the picture " + options_.picture + " (BMP, JPEG or TGA)";
    exitCode = 1;
    return false;
  }

  // The events a player would send, then `at` ms in the asked state.
  const auto advance = [&](int64_t ms) {
    // The last step is shortened to fit exactly. For 25 ms the steps are 10, 10 and 5, with one
    // Animate each.
    for (int64_t done = 0; done < ms; done += kStepMs) {
      now_ += std::min(kStepMs, ms - done);
      song->Animate();
    }
  };
  const auto advanceUntil = [&](int state) {
    // The guard caps the wait at 100000 steps, 1000 s of clock, in case the state is never
    // reached.
    for (int guard = 0; song->State() != state && guard < 100000; ++guard) {
      now_ += kStepMs;
      song->Animate();
    }
  };
  const int state = options_.state;
  // dsNone skips SongLoaded, so the screen stays empty.
  if (state != TGLRenderSong::dsNone) song->SongLoaded(file_.get(), options_.index, options_.count);
  if (state == TGLRenderSong::dsError) {
    song->Error();
  } else if (state == TGLRenderSong::dsLoadingSong) {
    song->Loading();
  } else if (state >= TGLRenderSong::dsStopped) {
    advanceUntil(TGLRenderSong::dsStopped);
    if (state >= TGLRenderSong::dsStarting) {
      song->Play();
      song->Animate();  // stopped → starting
      if (state >= TGLRenderSong::dsPlaying) advanceUntil(TGLRenderSong::dsPlaying);
      if (state == TGLRenderSong::dsPaused) song->Pause();
      if (state == TGLRenderSong::dsStopping) song->Stop();
    }
  }
  // One Animate after the wait draws the final state. FillLevels then fills the meter's history
  // with the packed level.
  advance(options_.atMs);
  song->Animate();
  if (channel_) song->FillLevels(channel_->value.Level);
  return true;
}

}  // namespace zova
