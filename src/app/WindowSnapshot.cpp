#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Snapshot.h"
#include "app/SnapshotScene.h"
#include "player/ZoConfig.h"
#include "render/controls/ZoScreenSong.h"
#include "skins/form/DeskFormHost.h"
#include "skins/form/SkinFolders.h"
#include "skins/form/SkinForm.h"
#include "skins/form/SkinStandInForm.h"

namespace zova {

namespace {

// The window's colour without a skin comes from the settings.
class TSnapshotHost : public TDeskFormHost {
 public:
  uint32_t DefaultColor() const override {
    return TZoConfig::GetConfig().Skin().FormEditor.DefaultColor;
  }
};

}  // namespace

int RunWindowSnapshot(const TSnapshotOptions& options) {
  // Without a skin the window still needs its controls: the default skin
  // says which there are and where they sit, and is not applied.
  const bool dressed = !options.skin.empty();
  // An empty path from FindSkinFormFile means the default skin was not found in the configured
  // folder.
  const std::filesystem::path file =
      dressed ? std::filesystem::path(options.skin)
              : FindSkinFormFile(TConfigPlayer::kFirstRunSkinFile,
                                 TZoConfig::GetConfig().Skin().FormEditor.DirSkinForm);
  if (file.empty()) {
    std::fprintf(stderr, "zova: the default skin %s is not installed\n",
                 TConfigPlayer::kFirstRunSkinFile);
    return 1;
  }
  TSnapshotHost host;
  TDeskFormHost::Install(&host);
  // The guard's destructor runs on every return below, early errors included, so the installed
  // pointer never outlives the local host.
  struct TUninstall {
    ~TUninstall() { TDeskFormHost::Install(nullptr); }
  } uninstall;
  TSkinForm skin;
  std::string error;
  if (!skin.LoadFromFile(file, &error)) {
    std::fprintf(stderr, "zova: %s\n", error.c_str());
    return 1;
  }
  auto window = CreateDeskForm<TfrmSkinStandIn>(options.window, skin);
  if (window->StandInControlCount() == 0 &&
      skin.IndexOfBoxName(options.window + "." + options.window) < 0) {
    std::fprintf(stderr, "zova: the skin %s has no window %s\n", file.string().c_str(),
                 options.window.c_str());
    return 1;
  }
  skin.RegisterForm(window.get());
  if (dressed)
    skin.ApplySkin(window.get());
  else
    window->OnInitWithNoSkin();
  // The resize comes after the skin, so --size overrides the size the skin gives.
  if (options.sizeGiven) window->resize(options.width, options.height);

  TSnapshotScene scene;
  if (!scene.Open(options, error)) {
    std::fprintf(stderr, "zova: %s\n", error.c_str());
    return 1;
  }
  // Each screen is driven in turn, with the scene's clock continuing across them.
  const auto screens = window->findChildren<TZoScreenSong*>();
  for (TZoScreenSong* screen : screens) {
    int exitCode = 1;
    if (!scene.Drive(*screen, error, exitCode)) {
      if (exitCode == 2) return NoOpenGL();
      std::fprintf(stderr, "zova: %s\n", error.c_str());
      return exitCode;
    }
  }

  // The widgets, then each song screen's own frame in its place, all inside
  // the window region (alpha 0 outside it).
  const QImage widgets = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // The transparent fill is what leaves alpha 0 outside the mask.
  QImage shot(window->size(), QImage::Format_ARGB32);
  shot.fill(Qt::transparent);
  QPainter painter(&shot);
  // An empty mask sets no clip, so the whole window rectangle is drawn.
  if (!window->mask().isEmpty()) painter.setClipRegion(window->mask());
  painter.drawImage(0, 0, widgets);
  for (TZoScreenSong* screen : screens) {
    // Hidden screens are still driven but not painted.
    if (!screen->isVisibleTo(window.get())) continue;
    const QImage frame = screen->GrabFrame();
    if (frame.isNull()) return NoOpenGL();
    // Each frame is placed at its screen's top-left corner in window coordinates, over the grabbed
    // widgets.
    painter.drawImage(screen->mapTo(window.get(), QPoint(0, 0)), frame);
  }
  // Painting is ended before the image is encoded.
  painter.end();
  return WriteSnapshotPng(shot, options.output);
}

}  // namespace zova
