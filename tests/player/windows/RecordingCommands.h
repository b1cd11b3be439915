/*
 * Stands in for the player's command layer so window tests can drive it without audio. Each action
 * appends one text line to calls; readings come back from public fields that the test sets
 * directly, and setters never change those fields. Asker hands out the embedded TScriptedAsker,
 * which answers input boxes front to back from its answers queue. Playlist is a live
 * TAudioFileList, while the playlist commands only record themselves and leave it untouched.
 */
#pragma once

// A command layer for the window tests: it records every call as a line
// ("SetVolume 255") and answers readings from its fields; the playlist is a
// real one, input boxes answer from a script.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/UserAsker.h"
#include "media/AudioFileList.h"
#include "player/windows/PlayerCommands.h"

namespace zova::test {

// Answers input boxes from a script and keeps the messages.
class TScriptedAsker : public TUserAsker {
 public:
  // Messages and errors land here alike, in call order, so a test cannot tell which kind was
  // shown.
  std::vector<std::string> said;
  // Consumed from the front; an empty answer cancels but is not removed, so every later box
  // cancels too.
  std::vector<std::string> answers;  // "" cancels
  std::string lastPrompt;
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  // Always agrees, so code under test always continues past a confirmation.
  bool Confirm(const std::string& text) override { return true; }
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override {
    // Set before the cancel check, so cancelled boxes are visible too; caption "Rename", prompt
    // "Name", value "a" gives "Rename|Name|a".
    lastPrompt = caption + "|" + prompt + "|" + value;
    if (answers.empty() || answers.front().empty()) return false;
    // Only an answered box overwrites value; on cancel the caller keeps its own text.
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  }
};

// Records every call as a line ("SetVolume 255"); readings answer the
// fields below. The playlist is a real one.
class TRecordingCommands : public TPlayerCommands {
 public:
  // Lines in invocation order; readings such as GetVolume add nothing.
  std::vector<std::string> calls;
  // SetVolume and SetPan only record, so GetVolume and GetPan keep returning these until a test
  // assigns them.
  int volume = 128, pan = 128;
  bool playing = false, paused = false;
  // Playlist returns this by reference, so a test can fill it, but ClearPlaylist, RemoveSongs and
  // AddFilesToPlaylist do not touch it.
  TAudioFileList list;

  void Note(const std::string& call) { calls.push_back(call); }
  void Play() override { Note("Play"); }
  void Stop() override { Note("Stop"); }
  void Pause() override { Note("Pause"); }
  void PlayNext() override { Note("PlayNext"); }
  void PlayPrevious() override { Note("PlayPrevious"); }
  // Reports 1 for any index.
  int SelectSong(int index) override {
    Note("SelectSong " + std::to_string(index));
    return 1;
  }
  void SetVolume(int v) override { Note("SetVolume " + std::to_string(v)); }
  void SetPan(int p) override { Note("SetPan " + std::to_string(p)); }
  void SetPosition(int64_t p) override { Note("SetPosition " + std::to_string(p)); }
  // Booleans are written as 1 or 0, e.g. "SetLoop 1".
  void SetLoop(bool on) override { Note(on ? "SetLoop 1" : "SetLoop 0"); }
  void SetPreviewMode(bool on) override { Note(on ? "SetPreviewMode 1" : "SetPreviewMode 0"); }
  int GetVolume() override { return volume; }
  int GetPan() override { return pan; }
  // Position and length are always 0.
  int64_t GetPosition() override { return 0; }
  int64_t GetLength() override { return 0; }
  bool Playing() const override { return playing; }
  bool Paused() const override { return paused; }
  TAudioFileList& Playlist() override { return list; }
  // Matches audioPath and the "/main_session/AG1" entry of variables.
  std::string ChannelPath() const override { return "/main_session/AG1/A"; }
  // Reads the clock field declared at the end; tests advance it by assignment.
  int64_t Clock() const override { return clock; }
  void ClearPlaylist() override { Note("ClearPlaylist"); }
  // Ids are written in the given order, so {3, 7} gives "RemoveSongs 3 7"; an empty vector gives
  // "RemoveSongs" alone.
  void RemoveSongs(const std::vector<int>& ids) override {
    std::string text = "RemoveSongs";
    for (int id : ids) text += " " + std::to_string(id);
    Note(text);
  }
  void RemoveInvalidSongs() override { Note("RemoveInvalidSongs"); }
  // Names are appended unquoted, so a name holding a space splits ambiguously in the recorded
  // line.
  void AddFilesToPlaylist(const std::vector<std::string>& names, bool replace) override {
    std::string text = replace ? "Replace" : "Add";
    for (const std::string& n : names) text += " " + n;
    Note(text);
  }
  void LoadFilesDialog() override { Note("LoadFilesDialog"); }
  void AddFilesDialog() override { Note("AddFilesDialog"); }
  void AddFolderDialog() override { Note("AddFolderDialog"); }
  void AddUrlDialog() override { Note("AddUrlDialog"); }
  void AddLastFmDialog() override { Note("AddLastFmDialog"); }
  void SavePlaylistDialog() override { Note("SavePlaylistDialog"); }
  void SetPreviewDuration() override { Note("SetPreviewDuration"); }
  void ShowConfigDialog() override { Note("ShowConfigDialog"); }
  void OpenSkinEditor() override { Note("OpenSkinEditor"); }
  void ToggleDesktopWindow() override { Note("ToggleDesktopWindow"); }
  void TogglePlayerWindow() override { Note("TogglePlayerWindow"); }
  void TogglePlaylistWindow() override { Note("TogglePlaylistWindow"); }
  void ToggleInfoWindow() override { Note("ToggleInfoWindow"); }
  void ToggleKeyHelp() override { Note("ToggleKeyHelp"); }
  void HideApplication() override { Note("HideApplication"); }
  // Records the code and returns false.
  bool ConfirmAndExit(int code) override {
    Note("ConfirmAndExit " + std::to_string(code));
    return false;
  }
  void NewDesktopLayout() override { Note("NewDesktopLayout"); }
  // Reports 1 for any number.
  int SwitchToLayoutNumber(int n) override {
    Note("SwitchToLayoutNumber " + std::to_string(n));
    return 1;
  }
  void SwitchToLayout(const std::string& name) override { Note("SwitchToLayout " + name); }
  std::vector<std::string> LayoutNames() override { return {"Player et playlist"}; }
  void OpenVolumeControl() override { Note("OpenVolumeControl"); }
  TUserAsker& Asker() override { return asker; }
  // The suffix appears only when reveal is true: "ShowSongInfo 2 reveal".
  void ShowSongInfo(int index, bool reveal) override {
    Note("ShowSongInfo " + std::to_string(index) + (reveal ? " reveal" : ""));
  }
  bool DebugWindows() const override { return debugWindows; }
  // SetAudioPathNames only records, so this keeps returning the initial three parts.
  std::vector<std::string> AudioPathNames() const override { return audioPath; }
  void SetAudioPathNames(const std::string& session, const std::string& group,
                         const std::string& channel) override {
    // The three parts are joined with "/".
    Note("SetAudioPathNames " + session + "/" + group + "/" + channel);
  }
  // Exact key lookup; a path with no entry, such as "/main_session/AG1/A", yields an empty list.
  std::vector<std::string> VariableNames(const std::string& path) override {
    const auto it = variables.find(path);
    return it == variables.end() ? std::vector<std::string>{} : it->second;
  }
  TScriptedAsker asker;
  bool debugWindows = false;
  std::vector<std::string> audioPath{"main_session", "AG1", "A"};
  // The engine's variables by parent path ("" the sessions).
  std::map<std::string, std::vector<std::string>> variables{{"", {"main_session", "TestSession"}},
                                                            {"/main_session", {"AG1"}},
                                                            {"/main_session/AG1", {"A", "B"}},
                                                            {"/TestSession", {"AG2"}}};

  int64_t clock = 0;
};

}  // namespace zova::test
