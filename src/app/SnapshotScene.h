#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/SnapshotOptions.h"

namespace zova {

class TAudioFile;
class TGLRenderSongInfo;
class TZoScreenSong;
class TSnapshotChannel;

// What a snapshot's song screen shows, on a fixed clock: the song, a
// channel with a fixed position and level, and the player's events that
// bring the screen into the asked display state. The same options give the
// same picture.
class TSnapshotScene {
 public:
  TSnapshotScene();
  ~TSnapshotScene();

  // Reads the song and registers the channel; false with `error` (and the
  // exit code 1) when the song cannot be read.
  bool Open(const TSnapshotOptions& options, std::string& error);
  // Gives the screen the fixed clock and the channel, loads the background
  // picture when one is asked, then drives it into the asked state. False
  // with `error` when the screen has no song renderer (no OpenGL: exit 2)
  // or the picture does not load (exit 1, `exitCode` says which).
  bool Drive(TZoScreenSong& screen, std::string& error, int& exitCode);

 private:
  TSnapshotOptions options_;
  std::unique_ptr<TAudioFile> file_;
  TSnapshotChannel* channel_ = nullptr;  // owned by the engine's variable heap
  int64_t now_ = 1000000;
};

}  // namespace zova
