/*
 * Drives the player by turning user actions, command-line parameters and channel events into text
 * instructions submitted to one engine session. It owns the session, a playlist and a timer. The
 * constructor opens the session and throws EPlayerExit when it cannot. Start then runs three
 * stages: reading the parameters, creating the main channel, and filling the first playlist.
 * Commands given with "execmd" run only after these stages. The timer pumps the engine at 5, 10
 * and 20 ms cadences and dozes when the engine is idle. Channel events come back through
 * OnChannelEvent, which plays the next song, stops or marks songs. Shutdown writes back the
 * settings, closes the session and saves the playlist, once only.
 */
#include "player/ZovaPlayerCmd.h"

#include <QCoreApplication>
#include <algorithm>
#include <clocale>
#include <system_error>

#include "common/AppPaths.h"
#include "common/FunLib.h"
#include "engine/config/XMLCfgFile.h"
#include "engine/core/AudioSession.h"
#include "engine/core/ResultCodes.h"
#include "engine/objects/AEVAudioGroup.h"
#include "engine/objects/AEVChannel.h"
#include "media/PLSFile.h"
#include "media/SchemeRegistry.h"
#include "player/PlayerExit.h"
#include "player/PlayerPrompter.h"
#include "player/ZoConfig.h"
#include "render/ThreadedTimer.h"

namespace zova {

namespace {

// Instructions prefixed "[0001]" answer as 't' events whose high value is this id.
constexpr int kSelectionId = 1;      // the id of the "SETFILEID" instruction
constexpr int kDefaultVolume = 128;  // a new channel's volume

// The tail of the name is compared without regard to case, so "x.SKN" matches ".skn".
bool HasExtension(const std::string& name, std::string_view extension) {
  return name.size() >= extension.size() &&
         EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension);
}

}  // namespace

TZovaPlayerCmd::TZovaPlayerCmd(TZoConfig& config, TPlayerPrompter& prompter,
                               std::vector<std::string> parameters)
    : config_(config),
      prompter_(prompter),
      parameters_(std::move(parameters)),
      playlist_(std::make_unique<TAudioFileList>()) {
  // The new list becomes the current one before anything else can add to it.
  TAudioFileList::SetCurrentList(playlist_.get());
  // The fields are user, session, group and channel, and channelPath is then the group path
  // followed by "/A".
  path_ = {"player", "main_session", "AG1", "A", {}};
  path_.channelPath = GroupPath() + "/" + path_.channel;

  std::string reason;
  // A throwing constructor never runs the destructor, so the current list is reset by hand here
  // before the throw.
  if (!OpenPlayerSession(reason)) {
    TAudioFileList::SetCurrentList(nullptr);
    prompter_.ShowMessage("Echec de création de la session du player !");
    throw EPlayerExit(1, reason);
  }
  // A missing group only gives a warning; the constructor goes on.
  if (dynamic_cast<TAEVAudioGroup*>(engine_.GetVarValue(GroupPath())) == nullptr)
    prompter_.ShowMessage("GetVarDump [" + GroupPath() + "] = Nil !");

  timer_ = std::make_unique<TThreadedTimer>();
  // Created disabled; StartStage1 enables it.
  timer_->SetEnabled(false);
  timer_->SetInterval(10);
  // The callback receives the elapsed milliseconds that OnTimer compares its stamps with.
  timer_->SetOnTimer([this](TThreadedTimer& timer) { OnTimer(timer.EllapsedTime()); });
  // The timer dozes while the engine is idle; events and instructions wake it.
  TAudioEngine::SetWakeHandler(this, [timer = timer_.get()] { timer->Wake(); });

  // Copied from the settings so that command-line options can override them without changing the
  // settings.
  showSplash_ = config_.Player().ShowSplashScreen;
  debugWindows_ = config_.Player().RegDebugWin;
}

TZovaPlayerCmd::~TZovaPlayerCmd() {
  // Shutdown does nothing when it already ran.
  Shutdown();
}

// --- Start-up

void TZovaPlayerCmd::Start() {
  // started_ stays false during the stages, so an "execmd" read now is deferred, not run at once.
  started_ = false;
  // An end asked for during a stage (the main channel missing) ends the start.
  StartStage1();
  if (!exitRequested_) StartStage2();
  if (!exitRequested_) StartStage3();
  if (exitRequested_) return;
  started_ = true;
  // Deferred commands run only now, once the main channel and the first playlist exist.
  if (!pendingCommands_.empty()) {
    std::string commands = std::move(pendingCommands_);
    pendingCommands_.clear();
    ExecuteCommandList(commands);
  }
}

void TZovaPlayerCmd::StartStage1() {
  // With the "C" numeric locale, '.' is the decimal point for the C library's number formatting
  // and parsing.
  std::setlocale(LC_NUMERIC, "C");
  // Empty text means the parameter list given to the constructor.
  ParseParameters("");
  if (timer_) timer_->SetEnabled(true);
}

void TZovaPlayerCmd::StartStage2() {
  ReportStartProgress("Creation canal principal");
  // A failure to create the channel comes back through OnResult.
  Send("*:" + path_.group + ":CREATECHANNEL:" + path_.channel);
  Send("*:" + path_.channelPath + ":MONITOR:FAST");
  // The volume the user left the player at.
  const int volume = config_.Player().PlayerVolume;
  // Sent only when the volume differs from a new channel's default of 128.
  if (volume != kDefaultVolume) SetVolume(volume);
  engine_.TickSessions();
  engineReady_ = true;
}

void TZovaPlayerCmd::StartStage3() {
  const TConfigPlayer& settings = config_.Player();
  // Files named on the command line take the place of the last playlist.
  if (!pendingFiles_.empty()) {
    std::vector<std::string> files = std::move(pendingFiles_);
    pendingFiles_.clear();
    AddFilesToPlaylist(files, settings.NewPlayListOnLoad);
  } else if (settings.LoadLastPlaylist) {
    ReportStartProgress("Chargement liste précédente");
    std::error_code ec;
    const auto last = LastPlaylistFileName();
    // An error while checking counts as no file, so nothing is loaded.
    if (std::filesystem::is_regular_file(last, ec)) {
      // It continues with the entry the user left it at.
      resumeEntry_ = ResumeEntryName(last.string(), settings.LastPlaylistEntry);
      // The name and place of the saved entry guide SelectAfterAdding. The place is reset to -1
      // after adding, so later additions do not resume it.
      resumeIndex_ = settings.LastPlaylistEntry;
      AddFile(last.string());
      resumeIndex_ = -1;
    }
    if (settings.PlayLastPlayList) Play();
  }
}

void TZovaPlayerCmd::ParseParameters(const std::string& text) {
  if (text.empty()) {
    ParseParameterList(parameters_);
    return;
  }
  std::vector<std::string> pieces;
  // Splits on '|' with the fields numbered from 1.
  const int count = FieldCount('|', text);
  for (int i = 1; i <= count; ++i) pieces.push_back(GetField('|', i, text));
  ParseParameterList(pieces);
}

void TZovaPlayerCmd::ParseParameterList(const std::vector<std::string>& pieces) {
  std::vector<std::string> kept;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    // An address or an existing file may hold "=": it is a file, not an option.
    if (piece.find('=') != std::string::npos && !IsAddressOrPath(piece)) {
      HandleOption(GetField('=', 1, piece), GetField('=', 2, piece));
      continue;
    }
    kept.push_back(piece);
  }
  std::vector<std::string> files;
  for (const std::string& piece : kept)
    if (!HandleSwitch(piece)) files.push_back(Absolute(piece));
  if (!files.empty()) {
    // Before the main channel exists the files wait for StartStage3, replacing any files still
    // pending.
    if (engineReady_)
      AddFilesToPlaylist(files, config_.Player().NewPlayListOnLoad);
    else
      pendingFiles_ = std::move(files);
  }
  // After the start, an "execmd" passed in later runs at once.
  if (started_ && !pendingCommands_.empty()) {
    std::string commands = std::move(pendingCommands_);
    pendingCommands_.clear();
    ExecuteCommandList(commands);
  }
}

void TZovaPlayerCmd::HandleOption(const std::string& key, const std::string& value) {
  // Only "TRUE", in any case, turns an option on: "true" turns it on, while "1" turns it off.
  // "execmd" keeps the whole value, replacing any command list still pending.
  const bool on = AsciiUpper(value) == "TRUE";
  if (key == "splashscreen")
    showSplash_ = on;
  else if (key == "starthidden")
    startHidden_ = on;
  else if (key == "regdebugwin")
    debugWindows_ = on;
  else if (key == "execmd")
    pendingCommands_ = value;
}

bool TZovaPlayerCmd::HandleSwitch(const std::string& piece) {
  // Either switch asks for exit code 0.
  if (piece == "--exit" || piece == "--kill") {
    RequestExit(0);
    return true;
  }
  // Both are accepted and ignored, so they are not taken as file names.
  if (piece == "--setforeground-on" || piece == "--setforeground-off") return true;
  if (HasExtension(piece, ".skn")) {
    const std::string name = Absolute(piece);
    // With a desktop loaded the skin is installed now. Otherwise it waits, and the player will not
    // start hidden.
    if (DesktopLoaded()) {
      InstallSkinFile(name);
    } else {
      pendingSkinFile_ = name;
      startHidden_ = false;
    }
    return true;
  }
  return false;
}

void TZovaPlayerCmd::ExecuteCommandList(const std::string& list) {
  const int count = FieldCount(';', list);
  // Runs each ';'-separated command, trimmed of blanks.
  for (int i = 1; i <= count; ++i) ExecuteCommand(std::string(TrimBlanks(GetField(';', i, list))));
}

int TZovaPlayerCmd::ExecuteCommand(const std::string& command) {
  // Only the first word counts, upper-cased. Unknown words do nothing, and the result is always 1.
  const std::string word = AsciiUpper(GetField(' ', 1, TrimBlanks(command)));
  if (word == "PLAY")
    Play();
  else if (word == "STOP")
    Stop();
  else if (word == "PAUSE")
    Pause();
  else if (word == "NEXT")
    PlayNext();
  else if (word == "PREV")
    PlayPrevious();
  else if (word == "FIRST")
    PlayFirst();
  else if (word == "LAST")
    PlayLast();
  else if (word == "CLEARPLAYLIST")
    ClearPlaylist();
  return 1;
}

bool TZovaPlayerCmd::IsAddressOrPath(const std::string& piece) {
  // A colon at position 0 or 1, as in "C:", does not count as an address. Otherwise the text must
  // have "://" after the colon or begin with a prefix the scheme registry knows, colon included.
  const size_t colon = piece.find(':');
  if (colon != std::string::npos && colon > 1 &&
      (piece.compare(colon, 3, "://") == 0 ||
       TSchemeRegistry::Instance().IsRegistered(std::string_view(piece).substr(0, colon + 1))))
    return true;
  std::error_code ec;
  // Any other piece counts only when it exists on disk.
  return std::filesystem::exists(piece, ec);
}

std::string TZovaPlayerCmd::Absolute(const std::string& piece) {
  std::error_code ec;
  const size_t colon = piece.find(':');
  const bool address =
      colon != std::string::npos && colon > 1 &&
      (piece.compare(colon, 3, "://") == 0 ||
       TSchemeRegistry::Instance().IsRegistered(std::string_view(piece).substr(0, colon + 1)));
  // Callers pass non-empty pieces, since empty ones are skipped before. An address that is not
  // also a file, or a path starting with '/', is returned unchanged.
  if ((address && !std::filesystem::exists(piece, ec)) || piece.front() == '/') return piece;
  auto full = std::filesystem::absolute(piece, ec);
  // When the absolute path cannot be formed, the piece is returned as given.
  return ec ? piece : full.string();
}

void TZovaPlayerCmd::RequestExit(int code) {
  exitRequested_ = true;
  exitCode_ = code;
  // Start checks exitRequested_ between its stages, and a running Qt event loop ends with the same
  // code.
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

bool TZovaPlayerCmd::ConfirmAndExit(int code) {
  // A running load always asks for confirmation, even when ConfirmExit is off.
  if (loading_) {
    if (!prompter_.Confirm("Un chargement est toujours en cours\n\r\n\rEtes vous sûr de vouloir "
                           "quitter le player ?"))
      return false;
  } else if (config_.Player().ConfirmExit) {
    if (!prompter_.Confirm("Etes vous sûr de vouloir quitter le player ?")) return false;
  }
  RequestExit(code);
  return true;
}

// --- Engine

bool TZovaPlayerCmd::Send(const std::string& text) {
  // Returns false without a session, or when the session refuses the text.
  return session_ != nullptr && session_->Submit(text);
}

void TZovaPlayerCmd::Subscribe() {
  // Unsubscribe builds the same handler on the same path, so the two calls match.
  engine_.Subscribe(path_.channelPath, MakeEventProc<&TZovaPlayerCmd::OnChannelEvent>(this));
}

void TZovaPlayerCmd::Unsubscribe() {
  engine_.Unsubscribe(path_.channelPath, MakeEventProc<&TZovaPlayerCmd::OnChannelEvent>(this));
}

void TZovaPlayerCmd::OnTimer(int64_t elapsed) {
  if (session_ == nullptr) return;
  // Whatever is posted or submitted from here on wakes the timer again.
  const uint64_t wakeSerial = timer_ ? timer_->WakeSerial() : 0;
  const bool idleBefore = engine_.IsIdle();
  bool ranAll = true;
  // Three cadences on elapsed milliseconds: fast ticks every 5, events and sessions every 10,
  // standard ticks every 20. With the 10 ms interval, a cycle at 30 after stamps at 20 runs the
  // first two and skips the third, which leaves ranAll false.
  if (elapsed - fastStamp_ >= 5) {
    engine_.TickFast();
    fastStamp_ = elapsed;
  } else {
    ranAll = false;
  }
  if (elapsed - eventStamp_ >= 10) {
    engine_.DispatchEvents();
    engine_.TickSessions();
    eventStamp_ = elapsed;
  } else {
    ranAll = false;
  }
  // The session is checked again after the event handlers above have run.
  if (session_ == nullptr || elapsed - stdStamp_ < 20) {
    ranAll = false;
  } else {
    engine_.TickStd();
    stdStamp_ = elapsed;
    // In preview mode, past previewDuration_ ms a playing channel moves to the next song, or stops
    // at the end of the list. A stopped channel is sent Stop only once.
    if (previewMode_ && GetPositionMs() > previewDuration_) {
      if (playing_) {
        if (!PlayNext()) Stop();
      } else if (!previewStopSent_) {
        // Once: a stopped channel may keep its position.
        Stop();
        previewStopSent_ = true;
      }
    }
  }
  // A whole cycle found the engine idle before and after it: nothing will
  // change until an event or an instruction arrives, and either wakes the
  // timer again. Until then it dozes instead of waking a hundred times a
  // second for nothing.
  if (ranAll && idleBefore && timer_ && !KeepTicking() && engine_.IsIdle())
    timer_->Doze(wakeSerial);
}

void TZovaPlayerCmd::OnResult(TAudioSession* session, const std::string& text, int32_t code) {
  OnStdCon(session, text, code);
  // Any failed result that mentions CREATECHANNEL offers Abort, which ends with code 2, or Ignore.
  if (code != 0 && text.find("CREATECHANNEL") != std::string::npos) {
    if (prompter_.AbortOrIgnore(
            "TZovaPlayerCmd.Create : Impossible d'allouer le canal audio principal !\n\r" + text))
      RequestExit(2);
  }
}

void TZovaPlayerCmd::OnChannelEvent(const std::string& path, const std::string& letters, int high,
                                    int low) {
  // Events of any other channel are ignored; paths are compared without regard to case.
  if (!EqualsNoCase(path, path_.channelPath)) return;
  // Most recent first: handle the oldest first.
  for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
    switch (*it) {
      case 'C':
      case 's':
        OnStopSong();
        break;
      // At the end of a song the next one follows while playing, and playback stops at the end of
      // the list.
      case 'E':
        if (!playing_)
          Stop();
        else if (!PlayNext())
          Stop();
        break;
      case 'M':
        OnPanningChange();
        break;
      case 'P':
        OnPauseSong();
        break;
      case 'S':
        OnPlaySong();
        break;
      case 'V':
        OnVolumeChange();
        break;
      case '^':
        OnPositionChange();
        break;
      case 'T':
        OnSongTitleChange();
        break;
      case 't':
        // Only answers to the SETFILEID instruction are handled: low is 0 on success, otherwise an
        // error code.
        if (high != kSelectionId) break;
        if (low == 0) {
          OnSelectSong();
          break;
        }
        // The failed song is marked unplayable, so Play will refuse it until SelectSong marks it
        // again.
        if (TAudioFile* song = playlist_->Current()) song->SetPlayable(false);
        lastSelectionError_ = low;
        OnSelectSongFailed();
        if (playing_) SkipOrStop();
        // The LastFM account warning is shown at most once per object.
        if ((low == AE_LASTFM_HANDSHAKE || low == AE_LASTFM_NO_LOGIN) && !lastFmWarned_) {
          prompter_.ShowError(
              "Le compte utilisateur LastFM n'est pas valide ! (vérifier les options dans la "
              "section LastFM)");
          lastFmWarned_ = true;
        }
        break;
      default:
        break;
    }
  }
}

// Example: with 3 songs, the third failure in a row stops playback instead of trying the next
// song. An empty list counts as 1 song. OnSelectSong resets the count.
void TZovaPlayerCmd::SkipOrStop() {
  // Every song of the playlist failed in a row: stop instead of cycling.
  if (++failedInARow_ >= std::max(1, playlist_->Count())) {
    failedInARow_ = 0;
    Stop();
    return;
  }
  if (!PlayNext()) Stop();
}

// --- Notifications with a base behaviour

void TZovaPlayerCmd::OnSelectingSong() {
  loading_ = true;
}

void TZovaPlayerCmd::OnSelectSong() {
  loading_ = false;
  failedInARow_ = 0;
  // autoPlay_ set after the playlist is replaced makes the first song that selects successfully
  // start.
  if (playing_ || autoPlay_) {
    Play();
    autoPlay_ = false;
  }
}

void TZovaPlayerCmd::OnSelectSongFailed() {
  loading_ = false;
}

// --- Playback

int TZovaPlayerCmd::SelectSong(int index) {
  // -1 keeps the current entry; an index out of range returns 0 and changes nothing.
  if (index != -1) {
    if (index < 0 || index >= playlist_->Count()) return 0;
    playlist_->SetCurrent(index);
  }
  TAudioFile* song = playlist_->Current();
  // With no current song, or an invalid one, nothing is sent and the result is 0.
  if (song == nullptr || !song->IsValid()) return 0;
  OnSelectingSong();
  song->SetPlayable(true);
  // The "[0001]" prefix matches kSelectionId, so the answer comes back as a 't' event; the index
  // is the song's place in the playlist.
  Send("[0001]*:" + path_.channelPath + ":SETFILEID:" + std::to_string(playlist_->CurrentIndex()));
  prompter_.SetTitle("ZOVA Player : " + DisplayName(*song));
  return 1;
}

void TZovaPlayerCmd::Play() {
  TAudioFile* song = playlist_->Current();
  // Only a song that SelectSong marked playable, and that did not fail since, is played.
  if (song == nullptr || !song->Playable()) return;
  Send("*:" + path_.channelPath + ":PLAY");
  playing_ = true;
  paused_ = false;
  // Re-arms the single Stop that preview mode sends.
  previewStopSent_ = false;
}

void TZovaPlayerCmd::Stop() {
  Send("*:" + path_.channelPath + ":STOP");
  playing_ = false;
  paused_ = false;
  autoPlay_ = false;
}

void TZovaPlayerCmd::Pause() {
  if (!playing_) return;
  // Toggles: PLAY resumes a paused channel.
  Send("*:" + path_.channelPath + (paused_ ? ":PLAY" : ":PAUSE"));
  paused_ = !paused_;
}

void TZovaPlayerCmd::SetVolume(int volume) {
  Send("*:" + path_.channelPath + ":SETVOL:" + std::to_string(volume));
}

void TZovaPlayerCmd::SetPosition(int64_t position) {
  Send("*:" + path_.channelPath + ":SETPOS:" + std::to_string(position));
}

void TZovaPlayerCmd::SetPan(int pan) {
  Send("*:" + path_.channelPath + ":SETPAN:" + std::to_string(pan));
}

bool TZovaPlayerCmd::PlayNext() {
  // At the end of the list nothing is selected and the result is false.
  if (!playlist_->Next()) return false;
  SelectSong(-1);
  return true;
}

void TZovaPlayerCmd::PlayPrevious() {
  playlist_->Previous();
  SelectSong(-1);
}

void TZovaPlayerCmd::PlayFirst() {
  playlist_->First();
  SelectSong(-1);
}

void TZovaPlayerCmd::PlayLast() {
  playlist_->Last();
  SelectSong(-1);
}

// --- Playlist

void TZovaPlayerCmd::SelectAfterAdding(bool wasEmpty) {
  // Only an addition to an empty list selects a song, so adding to a running list does not change
  // the song.
  if (!wasEmpty || playlist_->Count() == 0) return;
  if (resumeIndex_ >= 0) {
    // The saved entry, found by its name (entries that could not be loaded
    // again shift the others), else by its place.
    int found = -1;
    // Example: the saved entry 4 whose name now sits at 2, because two entries failed to load,
    // gives 2. An absent name falls back to 4 when the list still has that many entries.
    for (int i = 0; i < playlist_->Count() && found < 0 && !resumeEntry_.empty(); ++i)
      if (playlist_->Get(i)->FileName() == resumeEntry_) found = i;
    if (found < 0 && resumeIndex_ < playlist_->Count()) found = resumeIndex_;
    if (found >= 0) playlist_->SetCurrent(found);
  }
  // Without a current entry the first one is selected.
  SelectSong(playlist_->Current() ? -1 : 0);
}

std::string TZovaPlayerCmd::ResumeEntryName(const std::string& playlistFile, int index) {
  TPLSFile saved;
  // A negative index or an unreadable file gives an empty name, which leaves only the place to
  // resume by.
  if (index < 0 || !saved.LoadFromFile(playlistFile)) return {};
  return saved.GetFileName(index);
}

bool TZovaPlayerCmd::AddFile(const std::string& name) {
  OnLoadingFiles(true);
  const bool wasEmpty = playlist_->Count() == 0;
  const int first = playlist_->Count();
  // A result of 0 or more means the file was accepted.
  const bool accepted = playlist_->AddFile(name) >= 0;
  OnLoadingFiles(false);
  if (accepted) {
    OnUpdateSongList(slAdd, {first});
    SelectAfterAdding(wasEmpty);
  }
  return accepted;
}

void TZovaPlayerCmd::AddFiles(const std::vector<std::string>& names) {
  if (names.empty()) return;
  OnLoadingFiles(true);
  const bool wasEmpty = playlist_->Count() == 0;
  const int first = playlist_->Count();
  // A negative result counts as no file added.
  const int added = std::max(0, playlist_->AddFiles(names));
  const int count = static_cast<int>(names.size());
  OnLoadingFiles(false);
  OnUpdateSongList(slAdd, {first});
  // Example: 5 given and 3 added reports "2 erreur de chargement de 3 morceaux sur 5".
  if (added != count) {
    char text[160];
    if (count == 1)
      prompter_.ShowError("Erreur de chargement de : \n\r\n\r" + names.front());
    else if (added != 0) {
      std::snprintf(text, sizeof text, "%d erreur de chargement de %d morceaux sur %d",
                    count - added, added, count);
      prompter_.ShowError(text);
    } else {
      std::snprintf(text, sizeof text, "Erreur de chargement des %d morceaux", count);
      prompter_.ShowError(text);
    }
  }
  SelectAfterAdding(wasEmpty);
}

void TZovaPlayerCmd::AddFilesToPlaylist(const std::vector<std::string>& names, bool replace) {
  prompter_.SetBusy(true);
  if (replace && playlist_->Count() > 0) {
    Stop();
    playlist_->Clear();
    OnUpdateSongList(slClear, {});
  }
  AddFiles(names);
  prompter_.SetBusy(false);
  // Set after the selection was sent; the answer is only handled when the timer dispatches events,
  // so OnSelectSong still sees the flag and starts playback.
  if (replace) autoPlay_ = true;
}

void TZovaPlayerCmd::ClearPlaylist() {
  if (playlist_->Count() == 0) return;
  prompter_.SetBusy(true);
  Stop();
  playlist_->Clear();
  OnUpdateSongList(slClear, {});
  prompter_.SetBusy(false);
}

void TZovaPlayerCmd::RemoveSongs(const std::vector<int>& ids) {
  const int current = playlist_->CurrentIndex();
  const bool wasPlaying = playing_;
  playlist_->DeleteMany(ids);
  OnUpdateSongList(slDelete, ids);
  // Removing songs other than the current one changes nothing else. Otherwise whatever entry the
  // list now makes current is selected.
  if (std::find(ids.begin(), ids.end(), current) == ids.end()) return;
  SelectSong(-1);
  if (wasPlaying) {
    // Playback goes on with the new current song, or stops when the list is empty.
    if (playlist_->Current())
      Play();
    else if (playlist_->Count() == 0)
      Stop();
  }
}

void TZovaPlayerCmd::RemoveInvalidSongs() {
  if (playlist_->RemoveInvalid()) OnUpdateSongList(slRefresh, {});
}

void TZovaPlayerCmd::SetAudioPath(const std::string& user, const std::string& session,
                                  const std::string& group, const std::string& channel) {
  // Unsubscribe uses path_, so it runs before path_ changes.
  Unsubscribe();
  path_ = {user, session, group, channel, {}};
  path_.channelPath = GroupPath() + "/" + channel;
  Subscribe();
  Send("*:" + path_.channelPath + ":MONITOR:FAST");
}

// --- Readings

TAEVChannel* TZovaPlayerCmd::ChannelValue() {
  // Null without a session, or when the variable at the path is not a channel.
  return session_ ? dynamic_cast<TAEVChannel*>(engine_.GetVarValue(path_.channelPath)) : nullptr;
}

uint32_t TZovaPlayerCmd::GetPosition() {
  auto* value = ChannelValue();
  // The engine's value is narrowed to 32 bits unsigned.
  return value ? static_cast<uint32_t>(value->Position) : 0;
}

uint32_t TZovaPlayerCmd::GetLength() {
  auto* value = ChannelValue();
  return value ? static_cast<uint32_t>(value->Length) : 0;
}

int64_t TZovaPlayerCmd::GetPositionMs() {
  auto* value = ChannelValue();
  return value ? value->PositionMs : 0;
}

int64_t TZovaPlayerCmd::GetLengthMs() {
  auto* value = ChannelValue();
  return value ? value->LengthMs : 0;
}

int TZovaPlayerCmd::GetVolume() {
  auto* value = ChannelValue();
  return value ? value->Volume : 0;
}

int TZovaPlayerCmd::GetPan() {
  auto* value = ChannelValue();
  return value ? value->Pan : 0;
}

std::string TZovaPlayerCmd::GetOpenError() {
  auto* value = ChannelValue();
  return value ? value->OpenError : std::string();
}

std::string TZovaPlayerCmd::GetDriverName() {
  auto* value =
      session_ ? dynamic_cast<TAEVAudioGroup*>(engine_.GetVarValue(GroupPath())) : nullptr;
  return value ? value->DriverName : std::string();
}

bool TZovaPlayerCmd::OpenPlayerSession(std::string& reason) {
  try {
    // An exception while opening, such as a configuration error, becomes the reason text.
    session_ = engine_.OpenSession(path_.session, path_.user);
  } catch (const std::exception& e) {
    session_ = nullptr;
    reason = DescribeConfigError(e);
  }
  if (session_ == nullptr) return false;
  Subscribe();
  session_->SetOnResult(MakeResultProc<&TZovaPlayerCmd::OnResult>(this));
  // The group's formats are copied when the group exists.
  if (auto* group = dynamic_cast<TAEVAudioGroup*>(engine_.GetVarValue(GroupPath())))
    formats_ = group->Formats;
  return true;
}

bool TZovaPlayerCmd::ReopenAudio() {
  if (shutDown_) return false;
  const bool wasPlaying = playing_;
  const bool wasPaused = paused_;
  // The volume and position are read before the old session closes; without a channel they are 128
  // and 0.
  const int volume =
      session_ != nullptr && ChannelValue() != nullptr ? GetVolume() : kDefaultVolume;
  const int64_t position = session_ != nullptr && ChannelValue() != nullptr ? GetPosition() : 0;
  if (session_ != nullptr) {
    Unsubscribe();
    engine_.CloseSession(session_);
    session_ = nullptr;
    // What the old channel posted while closing goes before anyone listens.
    engine_.DispatchEvents();
  }
  // The new channel starts stopped.
  playing_ = paused_ = false;
  std::string reason;
  if (!OpenPlayerSession(reason)) {
    prompter_.ShowMessage("Echec de création de la session du player !" +
                          (reason.empty() ? std::string() : "\n" + reason));
    OnStopSong();
    return false;
  }
  Send("*:" + path_.group + ":CREATECHANNEL:" + path_.channel);
  Send("*:" + path_.channelPath + ":MONITOR:FAST");
  SetVolume(volume);
  // The current song is selected again and its position restored, then playback resumes and pauses
  // again when it was paused.
  if (playlist_->Current() != nullptr && SelectSong(-1) == 1) {
    if (position > 0) SetPosition(position);
    if (wasPlaying) {
      Play();
      if (wasPaused) Pause();
    }
  }
  engine_.TickSessions();
  // A channel that was not playing reports the stopped state.
  if (!wasPlaying) OnStopSong();
  return true;
}

// --- End

void TZovaPlayerCmd::WriteBackSettings() {
  // Where the user left: the entry of the playlist saved with them, and the volume.
  if (playlist_->Count() > 0)
    config_.Player().LastPlaylistEntry = std::max(0, playlist_->CurrentIndex());
  // The volume is taken only from an existing channel, so the setting keeps its last value
  // otherwise.
  if (session_ != nullptr && ChannelValue() != nullptr) config_.Player().PlayerVolume = GetVolume();
  // Both records are written to memory only; Save writes the file.
  config_.SaveSkinConfig();
  config_.SavePlayerConfig();
}

void TZovaPlayerCmd::SavePlaylistAndSettings() {
  // After Shutdown the session and settings are gone, so nothing is saved.
  if (shutDown_) return;
  WriteBackSettings();
  // The result is not checked; on failure the previous file stays as it was.
  config_.Save();
  if (playlist_->Count() > 0) {
    std::string error;
    if (!playlist_->SaveToPLS(LastPlaylistFileName().string(), &error))
      prompter_.ShowError("Echec de sauvegarde de la playlist : " + error);
  }
}

void TZovaPlayerCmd::Shutdown() {
  if (shutDown_) return;
  // Set first, so the destructor's call after an explicit Shutdown does nothing.
  shutDown_ = true;
  WriteBackSettings();
  // The wake handler is cleared and the timer, whose callback calls OnTimer on this object, is
  // destroyed before the session closes.
  TAudioEngine::ClearWakeHandler(this);
  timer_.reset();
  if (session_) {
    Unsubscribe();
    engine_.CloseSession(session_);
    session_ = nullptr;
  }
  // An empty playlist is not saved, so the previous "LastPlaylist.pls" stays.
  if (playlist_->Count() > 0) {
    std::string error;
    if (!playlist_->SaveToPLS(LastPlaylistFileName().string(), &error))
      prompter_.ShowError("Echec de sauvegarde de la playlist : " + error);
  }
  // Cleared only while it still points at this object's list.
  if (TAudioFileList::CurrentList() == playlist_.get()) TAudioFileList::SetCurrentList(nullptr);
}

std::string TZovaPlayerCmd::DisplayName(const TAudioFile& song) {
  return TAudioFileList::DisplayName(song);
}

std::filesystem::path TZovaPlayerCmd::LastPlaylistFileName() {
  return AppPaths::DataDir() / "LastPlaylist.pls";
}

}  // namespace zova
