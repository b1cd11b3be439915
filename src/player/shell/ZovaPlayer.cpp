/*
 * Runs the player the user sees: three start-up stages register the desktop windows, load the
 * layout, then write associations, apply the language and settle the tray. Playback callbacks pass
 * to the command layer first and then notify the state listener. The options dialog, skin editor,
 * update check and XDG helpers are built on first use and owned by unique pointers, which the
 * destructor releases before the desktop singleton. desktopLoaded_ gates skin installation and
 * lets a hidden start load its layout on its first showing.
 */
#include "player/shell/ZovaPlayer.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/AppPaths.h"
#include "common/FunLib.h"
#include "common/Translate.h"
#include "engine/backends/bass/AEBassTest.h"
#include "engine/backends/fmod/AEFModTest.h"
#include "engine/core/AudioSession.h"
#include "net/ThreadCheckNewVersion.h"
#include "player/ZoConfig.h"
#include "player/shell/PlayerDialogs.h"
#include "player/shell/PlayerShell.h"
#include "player/windows/FrmAudioFileInfoTag.h"
#include "player/windows/FrmDebugConsole.h"
#include "player/windows/FrmHelpKeys.h"
#include "player/windows/FrmLogViewer.h"
#include "player/windows/FrmPlayList.h"
#include "player/windows/FrmPlayer.h"
#include "player/windows/config/ConfigFrameRegList.h"
#include "player/windows/config/ConfigPageContext.h"
#include "player/windows/config/ConfigPages.h"
#include "player/windows/config/FrmConfigDialogOtlk.h"
#include "player/xdg/XdgApplications.h"
#include "player/xdg/XdgAssociations.h"
#include "player/xdg/XdgAutostart.h"
#include "skins/desktop/FrmDesktop.h"
#include "skins/desktop/ZoDesktop.h"
#include "skins/editor/DlgSkinFormEditor.h"
#include "skins/editor/QtSkinEditorFiles.h"
#include "skins/form/ProtoZovaForm.h"
#include "skins/form/SkinFolders.h"
#include "skins/form/SkinInstaller.h"

namespace zova {

// The delay starts at the check's own default; SetVersionCheckDelay only matters before
// StartVersionCheck runs.
TZovaPlayer::TZovaPlayer(TZoConfig& config, TPlayerPrompter& prompter, TPlayerShell& shell,
                         TPlayerDialogs& dialogs, std::vector<std::string> parameters)
    : TZovaPlayerInterf(config, prompter, shell, dialogs, std::move(parameters)),
      versionCheckDelay_(TThreadCheckNewVersion::kStartDelay) {}

TZovaPlayer::~TZovaPlayer() {
  // The check's wait or download ends at once; its end is not reported.
  versionCheck_.reset();
  // Dropping the context after the thread also discards any report already queued for it.
  versionCheckContext_.reset();
  skinEditor_.reset();
  configDialog_.reset();
  TZoConfigFrameRegList::FreeInstance();
  // The windows call the command layer: they go before it does.
  if (TZoDesktop::Exists()) TZoDesktop::FreeInstance();
}

// Built once; the autostart and association helpers are made here too, because the context keeps
// raw pointers to them, which stay valid while the player owns them.
TConfigPageContext& TZovaPlayer::ConfigContext() {
  if (configContext_) return *configContext_;
  const std::string executable = QCoreApplication::applicationFilePath().toStdString();
  autostart_ = std::make_unique<TXdgAutostart>(executable);
  Associations();
  auto c = std::make_unique<TConfigPageContext>();
  c->Config = &Config();
  c->Asker = &Prompter();
  c->ListLayouts = [this] { return Desktop().Store().ListDesktops(); };
  c->ListLanguages = [] { return AvailableLanguages(); };
  c->CurrentLanguage = [this] { return Language(); };
  c->ChooseFolder = [this](const std::string& title, const std::string& folder) {
    return Dialogs().ChooseFolder(title, folder);
  };
  // Only the first chosen file is kept; a cancelled dialog gives an empty string.
  c->ChooseFile = [this](const std::string& filter, const std::string& folder) {
    const auto files = Dialogs().OpenFiles(filter, folder);
    return files.empty() ? std::string() : files.front();
  };
  // Colours are packed with red in the low byte, then green, then blue: 0x0000FF is pure red. A
  // cancelled dialog returns false and leaves color untouched.
  c->ChooseColor = [](uint32_t& color) {
    const QColor chosen =
        QColorDialog::getColor(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    if (!chosen.isValid()) return false;
    color = static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
            static_cast<uint32_t>(chosen.blue()) << 16;
    return true;
  };
  c->OpenUrl = [](const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
  };
  c->Autostart = autostart_.get();
  c->Associations = associations_.get();
  c->Executable = executable;
  c->ListImageEditors = [] { return ListImageApplications(); };
  // Each call makes a fresh pair of probes, owned by the caller.
  c->MakeDriverProbes = [] {
    std::vector<std::unique_ptr<TAEDll>> probes;
    probes.push_back(std::make_unique<TAEBassTest>());
    probes.push_back(std::make_unique<TAEFModTest>());
    return probes;
  };
  // RunConfigDialog reads this flag after the dialog closes.
  c->EngineSettingsChanged = [this] { engineChanged_ = true; };
  configContext_ = std::move(c);
  return *configContext_;
}

TXdgAssociations& TZovaPlayer::Associations() {
  if (!associations_)
    associations_ = std::make_unique<TXdgAssociations>(
        QCoreApplication::applicationFilePath().toStdString(), RegisteredFileTypes());
  return *associations_;
}

bool TZovaPlayer::RegisterFileAssociations(std::string* error) {
  // Nothing is written for a user who never asked for associations: the
  // installed desktop entry and MIME package already offer the player.
  const std::string& list = Config().Player().WinExtLink;
  std::vector<std::string> extensions;
  // Fields are numbered from 1 up to FieldCount; each is trimmed and empty ones are dropped.
  for (int i = 1, n = FieldCount(' ', list); i <= n; ++i) {
    const std::string field = GetField(' ', i, list);
    if (const std::string_view extension = TrimBlanks(field); !extension.empty())
      extensions.emplace_back(extension);
  }
  // With no extensions listed nothing is written, error is left untouched and the result is
  // success.
  if (extensions.empty()) return true;
  return Associations().RegisterFileAssociations(extensions, error);
}

void TZovaPlayer::StartVersionCheck() {
  // Runs at most once per player: a second call returns while versionCheck_ exists, and the
  // setting turned off means no check.
  if (!Config().Player().AutoCheckNewVersion || versionCheck_) return;
  versionCheckContext_ = std::make_unique<QObject>();
  QObject* context = versionCheckContext_.get();
  // The end comes on the check's thread: the report goes to this one, and
  // only a newer version is worth a message.
  versionCheck_ = std::make_unique<TThreadCheckNewVersion>(
      [this, context](int code, const std::string& report) {
        // code and report are copied into the queued call, so it does not depend on anything the
        // check thread keeps.
        QMetaObject::invokeMethod(
            context,
            [this, code, report] {
              if (TThreadCheckNewVersion::ShouldShowReport(code)) Prompter().ShowMessage(report);
            },
            Qt::QueuedConnection);
      });
  // The delay must be set before Start.
  versionCheck_->SetStartDelay(versionCheckDelay_);
  versionCheck_->Start();
}

TConfigDialogOutlook& TZovaPlayer::ConfigDialog() {
  // Pages are registered only when the registry is empty, so repeated calls do not add them twice.
  if (TZoConfigFrameRegList::Instance().Records().empty()) RegisterConfigPages();
  if (!configDialog_) configDialog_ = std::make_unique<TConfigDialogOutlook>(ConfigContext());
  return *configDialog_;
}

bool TZovaPlayer::RunConfigDialog() {
  // Cleared first, so only changes made during this run lead to the offer.
  engineChanged_ = false;
  const bool confirmed = ConfigDialog().Execute();
  if (engineChanged_) OfferEngineRestart();
  return confirmed;
}

void TZovaPlayer::OfferEngineRestart() {
  // Cleared again, so a later call with no new change does not ask a second time.
  engineChanged_ = false;
  if (!Prompter().Confirm(Tr("Les réglages du moteur audio ont changé. Les appliquer maintenant ?\n"
                             "(sinon ils seront pris en compte au prochain démarrage)")))
    return;
  ReopenAudio();
}

void TZovaPlayer::ApplyLanguage(const std::string& language) {
  // The base applies the language first, so the pages registered again below take their captions
  // in it.
  TZovaPlayerInterf::ApplyLanguage(language);
  // The pages' captions follow the language.
  UnregisterConfigPages();
  RegisterConfigPages();
  // Only an existing dialog needs its bar rebuilt; one built later reads the fresh registry.
  if (configDialog_) {
    configDialog_->Dialog().RebuildBar();
    configDialog_->Retranslate();
  }
}

void TZovaPlayer::RegisterWindows() {
  // Each registration gives a factory, a form name, a flag and the address of the member through
  // which this class reaches that window afterwards.
  TZoDesktop& desktop = Desktop();
  // The shell's system-button pictures for every window.
  desktop.SetSystemButtonPictures(Shell().SystemButtonPictures());
  // "Bureau", the full-screen window that can host the others; its tray
  // button drops the player's main menu.
  desktop.RegisterDesktopForm(
      [this]() -> std::unique_ptr<QWidget> {
        auto window = CreateDeskForm<TfrmDesktop>(Desktop());
        window->ApplySettings(DesktopWindowSettings());
        window->SetActions(DesktopWindowActions(
            [this](const QPoint& at) { PopupMainMenu(at); },
            [this] {
              // This button checks at once on this thread and shows whatever report comes back,
              // unlike the background check, which speaks only of a newer version.
              TThreadCheckNewVersion check;
              std::string report;
              check.CheckForNewVersion("", report);
              Prompter().ShowMessage(report);
            }));
        return window;
      },
      "frmDesktop", "panel1", false, &desktopWindow_);
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmPlayer>(*this); },
      "frmPlayer", true, &player_);
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmPlayList>(*this); },
      "frmPlayList", true, &playlist_);
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmAudioFileInfoTag>(*this); },
      "frmAudioFileInfoTag", true, &info_);
  desktop.RegisterForm(
      []() -> std::unique_ptr<QWidget> { return std::make_unique<TfrmHelpKeys>(); }, "frmKeyHelp",
      false, &keyHelp_);
  if (DebugWindows()) RegisterDebugWindows(desktop);
}

// The debug console and the log viewer (created with the desktop, so that
// it logs every notification from then on).
void TZovaPlayer::RegisterDebugWindows(TZoDesktop& desktop) {
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmDebugConsole>(*this); },
      "frmDebugConsole", true, &debugConsole_);
  desktop.RegisterForm(
      [this]() -> std::unique_ptr<QWidget> { return CreateDeskForm<TfrmLogViewer>(*this); },
      "frmLogViewer", true, &logViewer_);
}

void TZovaPlayer::ToggleDebugConsole() {
  // Toggles a console that already exists, or one that debug windows allow; otherwise does
  // nothing.
  if (debugConsole_ != nullptr || DebugWindows()) Desktop().ToggleFormRef(&debugConsole_);
}

void TZovaPlayer::ToggleLogViewer() {
  if (logViewer_ != nullptr || DebugWindows()) Desktop().ToggleFormRef(&logViewer_);
}

void TZovaPlayer::StartStage1() {
  TZovaPlayerInterf::StartStage1();
  // The language is chosen this early only for the splash; stage 3 applies it fully.
  if (ShowSplash()) {
    // The splash speaks the user's language.
    SelectLanguage(Config().Player().PlayerLangage, AppPaths::ShippedDataDir() / "locale");
    Shell().ShowSplash();
    ReportStartProgress("Initialisation");
  }
  ReportStartProgress("Creation fenêtre principale");
  // The tray stays at tiSelecting until stage 3 moves it to rest.
  Shell().SetTrayImage(TPlayerShell::tiSelecting);
}

void TZovaPlayer::StartStage2() {
  TZovaPlayerInterf::StartStage2();
  ReportStartProgress("Initialisation du bureau");
  Shell().ShowDebugItems(DebugWindows());
  // Windows are registered and desktop settings applied before any layout loads; a hidden start
  // defers the loading to ShowApplication.
  RegisterWindows();
  ApplyDesktopSettings();
  if (!StartHidden()) LoadDesktop();
  // Handles pending events before stage 3, so the windows just shown can paint.
  QCoreApplication::processEvents();
}

void TZovaPlayer::LoadDesktop() {
  TZoDesktop& desktop = Desktop();
  const std::string layout = desktop.StartLayoutName(Config().Player().DefaultDesktop);
  // An empty layout name passes false, leaving the choice of layout to the desktop.
  desktop.LoadDesktopAndShow(!layout.empty(), layout, Config().Player().DefaultSkinFile);
  if (DebugWindows()) desktop.CreateForm(desktop.Current().IndexOf("frmLogViewer"));
  desktop.ShowPlayerIfNone(&player_);
  // Set before the update check starts, so a hidden start checks only once the desktop is first
  // shown.
  desktopLoaded_ = true;
  StartVersionCheck();
}

void TZovaPlayer::StartStage3() {
  TZovaPlayerInterf::StartStage3();
  std::string error;
  // A failure is only logged to stderr; start-up goes on.
  if (!RegisterFileAssociations(&error))
    std::fprintf(stderr, "zova: the file associations could not be written: %s\n", error.c_str());
  ApplyLanguage(Config().Player().PlayerLangage);
  Shell().CloseSplash();
  // Only the start-up picture is replaced; if playback has already set another picture, it stays.
  if (Shell().TrayImage() == TPlayerShell::tiSelecting) Shell().SetTrayImage(TPlayerShell::tiIdle);
  if (StartHidden()) HideApplication();
  // A pending skin is installed only when the desktop is shown; InstallSkinFile would ignore it
  // anyway before loading.
  if (!StartHidden() && !PendingSkinFile().empty()) InstallSkinFile(PendingSkinFile());
}

void TZovaPlayer::InstallSkinFile(const std::string& fileName) {
  // Before the desktop is loaded there is no skin to replace, so the call does nothing.
  if (!desktopLoaded_) return;
  // The skin applied becomes the settings' skin, as choosing it does.
  class TTarget : public TSkinInstallTarget {
   public:
    TTarget(TZoDesktop& desktop, TZoConfig& config) : desktop_(desktop), config_(config) {}
    std::string CurrentSkinFile() const override { return desktop_.CurrentSkinFile(); }
    bool LoadSkinFile(const std::string& file) override {
      // The settings take the new skin only when it loads successfully.
      if (!desktop_.LoadSkinFile(file)) return false;
      config_.Player().DefaultSkinFile = file;
      return true;
    }
    // The list is refreshed once by OnLayoutsChanged after installing, so this hook does nothing.
    void SkinListChanged() override {}

   private:
    TZoDesktop& desktop_;
    TZoConfig& config_;
  } target(Desktop(), Config());
  std::error_code ec;
  const auto folder = WritableSkinFolder(Config().Skin().FormEditor.DirSkinForm);
  // A failure to create the folder is ignored here.
  std::filesystem::create_directories(folder, ec);
  ::zova::InstallSkinFile(fileName, folder, target, Prompter());
  OnLayoutsChanged();
}

void TZovaPlayer::ShowApplication() {
  // The first showing of a hidden start loads the layout under a wait cursor and splash;
  // restoreOverrideCursor pairs with the setOverrideCursor call.
  if (!desktopLoaded_) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Shell().ShowSplash();
    ReportStartProgress("Chargement du bureau");
    LoadDesktop();
    Shell().CloseSplash();
    QGuiApplication::restoreOverrideCursor();
  }
  TZovaPlayerInterf::ShowApplication();
  Shell().BringToFront();
}

void TZovaPlayer::HideApplication() {
  TZovaPlayerMenu::HideApplication();
}

void TZovaPlayer::ReceiveHandover(const std::vector<std::string>& parameters, bool foreground) {
  // Loaded: to the front. Not loaded and no tray window: show, which loads the layout. Not loaded
  // with a tray: stays hidden. Parameters are parsed in every case.
  if (foreground) {
    // Without a tray a hidden player would stay out of reach: it shows.
    if (desktopLoaded_)
      Shell().BringToFront();
    else if (!Shell().ShellWindowExists())
      ShowApplication();
  }
  if (!parameters.empty()) ParseParameterList(parameters);
}

void TZovaPlayer::SetLoop(bool loop) {
  TZovaPlayerCmd::Playlist().SetLoop(loop);
  StateChanged();
}

void TZovaPlayer::OnUpdateSongList(int action, const std::vector<int>& ids) {
  // Each notification runs the base first, so the listener sees the state already updated.
  TZovaPlayerInterf::OnUpdateSongList(action, ids);
  StateChanged();
}

void TZovaPlayer::OnSelectSong() {
  TZovaPlayerInterf::OnSelectSong();
  StateChanged();
}

void TZovaPlayer::OnPlaySong() {
  TZovaPlayerInterf::OnPlaySong();
  StateChanged();
}

void TZovaPlayer::OnStopSong() {
  TZovaPlayerInterf::OnStopSong();
  StateChanged();
}

void TZovaPlayer::OnPauseSong() {
  TZovaPlayerInterf::OnPauseSong();
  StateChanged();
}

void TZovaPlayer::OnVolumeChange() {
  TZovaPlayerInterf::OnVolumeChange();
  StateChanged();
}

bool TZovaPlayer::PopupMainMenu(const QPoint& at) {
  return Shell().PopupMainMenu(at);
}

void TZovaPlayer::OnSongTitleChange() {
  TZovaPlayerInterf::OnSongTitleChange();
  StateChanged();
}

void TZovaPlayer::TogglePlaylistWindow() {
  Desktop().ToggleFormRef(&playlist_);
}

void TZovaPlayer::ToggleInfoWindow() {
  Desktop().ToggleFormRef(&info_);
}

void TZovaPlayer::ShowSongInfo(int index, bool reveal) {
  // reveal makes the window visible first; if it is still hidden or is not the info form, no tag
  // is shown.
  if (reveal) Desktop().SetFormVisible(&info_, true);
  auto* info = qobject_cast<TfrmAudioFileInfoTag*>(info_);
  if (info == nullptr || !info->isVisible()) return;
  info->ShowAudioFileInfo(Playlist().GetShared(index));
}

void TZovaPlayer::NewDesktopLayout() {
  TZovaPlayerMenu::NewDesktopLayout("", true);
}

std::vector<std::string> TZovaPlayer::LayoutNames() {
  return Desktop().Store().ListDesktops();
}

void TZovaPlayer::OpenVolumeControl() {
  // The desktop's mixer, the first one installed.
  for (const char* program : {"pavucontrol", "pavucontrol-qt"}) {
    if (QProcess::startDetached(QString::fromLatin1(program), {})) return;
  }
}

void TZovaPlayer::RunSkinEditor() {
  TZoDesktop& desktop = Desktop();
  // The editor and its file helper are built once; the helper is given the editor as its parent
  // only after both exist.
  if (!skinEditor_) {
    skinEditorFiles_ = std::make_unique<TQtSkinEditorFiles>();
    skinEditor_ = std::make_unique<TDlgSkinFormEditor>(Prompter(), *skinEditorFiles_);
    skinEditorFiles_->SetParent(skinEditor_.get());
  }
  TSkinEditorSettings settings;
  const TConfigSkin& skin = Config().Skin();
  settings.DirSkinForm = skin.FormEditor.DirSkinForm;
  settings.DirSkinFormTemplate = skin.FormEditor.DirSkinFormTemplate;
  settings.DirSkinBox = skin.BoxEditor.DirSkinBox;
  settings.DirFillBmp = skin.BoxEditor.DirFillBmp;
  settings.CmdImgEdit = skin.BoxEditor.CmdImgEdit;
  settings.BackgroundColor = Config().Player().BackgroundColor;
  settings.AskUnmatchedBoxes = Config().Player().RegDebugWin;
  TDlgSkinFormEditor::TResult result;
  // Recording is suspended while the editor works on the windows and resumed once Execute returns.
  desktop.SuspendRecording(true);
  desktop.ShowAll(true);
  result = skinEditor_->Execute(desktop.GetForms(true), desktop.CurrentSkinFile(), settings);
  desktop.SuspendRecording(false);
  // A saved skin is reloaded and the layout list refreshed; otherwise ReapplySkin restores what
  // the windows had before.
  if (!result.Cancelled && !result.SavedFile.empty()) {
    desktop.ReloadSkinFile(result.SavedFile.string());
    OnLayoutsChanged();
  } else {
    desktop.ReapplySkin();
  }
}

std::vector<std::string> TZovaPlayer::AudioPathNames() const {
  const TAudioPath& path = GetAudioPath();
  // Always three names, in the order session, group, channel.
  return {path.session, path.group, path.channel};
}

void TZovaPlayer::SetAudioPathNames(const std::string& session, const std::string& group,
                                    const std::string& channel) {
  // The current user is kept; only the three names change.
  SetAudioPath(GetAudioPath().user, session, group, channel);
}

std::vector<std::string> TZovaPlayer::VariableNames(const std::string& path) {
  std::vector<std::string> names;
  if (Session() == nullptr) return names;
  // Query answers comma-separated items; each name=value item gives its name and an item without
  // '=' is kept whole: "vol=50,mute" gives "vol" and "mute". With no session the list is empty.
  for (const std::string& item : SplitCommaText(Session()->Query(path + "/?"))) {
    const size_t eq = item.find('=');
    names.push_back(eq == std::string::npos ? item : item.substr(0, eq));
  }
  return names;
}

void TZovaPlayer::OnTimer(int64_t elapsed) {
  // Stored before the base handles the tick, so Clock() already gives the new time during that
  // handling.
  clock_ = elapsed;
  TZovaPlayerInterf::OnTimer(elapsed);
}

}  // namespace zova
