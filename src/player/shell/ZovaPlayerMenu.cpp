/*
 * Builds the menu level of the player command layer on top of the windowless command base. Each
 * override calls the base first, then drives the shell's tray image, tooltip, playlist menu and
 * splash text. ExecuteCommand adds application words after the base has handled the command. It
 * dispatches to dialogs that collect files, folders, addresses or stations and pass them to the
 * base's add routines under a busy indicator. The second half manages desktop layouts through the
 * TZoDesktop singleton: switching, editing, creating and deleting layouts, toggling named windows,
 * and pushing the configuration into the desktop manager and the desktop window.
 */
#include "player/shell/ZovaPlayerMenu.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "media/AfiM3U.h"
#include "media/AfiPLS.h"
#include "media/AudioFileList.h"
#include "media/FormatRegistry.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "player/shell/PlayerDialogs.h"
#include "player/shell/PlayerShell.h"
#include "skins/desktop/DlgDesktopEditor.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"

namespace zova {

namespace {

// The hourglass while a dialog's files are added.
class TBusy {
 public:
  // SetBusy(true) runs on construction and SetBusy(false) on destruction, so the indicator clears
  // even when the add call leaves early; copying is deleted so the pair runs only once.
  explicit TBusy(TPlayerPrompter& prompter) : prompter_(prompter) { prompter_.SetBusy(true); }
  ~TBusy() { prompter_.SetBusy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TPlayerPrompter& prompter_;
};

// Only ASCII a-z are changed; other bytes, including UTF-8 sequences, pass through, so "show"
// becomes "SHOW".
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Writes into a 256-byte buffer; snprintf truncates a longer result and still terminates it. The
// format must take exactly two int conversions.
std::string Format2(const char* format, int a, int b) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Replaces only the first "%s" and does no printf parsing, so % signs in the name go in literally.
// A format without "%s" comes back unchanged; for example, "[%s] ?" with "Jazz" gives "[Jazz] ?".
std::string FormatName(const char* format, const std::string& name) {
  std::string text = format;
  const auto at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

// The shell and the dialogs are held by reference and must outlive this object; the parameters are
// moved into the base.
TZovaPlayerMenu::TZovaPlayerMenu(TZoConfig& config, TPlayerPrompter& prompter, TPlayerShell& shell,
                                 TPlayerDialogs& dialogs, std::vector<std::string> parameters)
    : TZovaPlayerCmd(config, prompter, std::move(parameters)), shell_(shell), dialogs_(dialogs) {}

TZovaPlayerMenu::~TZovaPlayerMenu() = default;

void TZovaPlayerMenu::ReportStartProgress(const std::string& text) {
  TZovaPlayerCmd::ReportStartProgress(text);
  shell_.SplashProgress(text);
}

// elapsed is compared with the stored stamp, so the tray flips only once kBlinkInterval has
// passed: with the stamp at 1000, an elapsed of 1150 returns at once, while 1220 flips the image
// and stores 1220.
void TZovaPlayerMenu::OnTimer(int64_t elapsed) {
  TZovaPlayerCmd::OnTimer(elapsed);
  if (!shell_.ShellWindowExists() || !Playing() || Paused() ||
      elapsed - blinkStamp_ < kBlinkInterval)
    return;
  const int image = shell_.TrayImage();
  // Only the two play images alternate, and any other image is left as it is, but the stamp below
  // still advances.
  if (image == TPlayerShell::tiPlay1)
    shell_.SetTrayImage(TPlayerShell::tiPlay2);
  else if (image == TPlayerShell::tiPlay2)
    shell_.SetTrayImage(TPlayerShell::tiPlay1);
  blinkStamp_ = elapsed;
}

bool TZovaPlayerMenu::KeepTicking() const {
  // This is the same guard as in OnTimer without the interval check, so ticks continue while a
  // blink is possible.
  return shell_.ShellWindowExists() && Playing() && !Paused();
}

void TZovaPlayerMenu::OnUpdateSongList(int action, const std::vector<int>& ids) {
  TZovaPlayerCmd::OnUpdateSongList(action, ids);
  shell_.UpdatePlaylistMenu();
}

void TZovaPlayerMenu::OnSelectingSong() {
  TZovaPlayerCmd::OnSelectingSong();
  shell_.SetTrayImage(TPlayerShell::tiSelecting);
}

void TZovaPlayerMenu::OnSelectSong() {
  TZovaPlayerCmd::OnSelectSong();
  shell_.UpdateSong();
  shell_.SetTrayImage(TPlayerShell::tiIdle);
}

void TZovaPlayerMenu::OnSelectSongFailed() {
  TZovaPlayerCmd::OnSelectSongFailed();
  shell_.SetTrayImage(TPlayerShell::tiIdle);
}

void TZovaPlayerMenu::OnPlaySong() {
  TZovaPlayerCmd::OnPlaySong();
  // Play2 shows first; the next blink turns it to Play1.
  shell_.SetTrayImage(TPlayerShell::tiPlay2);
}

void TZovaPlayerMenu::OnStopSong() {
  TZovaPlayerCmd::OnStopSong();
  shell_.SetTrayImage(TPlayerShell::tiIdle);
}

void TZovaPlayerMenu::OnPauseSong() {
  TZovaPlayerCmd::OnPauseSong();
  // The same notification covers pausing and resuming, so the image is picked from the state the
  // base left.
  if (Paused())
    shell_.SetTrayImage(TPlayerShell::tiPaused);
  else if (Playing())
    shell_.SetTrayImage(TPlayerShell::tiPlay2);
  else
    shell_.SetTrayImage(TPlayerShell::tiIdle);
}

void TZovaPlayerMenu::OnSongTitleChange() {
  TZovaPlayerCmd::OnSongTitleChange();
  shell_.UpdateSong();
}

int TZovaPlayerMenu::ExecuteCommand(const std::string& command) {
  const int result = TZovaPlayerCmd::ExecuteCommand(command);
  // Field 1 of the trimmed command, split at spaces and upper-cased, gives the word. The base has
  // already run the command, and its result is returned whatever runs here.
  const std::string word = Upper(GetField(' ', 1, TrimBlanks(command)));
  if (word == "SHOW")
    ShowApplication();
  else if (word == "HIDE")
    HideApplication();
  else if (word == "MINIMIZE")
    MinimizeApplication();
  else if (word == "ADDSONGFILES")
    AddFilesDialog();
  else if (word == "ADDSONGFOLDER")
    AddFolderDialog();
  else if (word == "ADDSONGHTTP")
    AddUrlDialog();
  else if (word == "ADDSONGLASTFM")
    AddLastFmDialog();
  else if (word == "DEFPREVIEWDURATION")
    SetPreviewDuration();
  return result;
}

void TZovaPlayerMenu::ShowApplication() {
  shell_.ShowApplication();
}
void TZovaPlayerMenu::HideApplication() {
  shell_.HideApplication();
}
void TZovaPlayerMenu::MinimizeApplication() {
  shell_.MinimizeApplication();
}

std::string TZovaPlayerMenu::OpenDialogFilter() const {
  std::vector<const TAfiClass*> classes = Formats();
  // classes is a local copy, so the playlist classes added here do not change the list Formats()
  // returns.
  classes.push_back(&TAfiM3U::Class());
  classes.push_back(&TAfiPLS::Class());
  std::string patterns, filters;
  for (const TAfiClass* cls : classes) {
    std::string filter, pattern;
    TFormatRegistry::Instance().BuildFilter(*cls, filter, pattern);
    // Classes whose filter comes back empty are dropped from both lists. With two kept classes
    // giving patterns p and q and filters A and B, the result is label|p;q|A|B.
    if (filter.empty()) continue;
    patterns += (patterns.empty() ? "" : ";") + pattern;
    filters += (filters.empty() ? "" : "|") + filter;
  }
  return std::string(Tr("Tout fichier audio supportés")) + "|" + patterns + "|" + filters;
}

void TZovaPlayerMenu::SetLastAudioDir(const std::string& file, bool isFolder) {
  // An empty name leaves the setting alone; a folder is stored as it is, while a file stores its
  // parent directory.
  if (file.empty()) return;
  Config().Player().LastAudioDir =
      isFolder ? file : std::filesystem::path(file).parent_path().string();
}

void TZovaPlayerMenu::AddFilesDialog() {
  const auto names = dialogs_.OpenFiles(OpenDialogFilter(), Config().Player().LastAudioDir);
  if (names.empty()) return;
  {
    TBusy busy(Prompter());
    AddFiles(names);
  }
  SetLastAudioDir(names.front(), false);
}

void TZovaPlayerMenu::LoadFilesDialog(bool replace) {
  const auto names = dialogs_.OpenFiles(OpenDialogFilter(), Config().Player().LastAudioDir);
  if (names.empty()) return;
  // Unlike AddFilesDialog, the directory is stored before adding, and the indicator stays on until
  // the function returns.
  SetLastAudioDir(names.front(), false);
  TBusy busy(Prompter());
  AddFilesToPlaylist(names, replace);
}

void TZovaPlayerMenu::AddFolderDialog() {
  const std::string folder = dialogs_.ChooseFolder(Tr("Selectionner le répertoire à ajouter"),
                                                   Config().Player().LastAudioDir);
  if (folder.empty()) return;
  {
    TBusy busy(Prompter());
    AddFile(folder);
  }
  SetLastAudioDir(folder, true);
}

void TZovaPlayerMenu::AddUrlDialog() {
  std::string url = kDefaultUrl;
  // The box starts at kDefaultUrl; a cancelled box, a blank entry or the untouched prefix adds
  // nothing.
  if (!dialogs_.InputText(Tr("URL"), Tr("URL"), url)) return;
  const std::string address(TrimBlanks(url));
  if (address.empty() || address == kDefaultUrl) return;
  TBusy busy(Prompter());
  AddFile(address);
}

void TZovaPlayerMenu::AddLastFmDialog() {
  const std::string station = dialogs_.ChooseLastFmStation();
  if (station.empty()) return;
  TBusy busy(Prompter());
  AddFile(station);
}

void TZovaPlayerMenu::SavePlaylistDialog() {
  const std::string file = dialogs_.SaveFile(Tr("Sauvegarder la playlist en PLS"),
                                             std::string(Tr("Playlist PLS")) + "|*.pls", ".pls");
  if (file.empty()) return;
  std::string error;
  // When the save fails without a message, the file name itself is shown as the error.
  if (!Playlist().SaveToPLS(file, &error)) Prompter().ShowError(error.empty() ? file : error);
}

void TZovaPlayerMenu::ReloadLastPlaylist() {
  std::error_code ec;
  const auto file = LastPlaylistFileName();
  // A missing file, or an error while checking for it, does nothing; otherwise the last playlist
  // replaces the current one.
  if (!std::filesystem::exists(file, ec)) return;
  TBusy busy(Prompter());
  AddFilesToPlaylist({file.string()}, true);
}

void TZovaPlayerMenu::SetPreviewDuration() {
  // PreviewDuration is in milliseconds, and the box shows whole seconds: 12500 ms gives "12" under
  // the default round-to-nearest-even mode, and 12700 ms gives "13".
  std::string text =
      std::to_string(static_cast<long long>(std::nearbyint(PreviewDuration() / 1000.0)));
  if (!dialogs_.InputText(Tr("Definition de lecture en preview"),
                          Tr("Durée de lecture d'un morceau en mode preview en seconde (entre 1 "
                             "et 300)"),
                          text))
    return;
  const std::string_view t = TrimBlanks(text);
  int seconds = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), seconds);
  // from_chars must consume the whole trimmed text as a decimal int: "12s" stops early and empty
  // text fails, and both show the number message. A value too large for int sets ec; "-5" parses
  // and is then refused by the range check.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    Prompter().ShowMessage(Tr("Entrez un nombre !"));
    return;
  }
  if (seconds < 1 || seconds > 300) {
    Prompter().ShowMessage(Format2(Tr("La valeur doit être comprise entre %d et %d !"), 1, 300));
    return;
  }
  // The qualified call reaches the base's setter rather than this dialog; 45 seconds are stored as
  // 45000.
  TZovaPlayerCmd::SetPreviewDuration(int64_t{seconds} * 1000);
}

// ------------------------------------------------------ windows and layouts

TZoDesktop& TZovaPlayerMenu::Desktop() {
  return TZoDesktop::Instance();
}

void TZovaPlayerMenu::ApplyDesktopSettings() {
  TZoDesktop& desktop = Desktop();
  // Starting from the manager's current settings keeps every field not copied here.
  TZoDesktop::TSettings settings = desktop.Settings();
  const TConfigPlayer& player = Config().Player();
  settings.StickDistance = player.ScreenBorderStick;
  settings.FocusOnMouseMove = player.FormFocusOnMouseMove;
  settings.AdaptToDesktop = player.AdaptFormToDesktop;
  settings.SkinFormDir = Config().Skin().FormEditor.DirSkinForm;
  settings.DefaultColor = Config().Skin().FormEditor.DefaultColor;
  desktop.SetSettings(settings);
  // The desktop window gets its own settings only when it exists and is a TfrmDesktop.
  if (auto* window = qobject_cast<TfrmDesktop*>(desktop.DesktopForm()))
    window->ApplySettings(DesktopWindowSettings());
}

TDesktopWindowSettings TZovaPlayerMenu::DesktopWindowSettings() {
  const TConfigPlayer& player = Config().Player();
  TDesktopWindowSettings w;
  w.BackgroundImage = player.BackgroundImage;
  w.BgImgStretched = player.BgImgStretched;
  w.BgImgProportionnal = player.BgImgProportionnal;
  w.BackgroundColor = player.BackgroundColor;
  w.EnableAlphaBlending = player.EnableAlphaBlending;
  w.AutoHidePanels = player.AutoHidePanels;
  w.AutoHidePanelsDelay = player.AutoHidePanelsDelay;
  return w;
}

TDesktopWindowActions TZovaPlayerMenu::DesktopWindowActions(
    std::function<void(const QPoint&)> trayMenu, std::function<void()> versionCheck) {
  TDesktopWindowActions a;
  // Each call returns a new closure for one window name, and the name is looked up in the current
  // layout on every press, so after a layout switch it finds that layout's entry. A name missing
  // from the layout does nothing; a created window is toggled directly, otherwise its reference is
  // used.
  auto toggle = [this](const char* name) {
    return [this, name] {
      TZoDesktop& desktop = Desktop();
      const int i = desktop.Current().IndexOf(name);
      if (i < 0) return;
      if (QWidget* form = desktop.Current().Entries[i].Form)
        desktop.ToggleForm(form);
      else
        desktop.ToggleFormRef(desktop.Current().Entries[i].Reference);
    };
  };
  // The empty name lets NewDesktopLayout propose one, and true switches to the saved layout.
  a.SaveLayout = [this] { NewDesktopLayout("", true); };
  a.EditSkin = [this] { OpenSkinEditor(); };
  a.Quit = [this] {
    // With KeepApplActiveOnExit the application only hides; otherwise exit goes through
    // ConfirmAndExit.
    if (Config().Player().KeepApplActiveOnExit)
      HideApplication();
    else
      ConfirmAndExit(0);
  };
  a.Minimize = [this] { MinimizeApplication(); };
  a.ConfigDialog = [this] { ShowConfigDialog(); };
  a.ToggleDesktop = [this] { ToggleDesktopWindow(); };
  a.TogglePlaylist = toggle("frmPlayList");
  a.TogglePlayer = toggle("frmPlayer");
  a.ToggleInfo = toggle("frmAudioFileInfoTag");
  a.VersionCheck = std::move(versionCheck);
  a.TrayMenu = std::move(trayMenu);
  a.SwitchLayout = [this](const std::string& name) { SwitchToLayout(name); };
  a.EditLayout = [this](const std::string& name) { EditLayout(name, true); };
  a.DeleteLayout = [this](const std::string& name) { DeleteDesktopLayout(name); };
  a.DriverName = [this] { return GetDriverName(); };
  a.SkinEditorOpen = [this] { return SkinEditorOpen(); };
  return a;
}

void TZovaPlayerMenu::ToggleDesktopWindow() {
  TZoDesktop& desktop = Desktop();
  // Without a desktop window in the current layout nothing happens, and the application is not
  // brought to the front either.
  if (desktop.DesktopFormIndex() < 0) return;
  QWidget* player = desktop.Form("frmPlayer");
  // The player's visibility is read before the desktop window toggles, so a player that was hidden
  // is toggled along with it, while one already visible is left alone.
  const bool playerShown = player && player->isVisible();
  TFormDesktopInfo entry = desktop.Current().Entries[desktop.DesktopFormIndex()];
  if (entry.Form)
    desktop.ToggleForm(entry.Form.data());
  else
    desktop.ToggleFormRef(entry.Reference);
  if (!playerShown) {
    const int i = desktop.Current().IndexOf("frmPlayer");
    if (i >= 0) {
      QWidget* form = desktop.Current().Entries[i].Form;
      if (form)
        desktop.ToggleForm(form);
      else if (desktop.Current().Entries[i].Reference)
        desktop.ToggleFormRef(desktop.Current().Entries[i].Reference);
    }
  }
  // A blended desktop window at full opacity drops its blending.
  if (QWidget* window = desktop.DesktopForm(); window && window->windowOpacity() >= 1.0)
    window->setWindowOpacity(1.0);
  shell_.BringToFront();
}

void TZovaPlayerMenu::TogglePlayerWindow() {
  TZoDesktop& desktop = Desktop();
  QWidget* player = desktop.Form("frmPlayer");
  // The player is visible and no desktop window shows, so this press ends or hides the application
  // instead of toggling.
  if (player && player->isVisible() && !desktop.DesktopVisible()) {
    if (Config().Player().KeepApplActiveOnExit)
      HideApplication();
    else
      ConfirmAndExit(0);
    return;
  }
  const int i = desktop.Current().IndexOf("frmPlayer");
  if (i < 0) return;
  // A player not yet created is toggled through its layout reference, which is reached only when
  // the layout lists "frmPlayer".
  if (player)
    desktop.ToggleForm(player);
  else
    desktop.ToggleFormRef(desktop.Current().Entries[i].Reference);
}

void TZovaPlayerMenu::ToggleKeyHelp() {
  TZoDesktop& desktop = Desktop();
  const int i = desktop.Current().IndexOf("frmKeyHelp");
  if (i < 0) return;
  if (QWidget* form = desktop.Current().Entries[i].Form)
    desktop.ToggleForm(form);
  else
    desktop.ToggleFormRef(desktop.Current().Entries[i].Reference);
}

void TZovaPlayerMenu::SwitchToLayout(const std::string& name) {
  // The busy state is set and cleared by hand around the switch, not through TBusy.
  Prompter().SetBusy(true);
  Desktop().SwitchDesktop(name);
  Prompter().SetBusy(false);
  if (auto* window = qobject_cast<TfrmDesktop*>(Desktop().DesktopForm())) {
    // The window marks the name the manager reports after the switch, not the requested one.
    window->MarkLayout(Desktop().CurrentName());
    window->SelectCurrentSkin();
  }
}

int TZovaPlayerMenu::SwitchToLayoutNumber(int n) {
  const auto names = Desktop().Store().ListDesktops();
  // n counts from 0 in ListDesktops order; with three layouts, n=3 returns 0 without switching.
  if (n < 0 || n >= static_cast<int>(names.size())) return 0;
  SwitchToLayout(names[n]);
  return 1;
}

std::string TZovaPlayerMenu::GetCurrentLayoutName() {
  return Desktop().CurrentName();
}

bool TZovaPlayerMenu::RunLayoutEditor(std::string& name, TDesktopInfo& layout, bool nameFixed) {
  if (!layoutEditor_) layoutEditor_ = std::make_unique<TfrmDlgDesktopEditor>();  // kept
  std::vector<std::string> skins;
  // Whether the skins could be listed is passed on to the editor together with the list.
  const bool listed = Config().ListSkinForms(&skins);
  TZoDesktop& desktop = Desktop();
  return ExecuteLayoutEditor(
      *layoutEditor_, name, layout, nameFixed, desktop.GetWorkArea(),
      [&desktop](const TFormDesktopInfo& e) {
        TLayoutWindowState w;
        QWidget* form = desktop.Form(e.Name);
        if (!form) return w;
        w.Exists = true;
        w.Caption = form->windowTitle().toStdString();
        w.Bounds = QRect(form->pos(), form->size());
        if (auto* proto = qobject_cast<TfrmProtoDeskForm*>(form)) {
          w.Prototype = true;
          w.Movable = proto->IsMovable();
          w.Sizable = proto->IsSizable();
        }
        return w;
      },
      skins, listed);
}

void TZovaPlayerMenu::OnLayoutsChanged() {
  if (auto* window = qobject_cast<TfrmDesktop*>(Desktop().DesktopForm())) {
    window->RefreshLayouts();
    window->SelectCurrentSkin();
  }
}

bool TZovaPlayerMenu::EditLayout(const std::string& name, bool apply) {
  TZoDesktop& desktop = Desktop();
  // An empty name edits a snapshot of the live arrangement under the current name; a named layout
  // is loaded from the store, and a failed load returns false.
  std::string edited = name.empty() ? desktop.CurrentName() : name;
  TDesktopInfo layout;
  if (name.empty())
    layout = desktop.SnapshotDesktop();
  else if (!desktop.Store().LoadDesktopInfo(name, layout))
    return false;
  // The name is fixed in the editor, so the save below writes back under the same name.
  if (!RunLayoutEditor(edited, layout, true)) return false;
  std::string error;
  if (!desktop.Store().SaveDesktopInfo(edited, layout, &error)) {
    Prompter().ShowError(error);
    return false;
  }
  OnLayoutsChanged();
  if (apply) SwitchToLayout(edited);
  return true;
}

bool TZovaPlayerMenu::NewDesktopLayout(const std::string& name, bool apply) {
  TZoDesktop& desktop = Desktop();
  // The proposal counts the stored layouts: with two stored, it is Tr("Dispo ") followed by "3".
  std::string edited =
      name.empty() ? std::string(Tr("Dispo ")) + std::to_string(desktop.Store().DesktopCount() + 1)
                   : name;
  TDesktopInfo layout = desktop.SnapshotDesktop();
  layout.SkinFile = std::filesystem::path(desktop.CurrentSkinFile()).filename().string();
  // The loop repeats until the editor is cancelled or the name is unused. edited and layout are
  // passed by reference, so the user's edits carry over into the next round.
  for (;;) {
    if (!RunLayoutEditor(edited, layout, false)) return false;
    if (!desktop.Store().DesktopExists(edited)) break;
    Prompter().ShowMessage(FormatName(
        Tr("Une autre disposition porte déja le nom [%s], utilisez un autre nom"), edited));
  }
  std::string error;
  if (!desktop.Store().SaveDesktopInfo(edited, layout, &error)) {
    Prompter().ShowError(error);
    return false;
  }
  // The current name is set before OnLayoutsChanged, so the refreshed desktop window marks the new
  // layout.
  desktop.SetCurrentName(edited);
  OnLayoutsChanged();
  if (apply) SwitchToLayout(edited);
  return true;
}

bool TZovaPlayerMenu::DeleteDesktopLayout(const std::string& name) {
  // Nothing is deleted unless the user confirms; a failed deletion shows a message and leaves the
  // layout list as it was.
  if (!Prompter().Confirm(FormatName(Tr("Supprimer la disposition [%s] ?"), name))) return false;
  if (!Desktop().Store().DeleteDesktop(name)) {
    Prompter().ShowMessage(Tr("Echec de suppression !"));
    return false;
  }
  OnLayoutsChanged();
  return true;
}

void TZovaPlayerMenu::ShowConfigDialog() {
  // The old skin and layout are recorded before the dialog, so only values it changed take effect.
  const std::string skinBefore = Config().Player().DefaultSkinFile;
  const std::string layoutBefore = Config().Player().DefaultDesktop;
  if (!RunConfigDialog()) return;
  ApplyDesktopSettings();
  // A skin or layout chosen in the dialog shows at once, not only at the
  // next start.
  const TConfigPlayer& player = Config().Player();
  // The layout switches only when it changed, is not empty, exists in the store and differs from
  // the current one.
  if (player.DefaultDesktop != layoutBefore && !player.DefaultDesktop.empty() &&
      Desktop().Store().DesktopExists(player.DefaultDesktop) &&
      player.DefaultDesktop != GetCurrentLayoutName())
    SwitchToLayout(player.DefaultDesktop);
  if (player.DefaultSkinFile != skinBefore && !player.DefaultSkinFile.empty())
    Desktop().LoadSkinFile(player.DefaultSkinFile);
  OnLayoutsChanged();
  const std::string& language = Config().Player().PlayerLangage;
  // The comparison is with the active language rather than the previous setting, so any mismatch
  // is applied.
  if (language != Language()) ApplyLanguage(language);
  Config().SavePlayerConfig();
  std::string error;
  // A failed save that reports no message stays silent.
  if (!Config().Save(&error) && !error.empty()) Prompter().ShowError(error);
}

void TZovaPlayerMenu::OpenSkinEditor() {
  // Both this flag and the manager's flag are set around RunSkinEditor, and a second call
  // meanwhile only shows a message. The default RunSkinEditor returns at once.
  if (skinEditorOpen_) {
    Prompter().ShowMessage(Tr("L'éditeur de skin est déja ouvert !"));
    return;
  }
  skinEditorOpen_ = true;
  Desktop().SetSkinEditorOpen(true);
  RunSkinEditor();
  Desktop().SetSkinEditorOpen(false);
  skinEditorOpen_ = false;
}

}  // namespace zova
