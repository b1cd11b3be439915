/*
 * Drives the command-layer player from a terminal. Key receives key codes and plays, pauses,
 * seeks, changes volume or quits. The command layer's callbacks announce songs, report songs that
 * fail, and end the run when nothing can be played or the playlist runs out. OnTimer refreshes the
 * status line through TTerminalDisplay at most every 100 ms, and Key moves nextStatus_ back so the
 * status follows a key at the next tick. The flags announce_, playWhenSelected_, userStopped_,
 * everPlayed_ and failedAtStart_ are shared between these callbacks: they decide when a song line
 * is shown, when a deferred play starts and when the run stops.
 */
#include "cli/TerminalPlayer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/EngineHost.h"
#include "cli/TerminalDisplay.h"
#include "cli/TerminalKeys.h"
#include "common/RegularFile.h"
#include "engine/core/ResultCodes.h"
#include "media/Url.h"

namespace zova::cli {

namespace {

// "m:ss", or "h:mm:ss" from an hour on; "--:--" when unknown.
std::string Clock(int64_t ms) {
  if (ms < 0) return "--:--";
  // Rounds to the nearest second: 59,500 ms shows as "1:00" and 3,600,000 ms as "1:00:00".
  const int64_t s = (ms + 500) / 1000;
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  return text;
}

int VolumePercent(int volume) {
  // Maps the 0..255 volume to a rounded percentage: 128 gives (12800 + 127) / 255 = 50, and 255
  // gives 100.
  return (volume * 100 + 127) / 255;
}

// Names for messages: on one line, passwords masked.
std::string Shown(const std::string& name) {
  std::string text = MaskCredentials(name);
  // Newlines, carriage returns and tabs become spaces, so a name never breaks the one-line layout.
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

constexpr int kStatusPeriodMs = 100;  // the status text is looked at 10 times a second
constexpr int kVolumeStepPercent = 5;

}  // namespace

void TTerminalPrompter::Print(std::string text) {
  // The command layer's boxes hold line breaks; a terminal line does not.
  std::string line;
  // Line breaks become one space, repeated spaces collapse to one, and trailing spaces are
  // dropped. For example, "a\n\nb  c " gives "a b c".
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else if (c != ' ' || line.empty() || line.back() != ' ') {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  display_.Line("zova-cli play: " + line, true);
}

TTerminalPlayer::TTerminalPlayer(TZoConfig& config, TPlayerPrompter& prompter,
                                 TTerminalDisplay& display, std::vector<std::string> parameters,
                                 bool trace)
    : TZovaPlayerCmd(config, prompter, std::move(parameters)), display_(display), trace_(trace) {
  // Without a message of its own, the text is the masked name followed by the reason.
  Playlist().SetErrorHandler(
      [this](const std::string& name, const std::string& reason, const std::string& message) {
        // Texts of the player's own (French) are shown as they are: they
        // name the file already.
        Message(message.empty() ? Shown(name) + ": " + reason : Shown(message));
      });
}

const char* TTerminalPlayer::KeyHelp() {
  return "Keys: space pause, resume   left/right seek 5 s   down/up seek 60 s\n"
         "      n, p next, previous song   s stop   +, - volume   m mute\n"
         "      ?, h these keys   q quit";
}

void TTerminalPlayer::Message(const std::string& text) {
  display_.Line("zova-cli play: " + text, true);
}

bool TTerminalPlayer::Send(const std::string& text) {
  if (trace_) display_.Line("> " + text);
  return TZovaPlayerCmd::Send(text);
}

void TTerminalPlayer::OnStdCon(TAudioSession*, const std::string& text, int32_t code) {
  if (trace_) display_.Line("< " + text + "\t" + FormatCode(code, display_.Terminal()));
}

void TTerminalPlayer::StartPlaying() {
  // Nothing is done while already playing or when auto-play will start. While a song is loading,
  // playing is deferred until OnSelectSong.
  if (Playing() || AutoPlay()) return;
  if (Loading())
    playWhenSelected_ = true;
  else
    Play();
}

std::string TTerminalPlayer::SongNumber() const {
  auto& self = const_cast<TTerminalPlayer&>(*this);
  // Shows the position counted from 1: index 2 of 10 songs gives "[3/10]".
  return "[" + std::to_string(self.Playlist().CurrentIndex() + 1) + "/" +
         std::to_string(self.Playlist().Count()) + "]";
}

void TTerminalPlayer::OnSelectSong() {
  // Each new selection re-arms the song announcement and resets the count of failures at start,
  // before the base handling and any deferred play.
  announce_ = true;
  failedAtStart_ = 0;
  TZovaPlayerCmd::OnSelectSong();
  if (playWhenSelected_) {
    playWhenSelected_ = false;
    if (!Playing()) Play();
  }
}

std::string TTerminalPlayer::WhyNotPlayed(int code) {
  const TAudioFile* song = Playlist().Current();
  if (song != nullptr && song->IsLocalPath()) {
    // A file that cannot be opened (gone, not allowed, a pipe) says so.
    TRegularFile file;
    // For a local file, a failure to open it is given as the reason first: ENOENT gets a short
    // text, and other errors get the file's own message.
    if (!file.Open(song->LocalPath()))
      return file.ErrorCode() == ENOENT ? "no such file or folder" : file.Error();
  }
  std::string why;
  switch (ResultCode(code)) {
    case AE_LASTFM_HANDSHAKE:
      why = "the Last.fm handshake failed";
      break;
    case AE_LASTFM_NO_LOGIN:
      why = "the Last.fm user name or password is missing";
      break;
    case AE_LASTFM_NO_CLIENT:
      why = "the Last.fm client could not be created";
      break;
    default:
      why = GetOpenError();
      if (why.empty()) why = "the output library could not open it";
      break;
  }
  // Every reason ends with the formatted result code.
  return why + " (" + FormatCode(code, true) + ")";
}

void TTerminalPlayer::OnSelectSongFailed() {
  const std::string why = WhyNotPlayed(LastSelectionError());
  const TAudioFile* song = Playlist().Current();
  const std::string name = song ? Shown(song->FileName()) : std::string("?");
  TZovaPlayerCmd::OnSelectSongFailed();
  // While playing the command layer goes on with the next song; at the start
  // the first song that can be played is looked for.
  const bool starting = !Playing() && (AutoPlay() || playWhenSelected_);
  // more is true when a later entry exists or the list loops; only then is "; skipped" added.
  const bool more = Playlist().CurrentIndex() < Playlist().Count() - 1 || Playlist().Loop();
  Message(SongNumber() + " " + name + ": " + why +
          ((Playing() || starting) && more ? "; skipped" : ""));
  if (Playing() || !starting) return;
  // failedAtStart_ counts failures since the last successful selection. When it reaches the
  // playlist length, or no next song can be selected, the run exits with 1; with 3 songs that all
  // fail, the third failure ends it.
  if (++failedAtStart_ >= Playlist().Count() || !PlayNext()) {
    Message("nothing could be played");
    RequestExit(1);
  }
}

void TTerminalPlayer::OnStopSong() {
  announce_ = true;
}

void TTerminalPlayer::OnPlaySong() {
  // everPlayed_ lets OnTimer tell a finished playlist apart from one that never started. The song
  // line appears once after each selection or stop.
  everPlayed_ = true;
  if (!announce_) return;
  announce_ = false;
  ShowSong();
  ShowStatus();
}

void TTerminalPlayer::OnSongTitleChange() {
  if (!Playing() || announce_) return;  // the song line comes when it plays
  ShowSong();
  ShowStatus();
}

void TTerminalPlayer::ShowSong() {
  const TAudioFile* song = Playlist().Current();
  if (song == nullptr || !Playing()) return;
  std::string title, album, artist;
  TAudioFileList::GetSongInfo(*song, title, album, artist);
  int64_t length = GetLengthMs();
  // When the engine gives no length, the file information's duration (in seconds) is used,
  // converted to milliseconds.
  if (length <= 0 && song->Info())
    length = static_cast<int64_t>(song->Info()->GetDuration() * 1000);
  std::string line = SongNumber() + " " + DisplayName(*song);
  if (!album.empty()) line += " [" + album + "]";
  line += " (" + Clock(length > 0 ? length : -1) + ")";
  display_.Line(line);
}

std::string TTerminalPlayer::StatusText(int columns) {
  const std::string state = Loading()    ? "Loading"
                            : !Playing() ? "Stopped"
                            : Paused()   ? "Paused"
                                         : "Playing";
  int64_t length = GetLengthMs();
  const TAudioFile* song = Playlist().Current();
  if (length <= 0 && song && song->Info())
    length = static_cast<int64_t>(song->Info()->GetDuration() * 1000);
  const int64_t position = Playing() ? std::max<int64_t>(0, GetPositionMs()) : 0;
  // The part played follows the seconds shown: the text changes once a
  // second while playing, and is redrawn no more often.
  const int64_t shown = (position + 500) / 1000 * 1000;
  const std::string percent =
      length > 0 ? std::to_string(std::clamp<int64_t>(shown * 100 / length, 0, 100)) + "%" : "";
  // A volume asked for shows at once, before the engine's next tick runs it.
  const int volume = wantedVolume_ >= 0 ? wantedVolume_ : GetVolume();
  const std::string level = std::to_string(VolumePercent(volume)) + "%";
  const std::string times = Clock(position) + " / " + Clock(length > 0 ? length : -1);
  std::string text = state + "  " + times + (percent.empty() ? "" : " (" + percent + ")") +
                     "  Volume " + level + (muted_ ? " (muted)" : "");
  // A column count of 0 or less means no terminal: the full text is returned without the key hint.
  if (columns <= 0) return text;
  // On a narrow terminal the key hint goes first, then the blanks and words.
  if (static_cast<int>(text.size()) + 10 <= columns) return text + "  [? keys]";
  if (static_cast<int>(text.size()) <= columns) return text;
  std::string compact = state + " " + Clock(position) + "/" + Clock(length > 0 ? length : -1) +
                        (percent.empty() ? "" : " " + percent) + " vol " + level +
                        (muted_ ? " muted" : "");
  // The compact form is returned even when it is still too wide; the display's Fit then cuts it.
  return compact;
}

void TTerminalPlayer::ShowStatus() {
  if (!Started() || ExitRequested()) return;
  // Without a terminal, a status becomes a line of its own only once something plays or has
  // played, so the steps before the first song are not logged.
  display_.Status(StatusText(display_.Terminal() ? display_.Columns() - 1 : 0),
                  Playing() || everPlayed_);
}

void TTerminalPlayer::OnTimer(int64_t elapsed) {
  TZovaPlayerCmd::OnTimer(elapsed);
  lastElapsed_ = elapsed;
  // The wanted volume is forgotten once the engine reports it; from then on the status shows the
  // engine's own value.
  if (wantedVolume_ >= 0 && GetVolume() == wantedVolume_) wantedVolume_ = -1;
  if (!Started() || ExitRequested()) return;
  // The playlist ended by itself (not by the user's stop): the next start
  // begins again at its first entry.
  if (everPlayed_ && !Playing() && !Loading() && !userStopped_) {
    display_.Clear();
    display_.Line("End of the playlist");
    Playlist().First();
    RequestExit(0);
    return;
  }
  // nextStatus_ paces the refresh to one call every kStatusPeriodMs of elapsed time.
  if (elapsed >= nextStatus_) {
    nextStatus_ = elapsed + kStatusPeriodMs;
    ShowStatus();
  }
}

void TTerminalPlayer::Seek(int64_t deltaMs) {
  if (!Playing()) return;
  const int64_t lengthMs = GetLengthMs();
  const int64_t length = GetLength();
  if (lengthMs <= 0 || length <= 0) {
    Message("this song cannot be sought in");
    return;
  }
  // Positions are in the reader's units (bytes, or orders for modules).
  const int64_t targetMs = std::clamp<int64_t>(GetPositionMs() + deltaMs, 0, lengthMs);
  const int64_t current = GetPosition();
  int64_t target = length * targetMs / lengthMs;
  if (target == current) target += deltaMs > 0 ? 1 : -1;  // coarse units still move
  // The target is kept within 0..length-1.
  SetPosition(std::clamp<int64_t>(target, 0, length - 1));
}

void TTerminalPlayer::ChangeVolume(int deltaPercent) {
  // Starting from the pending volume lets several presses add up before the engine applies them.
  const int from = wantedVolume_ >= 0 ? wantedVolume_ : GetVolume();
  const int percent = std::clamp(VolumePercent(from) + deltaPercent, 0, 100);
  // Converted back to 0..255 with rounding: 55% gives (14025 + 50) / 100 = 140, which
  // VolumePercent shows again as 55%.
  wantedVolume_ = (percent * 255 + 50) / 100;
  SetVolume(wantedVolume_);
}

void TTerminalPlayer::ToggleMute() {
  muted_ = !muted_;
  // The mute flag is flipped locally and sent as a SETMUTE instruction for the player's group; the
  // status shows the local flag.
  Send("*:" + GroupPath() + ":SETMUTE:" + (muted_ ? "ON" : "OFF"));
}

void TTerminalPlayer::Key(int key) {
  switch (key) {
    case ' ':
      if (Playing()) {
        Pause();
      } else {
        // Playing again clears a stop made with "s", so OnTimer can once more end the run when the
        // playlist finishes.
        userStopped_ = false;
        Play();
      }
      break;
    case 'n':
      if (!PlayNext()) Message("no next song");
      break;
    case 'p':
      PlayPrevious();
      break;
    case 's':
      userStopped_ = true;
      Stop();
      break;
    case '+':
    case '=':
      ChangeVolume(kVolumeStepPercent);
      break;
    case '-':
      ChangeVolume(-kVolumeStepPercent);
      break;
    case 'm':
      ToggleMute();
      break;
    case TKeyDecoder::kRight:
      Seek(5000);
      break;
    case TKeyDecoder::kLeft:
      Seek(-5000);
      break;
    case TKeyDecoder::kUp:
      Seek(60000);
      break;
    case TKeyDecoder::kDown:
      Seek(-60000);
      break;
    case '?':
    case 'h':
      display_.Line(KeyHelp());
      break;
    case 'q':
      // q returns before the status refresh is scheduled, since the run is ending.
      RequestExit(0);
      return;
    default:
      // Unknown keys return as well, so they cause no refresh.
      return;
  }
  // The instructions run at the next tick: the status follows then.
  nextStatus_ = lastElapsed_;
}

}  // namespace zova::cli
