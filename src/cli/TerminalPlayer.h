#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/PlayerPrompter.h"
#include "player/ZovaPlayerCmd.h"

namespace zova::cli {

class TTerminalDisplay;

// The command layer's messages and questions in a terminal: messages are
// lines on standard error (French texts as they are); questions answer as a
// user at a terminal would in this setting (quit when the main channel is
// missing).
class TTerminalPrompter : public TPlayerPrompter {
 public:
  explicit TTerminalPrompter(TTerminalDisplay& display) : display_(display) {}
  void ShowMessage(const std::string& text) override { Print(text); }
  void ShowInfo(const std::string& text) override { Print(text); }
  void ShowError(const std::string& text) override { Print(text); }
  bool Confirm(const std::string&) override { return true; }
  bool AbortOrIgnore(const std::string& text) override {
    Print(text);
    return true;
  }

 private:
  void Print(std::string text);
  TTerminalDisplay& display_;
};

// zova-cli play: the player's command layer driven from a terminal. Each song
// gets a line as it starts ("[2/12] Artist - Title [Album] (4:05)"), under
// which one status line shows the state, the position and duration, the
// percentage played and the volume; keys act on the player. Every entry that
// cannot be added or played gets a line naming it and saying why.
class TTerminalPlayer : public TZovaPlayerCmd {
 public:
  TTerminalPlayer(TZoConfig& config, TPlayerPrompter& prompter, TTerminalDisplay& display,
                  std::vector<std::string> parameters, bool trace);

  // Starts playing what the playlist holds: at once, or as soon as the
  // selection in progress succeeds.
  void StartPlaying();
  // One key (a character or a TKeyDecoder::TKey).
  void Key(int key);
  // The status text as it stands now, for `columns` columns (0: no limit,
  // no key hint): a narrower terminal gets a shorter form.
  std::string StatusText(int columns = 0);
  // Shows the status now (after a key, a change of terminal).
  void ShowStatus();
  // The current song's line again (back in the foreground).
  void ShowSong();
  // The keys, as the "?" key shows them.
  static const char* KeyHelp();

  bool Send(const std::string& text) override;
  void OnStdCon(TAudioSession* session, const std::string& text, int32_t code) override;
  void OnSelectSong() override;
  void OnSelectSongFailed() override;
  void OnStopSong() override;
  void OnPlaySong() override;
  // A radio's new title: the song line again, with it.
  void OnSongTitleChange() override;
  void OnTimer(int64_t elapsed) override;

 private:
  void Message(const std::string& text);
  void Seek(int64_t deltaMs);
  void ChangeVolume(int deltaPercent);
  void ToggleMute();
  // Why the current song could not be played, from the engine's code and
  // what the file looks like now.
  std::string WhyNotPlayed(int code);
  std::string SongNumber() const;

  TTerminalDisplay& display_;
  bool trace_;
  bool announce_ = true;
  bool everPlayed_ = false;
  bool userStopped_ = false;
  bool playWhenSelected_ = false;
  bool muted_ = false;
  int failedAtStart_ = 0;
  int wantedVolume_ = -1;  // asked for and not yet run by the engine
  int64_t lastElapsed_ = 0;
  int64_t nextStatus_ = 0;
};

}  // namespace zova::cli
