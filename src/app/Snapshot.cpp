#include "app/Snapshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/AtomicFile.h"
#include "engine/core/AEVar.h"
#include "engine/objects/AEVChannel.h"
#include "media/AudioFile.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRenderSongInfo.h"

namespace zova {
namespace {

// The channel the snapshot's screen reads its position and level from: an
// engine variable holding a fixed channel value.
class TSnapshotChannel : public TAEVar {
 public:
  TSnapshotChannel() : TAEVar("zova_snapshot") {}
  TAEVal* GetValue() override { return &value; }
  const char* ClassName() const override { return "TSnapshotChannel"; }

  TAEVChannel value;
};

// The player's screen animates one step per 10 ms tick.
constexpr int64_t kStepMs = 10;

TGLRenderType RenderTypeOf(const std::string& name) {
  if (name == "triangle") return TZoImageGL::glrTriangle;
  if (name == "imgdeform") return TZoImageGL::glrImage;
  return TZoImageGL::glrBasic;
}

}  // namespace

int RunSnapshot(const TSnapshotOptions& options) {
  std::unique_ptr<TAudioFile> file;
  if (!options.song.empty()) {
    file = std::make_unique<TAudioFile>();
    if (!file->Open(options.song)) {
      std::fprintf(stderr, "zova: cannot read the song %s: %s\n", options.song.c_str(),
                   file->LastError().c_str());
      return 1;
    }
  }
  std::error_code error;
  if (!options.picture.empty() && !std::filesystem::is_regular_file(options.picture, error)) {
    std::fprintf(stderr, "zova: no picture file %s\n", options.picture.c_str());
    return 1;
  }

  auto channel = std::make_unique<TSnapshotChannel>();
  TSnapshotChannel* channelVar = channel.get();
  channelVar->value.PositionMs = options.positionMs;
  channelVar->value.Level = options.levelLeft | (options.levelRight << 16);
  if (!TAEVar::Register(channel)) {
    std::fprintf(stderr, "zova: the snapshot channel could not be registered\n");
    return 1;
  }

  int64_t now = 1000000;
  TZoScreenSong screen;
  screen.setObjectName(QStringLiteral("imgScreen"));
  screen.resize(options.width, options.height);
  screen.SetGLRenderType(RenderTypeOf(options.render));
  auto* song = dynamic_cast<TGLRenderSongInfo*>(screen.Renderer());
  if (!song) return 2;
  song->SetClock([&now] { return now; });
  song->SetChannelPath(channelVar->GetPath());
  song->SetMeterStyle(options.meter);
  if (!options.picture.empty() && !song->LoadPicture(options.picture)) {
    std::fprintf(stderr, "zova: cannot load the picture %s (BMP, JPEG or TGA)\n",
                 options.picture.c_str());
    return 1;
  }

  // The events a player would send, then `at` ms in the asked state.
  const auto advance = [&](int64_t ms) {
    for (int64_t done = 0; done < ms; done += kStepMs) {
      now += std::min(kStepMs, ms - done);
      song->Animate();
    }
  };
  const auto advanceUntil = [&](int state) {
    for (int guard = 0; song->State() != state && guard < 100000; ++guard) {
      now += kStepMs;
      song->Animate();
    }
  };
  const int state = options.state;
  if (state != TGLRenderSong::dsNone) song->SongLoaded(file.get(), options.index, options.count);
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
  advance(options.atMs);
  song->Animate();
  song->FillLevels(channelVar->value.Level);

  QImage frame = screen.GrabFrame();
  if (frame.isNull()) {
    std::fprintf(stderr,
                 "zova: OpenGL is not available on this display; --snapshot needs an X display "
                 "with OpenGL (Xvfb will do)\n");
    return 2;
  }
  frame = frame.convertToFormat(QImage::Format_RGB32);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!frame.save(&buffer, "PNG")) {
    std::fprintf(stderr, "zova: cannot encode the picture\n");
    return 1;
  }
  std::string writeError;
  if (!WriteFileAtomically(options.output, std::string_view(png.constData(), png.size()), 0644,
                           &writeError)) {
    std::fprintf(stderr, "zova: cannot write %s: %s\n", options.output.c_str(), writeError.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zova
