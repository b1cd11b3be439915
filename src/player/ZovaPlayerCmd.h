#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AudioEngine.h"
#include "media/AudioFileList.h"

namespace zova {

class TAfiClass;
class TAEVChannel;
class TAudioSession;
class TPlayerPrompter;
class TThreadedTimer;
class TZoConfig;

// The player's controller between its windows and the audio engine, at its
// base level, which works without any window. It owns the playlist (also the
// process's current file list, the one "SETFILEID" indexes), one engine
// session with its main channel "/main_session/AG1/A", the 10 ms timer that
// drives the engine, and the playback state. Playback actions become
// instruction texts for the session; results and channel events update the
// state and call the notification operations, which the shell levels (tray,
// desktop windows) override to pass them on.
//
// The start-up of the process (stages, parameters, options, command words)
// and its orderly end are here too; the shell levels extend each stage.
//
// Everything runs on the thread of the Qt event loop (the timer hands its
// ticks to it). Messages and questions go through the prompter.
class TZovaPlayerCmd {
 public:
  // Song list actions of OnUpdateSongList.
  enum TSongListAction { slAdd = 0, slDelete = 1, slClear = 2, slRefresh = 3 };

  struct TAudioPath {
    std::string user, session, group, channel;
    std::string channelPath;  // "/" + session + "/" + group + "/" + channel
  };

  // Opens the session "main_session" for the user "player" and subscribes
  // to the main channel's events. `parameters` are the process's command-line
  // parameters (without the program), read by ParseParameters(""). When the
  // session cannot be created the prompter shows "Echec de création de la
  // session du player !" and EPlayerExit(1) is raised.
  TZovaPlayerCmd(TZoConfig& config, TPlayerPrompter& prompter,
                 std::vector<std::string> parameters = {});
  // The orderly end (Shutdown) when it has not run yet.
  virtual ~TZovaPlayerCmd();
  TZovaPlayerCmd(const TZovaPlayerCmd&) = delete;
  TZovaPlayerCmd& operator=(const TZovaPlayerCmd&) = delete;

  // --- Virtual operations; the shell levels run the base first, then add.
  // A start-up step for the splash screen.
  virtual void ReportStartProgress(const std::string& text) {}
  // Stage 1: numbers read and written with "."; the parameters; the timer on.
  virtual void StartStage1();
  // Stage 2: "Creation canal principal"; the main channel; engine ready.
  virtual void StartStage2();
  // Stage 3: the files of the command line, or the last playlist.
  virtual void StartStage3();
  // One timer cycle; `elapsed` is the timer's elapsed time (10 ms a cycle).
  // When a whole cycle finds the engine idle (TAudioEngine::IsIdle) and
  // KeepTicking is false, the timer dozes until an event or an instruction
  // wakes it; its elapsed time does not move meanwhile.
  virtual void OnTimer(int64_t elapsed);
  // Whether the timer must keep its cycles while the engine is idle: the
  // shell levels answer true while something they show moves by itself
  // (the tray icon blinking, a window animating).
  virtual bool KeepTicking() const { return false; }
  virtual void OnUpdateSongList(int action, const std::vector<int>& ids) {}
  virtual void OnSelectingSong();
  virtual void OnSelectSong();
  virtual void OnSelectSongFailed();
  virtual void OnPlaySong() {}
  virtual void OnStopSong() {}
  virtual void OnPauseSong() {}
  virtual void OnVolumeChange() {}
  virtual void OnPositionChange() {}
  // The song on air changed (an internet radio's title, which is now the
  // current entry's display title).
  virtual void OnSongTitleChange() {}
  virtual void OnPanningChange() {}
  // Every result of the session (the log viewer prints them).
  virtual void OnStdCon(TAudioSession* session, const std::string& text, int32_t code) {}
  // A key=value parameter: "splashscreen", "starthidden", "regdebugwin",
  // "execmd" (keys compared exactly); other keys do nothing.
  virtual void HandleOption(const std::string& key, const std::string& value);
  // A parameter without "=": true when consumed ("--exit", "--kill",
  // "--setforeground-on", "--setforeground-off", skin form files ".skn").
  virtual bool HandleSwitch(const std::string& piece);
  // One command word (only the first blank-separated word counts; case is
  // ignored): PLAY, STOP, PAUSE, NEXT, PREV, FIRST, LAST, CLEARPLAYLIST at
  // this level. Always 1.
  virtual int ExecuteCommand(const std::string& command);
  // Stages 1 to 3, then started; a pending command list runs.
  virtual void Start();
  // Selects the song at `index` (-1: the current one) and sends its
  // "SETFILEID"; 1 when a selection was sent, else 0.
  virtual int SelectSong(int index);
  virtual void Play();
  virtual void Stop();
  virtual void Pause();
  // Send ":SETVOL:", ":SETPOS:", ":SETPAN:" with the value; the channel
  // refuses values outside 0..255 (volume, panning).
  virtual void SetVolume(int volume);
  virtual void SetPosition(int64_t position);
  virtual void SetPan(int pan);
  virtual void RemoveInvalidSongs();
  // Parameters separated by "|"; an empty text takes the process's own
  // parameters (each one whole, so names holding "|" stay intact).
  virtual void ParseParameters(const std::string& text);
  virtual void ApplyLanguage(const std::string& language) { language_ = language; }

  // --- Additions for the shell levels.
  // Around the loading of files into the playlist (the player window's song
  // screen shows its loading display meanwhile).
  virtual void OnLoadingFiles(bool loading) {}
  // Whether the desktop layout is shown, and installing or applying a skin
  // form file given on the command line once it is (shell levels).
  virtual bool DesktopLoaded() const { return false; }
  virtual void InstallSkinFile(const std::string& fileName) {}
  // Ends the application in order with `code`: the event loop returns it.
  virtual void RequestExit(int code);
  // Quitting from the menus: asks first while a song is being loaded, or
  // when "ConfirmExit" is set; true when the end was requested.
  bool ConfirmAndExit(int code);
  // Submits one instruction text to the session; true when accepted.
  virtual bool Send(const std::string& text);

  // --- Playlist operations.
  bool PlayNext();  // true when the playlist moved (and the song was selected)
  void PlayPrevious();
  void PlayFirst();
  void PlayLast();
  bool AddFile(const std::string& name);
  void AddFiles(const std::vector<std::string>& names);
  void AddFilesToPlaylist(const std::vector<std::string>& names, bool replace);
  void ClearPlaylist();
  void RemoveSongs(const std::vector<int>& ids);
  void ExecuteCommandList(const std::string& list);
  void ParseParameterList(const std::vector<std::string>& pieces);

  void SetAudioPath(const std::string& user, const std::string& session, const std::string& group,
                    const std::string& channel);
  const TAudioPath& GetAudioPath() const { return path_; }
  std::string GroupPath() const { return "/" + path_.session + "/" + path_.group; }

  // --- Readings of the main channel (0 without its value).
  uint32_t GetPosition();
  uint32_t GetLength();
  int64_t GetPositionMs();
  int64_t GetLengthMs();
  int GetVolume();
  int GetPan();
  std::string GetDriverName();
  // Why the main channel could not open its last song, when the output
  // library said ("connection refused", "HTTP status 404"); else empty.
  std::string GetOpenError();

  // Opens the player's audio groups again on the engine configuration as it
  // is now (an output device or a group changed in the options): the
  // session is closed and opened again, the main channel made again with
  // its volume, and the playlist's current song selected again at the
  // position it had, playing again when it played (a paused song stays
  // paused there). The playlist itself is untouched. False when the new
  // session cannot be opened: the message "Echec de création de la session
  // du player !" is shown and the player stays without sound until it is
  // reopened.
  bool ReopenAudio();

  // The orderly end: settings written back, timer freed, channel events
  // unsubscribed, session closed, playlist saved as "LastPlaylist.pls" when
  // it holds a song. Runs once.
  void Shutdown();
  // The settings and the playlist saved as the orderly end saves them, the
  // player going on (the desktop session asks before it ends).
  void SavePlaylistAndSettings();

  // "Artist - Title" (or the title alone) for display.
  static std::string DisplayName(const TAudioFile& song);
  static std::filesystem::path LastPlaylistFileName();

  TAudioFileList& Playlist() { return *playlist_; }
  TAudioEngine& Engine() { return engine_; }
  TAudioSession* Session() const { return session_; }
  TThreadedTimer* Timer() const { return timer_.get(); }
  TZoConfig& Config() { return config_; }
  TPlayerPrompter& Prompter() { return prompter_; }
  const std::vector<const TAfiClass*>& Formats() const { return formats_; }

  bool Playing() const { return playing_; }
  bool Paused() const { return paused_; }
  bool Loading() const { return loading_; }
  bool AutoPlay() const { return autoPlay_; }
  bool EngineReady() const { return engineReady_; }
  bool Started() const { return started_; }
  bool PreviewMode() const { return previewMode_; }
  void SetPreviewMode(bool on) { previewMode_ = on; }
  int64_t PreviewDuration() const { return previewDuration_; }
  void SetPreviewDuration(int64_t ms) { previewDuration_ = ms; }
  const std::string& Language() const { return language_; }

  bool ShowSplash() const { return showSplash_; }
  bool StartHidden() const { return startHidden_; }
  bool DebugWindows() const { return debugWindows_; }
  const std::vector<std::string>& PendingFiles() const { return pendingFiles_; }
  const std::string& PendingCommands() const { return pendingCommands_; }
  const std::string& PendingSkinFile() const { return pendingSkinFile_; }

  // The code (low 16 bits) with which the last song selection failed.
  int LastSelectionError() const { return lastSelectionError_; }

  bool ExitRequested() const { return exitRequested_; }
  int ExitCode() const { return exitCode_; }

 protected:
  void OnResult(TAudioSession* session, const std::string& text, int32_t code);
  void OnChannelEvent(const std::string& path, const std::string& letters, int high, int low);
  TAEVChannel* ChannelValue();
  // The reaction to a song that ended or could not be opened while playing.
  void SkipOrStop();

 private:
  // Opens the player's session and listens to it; false (with the
  // configuration file's error in `reason`, if any) when it cannot be opened.
  bool OpenPlayerSession(std::string& reason);
  void Subscribe();
  void Unsubscribe();
  void SelectAfterAdding(bool wasEmpty);
  void WriteBackSettings();
  static std::string ResumeEntryName(const std::string& playlistFile, int index);
  static bool IsAddressOrPath(const std::string& piece);
  static std::string Absolute(const std::string& piece);

  TZoConfig& config_;
  TPlayerPrompter& prompter_;
  std::vector<std::string> parameters_;
  std::unique_ptr<TAudioFileList> playlist_;
  TAudioEngine engine_;
  TAudioSession* session_ = nullptr;
  std::unique_ptr<TThreadedTimer> timer_;
  std::vector<const TAfiClass*> formats_;
  TAudioPath path_;

  bool playing_ = false;
  bool paused_ = false;
  bool loading_ = false;
  bool autoPlay_ = false;
  bool engineReady_ = false;
  bool started_ = false;
  bool lastFmWarned_ = false;
  bool previewMode_ = false;
  int64_t previewDuration_ = 5000;
  bool previewStopSent_ = false;
  int64_t fastStamp_ = 0, eventStamp_ = 0, stdStamp_ = 0;
  // Songs that failed one after the other while playing; when every song of
  // the playlist failed, playback stops instead of cycling for ever.
  int failedInARow_ = 0;
  int lastSelectionError_ = 0;
  // The entry the last playlist continues with while it is loaded at start.
  std::string resumeEntry_;
  int resumeIndex_ = -1;
  std::string language_;

  bool showSplash_ = false;
  bool startHidden_ = false;
  bool debugWindows_ = false;
  std::vector<std::string> pendingFiles_;
  std::string pendingCommands_;
  std::string pendingSkinFile_;

  bool exitRequested_ = false;
  int exitCode_ = 0;
  bool shutDown_ = false;
};

}  // namespace zova
