// Skin form files and templates over any bytes: read as they are and, so
// that the inflating path sees meaningful text too, compressed first; what
// loads is applied to a registered window, written and read back (the same
// text again), and applied as a template.
#include <QApplication>
#include <QLabel>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "render/controls/QProgressBar.h"
#include "render/controls/ZoButton.h"
#include "skins/box/SkinBox.h"
#include "skins/box/SkinBoxFile.h"
#include "skins/form/ProtoZovaForm.h"
#include "skins/form/SkinCompression.h"
#include "skins/form/SkinForm.h"

namespace {

// The window lives as long as the process: it is never destroyed, because
// at exit Qt's own statics may already be gone.
zova::TfrmProtoZovaForm* Window() {
  static zova::TfrmProtoZovaForm* const form = [] {
    auto f = zova::CreateDeskForm<zova::TfrmProtoZovaForm>();
    f->setObjectName("frmPlayer");
    (new zova::TZoButton(f.get()))->setObjectName("btnPlaySong");
    (new zova::TQProgressBar(f.get()))->setObjectName("pgbSongPos");
    (new QLabel(f.get()))->setObjectName("lblTitle");
    return f.release();
  }();
  return form;
}

// Applying draws every box at its size: keep the sizes a fuzz run can
// afford (the drawing itself bounds what a file may ask).
bool SmallBoxes(const zova::TSkinForm& skin) {
  for (const auto& box : skin.Boxes()) {
    const auto* placed = dynamic_cast<const zova::TSkinBox*>(box.get());
    if (placed && static_cast<long long>(placed->CtrlWidth) * placed->CtrlHeight > 512 * 512)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's notes (the offscreen platform has no window shapes) would fill the
  // log at every input.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int pass = 0; pass < 2; ++pass) {
    const std::string input =
        pass == 0 ? std::string(bytes) : zova::CompressSkinText(bytes, zova::kSkinLevelFast);
    zova::TSkinForm skin;
    skin.RegisterForm(Window());
    if (!skin.LoadFromBytes(input, "fuzz.skn")) continue;
    if (SmallBoxes(skin)) skin.ApplySkin();
    const std::string text = skin.ToText();
    zova::TSkinForm again;
    if (!again.LoadFromBytes(text, "again.skn") || again.ToText() != text) std::abort();
  }
  zova::TSkinForm skin;
  skin.RegisterForm(Window());
  skin.ApplyTemplateLines(nullptr, zova::SplitSkinLines(bytes));
  if (SmallBoxes(skin)) skin.ApplySkin();
  return 0;
}
