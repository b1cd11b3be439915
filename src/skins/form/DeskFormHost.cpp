/*
 * Keeps one process-wide host pointer and a built-in default host whose virtual methods give the
 * behaviour windows have without a desktop manager.
 */
#include "skins/form/DeskFormHost.h"

#include <QGuiApplication>
#include <QScreen>

#include "skins/form/ProtoDeskForm.h"

namespace zova {

namespace {

// The function-local static pointer starts null; Install only swaps this pointer and never takes
// ownership.
TDeskFormHost*& Installed() {
  static TDeskFormHost* host = nullptr;
  return host;
}

}  // namespace

TDeskFormHost& TDeskFormHost::Current() {
  // The fallback is built on the first call and answers whenever no host is installed.
  static TDeskFormHost fallback;
  TDeskFormHost* host = Installed();
  return host ? *host : fallback;
}

void TDeskFormHost::Install(TDeskFormHost* host) {
  Installed() = host;
}

QRect TDeskFormHost::AdjustBounds(TfrmProtoDeskForm&, const QRect& bounds, bool, TSizingEdges) {
  return bounds;
}

void TDeskFormHost::FormPlaceChanged(TfrmProtoDeskForm&) {}

void TDeskFormHost::ToggleForm(TfrmProtoDeskForm& form) {
  form.hide();
}

void TDeskFormHost::MinimizeApplication(TfrmProtoDeskForm& form) {
  form.showMinimized();
}

QRect TDeskFormHost::WorkArea(const TfrmProtoDeskForm& form) const {
  QScreen* screen = form.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Uses the form's screen, else the primary screen, else a fixed rectangle when no screen exists
  // at all.
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool TDeskFormHost::DispatchKey(TfrmProtoDeskForm& form, int key, Qt::KeyboardModifiers modifiers) {
  // Shortcuts get the first chance; HandleKey runs only when no shortcut consumed the key.
  return form.HandleShortcut(key, modifiers) || form.HandleKey(key, modifiers);
}

bool TDeskFormHost::FocusOnMouseMove() const {
  return false;
}

uint32_t TDeskFormHost::DefaultColor() const {
  return 0x8DC6C7;  // RGB(199, 198, 141), red in the lowest byte
}

std::vector<QImage> TDeskFormHost::SystemButtonPictures() const {
  return {};
}

}  // namespace zova
