/*
 * Passes each player notification on to the skinned desktop windows after the menu level has
 * handled it. ForEachWindow does nothing when no desktop manager exists. Otherwise it copies the
 * manager's form list into guarded pointers before calling any window, so a window deleted during
 * an earlier window's callback is skipped rather than touched. Timer ticks and the keep-ticking
 * question go to the desk-form prototype, while song and audio events go to the Zova-form
 * prototype. Opening the skin editor and changing the language also refresh the desktop window,
 * the forms and the shell afterwards.
 */
#include "player/shell/ZovaPlayerInterf.h"

#include "common/AppPaths.h"
#include "common/Translate.h"
#include "player/shell/PlayerShell.h"

#include <QPointer>

#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/form/ProtoZovaForm.h"

namespace zova {

namespace {

// Calls `notify` on every desktop window of the prototype class. A window
// freed by an earlier one's notification is skipped.
template <class Form, class Notify>
void ForEachWindow(Notify&& notify) {
  if (!TZoDesktop::Exists()) return;
  // A QPointer clears itself when its QObject is destroyed, so for a window freed mid-walk data()
  // is null, qobject_cast yields null and the window is skipped.
  std::vector<QPointer<QWidget>> forms;
  for (QWidget* w : TZoDesktop::Instance().GetForms(false)) forms.emplace_back(w);
  for (const QPointer<QWidget>& w : forms)
    if (auto* form = qobject_cast<Form*>(w.data())) notify(*form);
}

}  // namespace

TZovaPlayerInterf::~TZovaPlayerInterf() = default;

void TZovaPlayerInterf::OnTimer(int64_t elapsed) {
  TZovaPlayerMenu::OnTimer(elapsed);
  // The base runs first, so the tray blink is settled before the windows tick.
  ForEachWindow<TfrmProtoDeskForm>([](TfrmProtoDeskForm& f) { f.OnTimerTick(); });
}

bool TZovaPlayerInterf::KeepTicking() const {
  // When the base already wants ticks, no window is asked.
  if (TZovaPlayerMenu::KeepTicking()) return true;
  bool wanted = false;
  ForEachWindow<TfrmProtoDeskForm>(
      [&](TfrmProtoDeskForm& f) { wanted = wanted || f.WantsTimerTicks(); });
  return wanted;
}

void TZovaPlayerInterf::OnUpdateSongList(int action, const std::vector<int>& ids) {
  TZovaPlayerMenu::OnUpdateSongList(action, ids);
  ForEachWindow<TfrmProtoZovaForm>([&](TfrmProtoZovaForm& f) { f.OnUpdateSongList(action, ids); });
}

void TZovaPlayerInterf::OnSelectingSong() {
  TZovaPlayerMenu::OnSelectingSong();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnSelectingSong(); });
}

void TZovaPlayerInterf::OnSelectSong() {
  TZovaPlayerMenu::OnSelectSong();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnSelectSong(); });
}

void TZovaPlayerInterf::OnSelectSongFailed() {
  TZovaPlayerMenu::OnSelectSongFailed();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnSelectSongFailed(); });
}

void TZovaPlayerInterf::OnPlaySong() {
  TZovaPlayerMenu::OnPlaySong();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnPlaySong(); });
}

void TZovaPlayerInterf::OnStopSong() {
  TZovaPlayerMenu::OnStopSong();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnStopSong(); });
}

void TZovaPlayerInterf::OnPauseSong() {
  TZovaPlayerMenu::OnPauseSong();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnPauseSong(); });
}

void TZovaPlayerInterf::OnVolumeChange() {
  TZovaPlayerMenu::OnVolumeChange();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnVolumeChange(); });
}

void TZovaPlayerInterf::OnPositionChange() {
  TZovaPlayerMenu::OnPositionChange();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnPositionChange(); });
}

void TZovaPlayerInterf::OnPanningChange() {
  TZovaPlayerMenu::OnPanningChange();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnPanningChange(); });
}

void TZovaPlayerInterf::OnSongTitleChange() {
  TZovaPlayerMenu::OnSongTitleChange();
  ForEachWindow<TfrmProtoZovaForm>([](TfrmProtoZovaForm& f) { f.OnSongTitleChange(); });
}

void TZovaPlayerInterf::OnStdCon(TAudioSession* session, const std::string& text, int32_t code) {
  TZovaPlayerMenu::OnStdCon(session, text, code);
  ForEachWindow<TfrmProtoZovaForm>([&](TfrmProtoZovaForm& f) { f.OnStdCon(session, text, code); });
}

void TZovaPlayerInterf::OpenSkinEditor() {
  TZovaPlayerMenu::OpenSkinEditor();
  // The base returns after RunSkinEditor, or at once with a message when the editor was already
  // open; the desktop window refreshes in both cases.
  if (!TZoDesktop::Exists()) return;
  if (auto* window = qobject_cast<TfrmDesktop*>(TZoDesktop::Instance().DesktopForm())) {
    window->RefreshSkins();
  }
}

void TZovaPlayerInterf::ApplyLanguage(const std::string& language) {
  TZovaPlayerMenu::ApplyLanguage(language);
  SelectLanguage(language, AppPaths::ShippedDataDir() / "locale");
  // The forms retranslate only when the desktop manager exists, but the shell always does.
  if (TZoDesktop::Exists()) TZoDesktop::Instance().RetranslateForms();
  Shell().Retranslate();
}

}  // namespace zova
