// The player's windows over a recording command layer (offscreen): the
// application's key table, the playlist window's rows, selection rules,
// moves and sorting, and what a file manager's drop hands over.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTableWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/UserAsker.h"
#include "fixtures/WavFixture.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "player/windows/DroppedNames.h"
#include "player/windows/FrmHelpKeys.h"
#include "player/windows/FrmPlayList.h"
#include "player/windows/FrmPlayer.h"
#include "player/windows/PlayerCommands.h"
#include "player/windows/PlayerKeys.h"
#include "player/windows/PlaylistModel.h"
#include "skins/form/ProtoZovaForm.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

// Answers input boxes from a script and keeps the messages.
class TScriptedAsker : public TUserAsker {
 public:
  std::vector<std::string> said;
  std::vector<std::string> answers;  // "" cancels
  std::string lastPrompt;
  void ShowMessage(const std::string& text) override { said.push_back(text); }
  void ShowError(const std::string& text) override { said.push_back(text); }
  bool Confirm(const std::string& text) override { return true; }
  bool InputText(const std::string& caption, const std::string& prompt,
                 std::string& value) override {
    lastPrompt = caption + "|" + prompt + "|" + value;
    if (answers.empty() || answers.front().empty()) return false;
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  }
};

// Records every call as a line ("SetVolume 255"); readings answer the
// fields below. The playlist is a real one.
class TRecordingCommands : public TPlayerCommands {
 public:
  std::vector<std::string> calls;
  int volume = 128, pan = 128;
  bool playing = false, paused = false;
  TAudioFileList list;

  void Note(const std::string& call) { calls.push_back(call); }
  void Play() override { Note("Play"); }
  void Stop() override { Note("Stop"); }
  void Pause() override { Note("Pause"); }
  void PlayNext() override { Note("PlayNext"); }
  void PlayPrevious() override { Note("PlayPrevious"); }
  int SelectSong(int index) override {
    Note("SelectSong " + std::to_string(index));
    return 1;
  }
  void SetVolume(int v) override { Note("SetVolume " + std::to_string(v)); }
  void SetPan(int p) override { Note("SetPan " + std::to_string(p)); }
  void SetPosition(int64_t p) override { Note("SetPosition " + std::to_string(p)); }
  void SetLoop(bool on) override { Note(on ? "SetLoop 1" : "SetLoop 0"); }
  void SetPreviewMode(bool on) override { Note(on ? "SetPreviewMode 1" : "SetPreviewMode 0"); }
  int GetVolume() override { return volume; }
  int GetPan() override { return pan; }
  int64_t GetPosition() override { return 0; }
  int64_t GetLength() override { return 0; }
  bool Playing() const override { return playing; }
  bool Paused() const override { return paused; }
  TAudioFileList& Playlist() override { return list; }
  std::string ChannelPath() const override { return "/main_session/AG1/A"; }
  int64_t Clock() const override { return clock; }
  void ClearPlaylist() override { Note("ClearPlaylist"); }
  void RemoveSongs(const std::vector<int>& ids) override {
    std::string text = "RemoveSongs";
    for (int id : ids) text += " " + std::to_string(id);
    Note(text);
  }
  void RemoveInvalidSongs() override { Note("RemoveInvalidSongs"); }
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
  bool ConfirmAndExit(int code) override {
    Note("ConfirmAndExit " + std::to_string(code));
    return false;
  }
  void NewDesktopLayout() override { Note("NewDesktopLayout"); }
  int SwitchToLayoutNumber(int n) override {
    Note("SwitchToLayoutNumber " + std::to_string(n));
    return 1;
  }
  void SwitchToLayout(const std::string& name) override { Note("SwitchToLayout " + name); }
  std::vector<std::string> LayoutNames() override { return {"Player et playlist"}; }
  void OpenVolumeControl() override { Note("OpenVolumeControl"); }
  TUserAsker& Asker() override { return asker; }
  TScriptedAsker asker;

  int64_t clock = 0;
};

// ------------------------------------------------------------ key table

struct TKeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  int volume, pan;     // before the key
  const char* called;  // "" when the key is not consumed... or consumed silently
  bool consumed;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

const TKeyCase kKeys[] = {
    {Qt::Key_Space, kNone, 128, 128, "Play", true},
    {Qt::Key_PageUp, kNone, 10, 128, "SetVolume 255", true},
    {Qt::Key_PageDown, kNone, 200, 128, "SetVolume 0", true},
    {Qt::Key_Left, kNone, 128, 128, "PlayPrevious", true},
    {Qt::Key_Right, kNone, 128, 128, "PlayNext", true},
    {Qt::Key_Minus, kNone, 128, 128, "SetVolume 118", true},
    {Qt::Key_Minus, kPad, 5, 128, "SetVolume 0", true},  // never below 0
    {Qt::Key_Minus, kNone, 0, 128, "", true},
    {Qt::Key_Plus, kShift, 128, 128, "SetVolume 138", true},  // "+" needs Shift here
    {Qt::Key_Equal, kNone, 128, 128, "SetVolume 138", true},
    {Qt::Key_Plus, kPad, 250, 128, "SetVolume 255", true},  // clamped, not 260
    {Qt::Key_Plus, kNone, 255, 128, "", true},
    {Qt::Key_Asterisk, kShift, 10, 128, "SetVolume 128", true},
    {Qt::Key_Asterisk, kPad, 10, 128, "SetVolume 128", true},
    {Qt::Key_H, kNone, 128, 128, "HideApplication", true},
    {Qt::Key_P, kNone, 128, 128, "Pause", true},
    {Qt::Key_F1, kNone, 128, 128, "ToggleKeyHelp", true},
    {Qt::Key_PageUp, kCtrl, 128, 100, "SetPan 0", true},
    {Qt::Key_PageDown, kCtrl, 128, 100, "SetPan 255", true},
    {Qt::Key_Minus, kCtrl, 128, 100, "SetPan 90", true},
    {Qt::Key_Plus, kCtrl | kPad, 128, 250, "SetPan 255", true},
    {Qt::Key_Asterisk, kCtrl | kShift, 128, 3, "SetPan 128", true},
    {Qt::Key_C, kCtrl, 128, 128, "ShowConfigDialog", true},
    {Qt::Key_D, kCtrl, 128, 128, "ToggleDesktopWindow", true},
    {Qt::Key_E, kCtrl, 128, 128, "OpenSkinEditor", true},
    {Qt::Key_I, kCtrl, 128, 128, "ToggleInfoWindow", true},
    {Qt::Key_L, kCtrl, 128, 128, "TogglePlaylistWindow", true},
    {Qt::Key_O, kCtrl, 128, 128, "LoadFilesDialog", true},
    {Qt::Key_P, kCtrl, 128, 128, "TogglePlayerWindow", true},
    {Qt::Key_S, kCtrl, 128, 128, "NewDesktopLayout", true},
    {Qt::Key_V, kCtrl, 128, 128, "OpenVolumeControl", true},
    {Qt::Key_X, kCtrl, 128, 128, "ConfirmAndExit 0", true},
    {Qt::Key_1, kAlt | kPad, 128, 128, "SwitchToLayoutNumber 0", true},
    {Qt::Key_5, kAlt | kPad, 128, 128, "SwitchToLayoutNumber 4", true},
    {Qt::Key_End, kAlt | kPad, 128, 128, "SwitchToLayoutNumber 0", true},  // Num Lock off
    {Qt::Key_PageDown, kAlt | kPad, 128, 128, "SwitchToLayoutNumber 2", true},
    {Qt::Key_0, kAlt | kPad, 128, 128, "HideApplication", true},
    {Qt::Key_Insert, kAlt, 128, 128, "HideApplication", true},
    {Qt::Key_1, kAlt, 128, 128, "", false},  // the main keyboard's 1
    {Qt::Key_A, kNone, 128, 128, "", false},
    {Qt::Key_Space, kCtrl, 128, 128, "", false},
    {Qt::Key_Q, kCtrl, 128, 128, "", false},
};

TEST(PlayerKeys, EveryRowOfTheTableReachesItsCommand) {
  TRecordingCommands commands;
  auto window = CreateDeskForm<TfrmPlayer>(commands);
  for (const TKeyCase& k : kKeys) {
    SCOPED_TRACE(std::to_string(k.key) + " modifiers " + std::to_string(k.modifiers.toInt()));
    commands.calls.clear();
    commands.volume = k.volume;
    commands.pan = k.pan;
    EXPECT_EQ(window->HandleShortcut(k.key, k.modifiers), k.consumed);
    const std::vector<std::string> expected =
        *k.called ? std::vector<std::string>{k.called} : std::vector<std::string>{};
    EXPECT_EQ(commands.calls, expected);
  }
  // Space stops while playing.
  commands.calls.clear();
  commands.playing = true;
  EXPECT_TRUE(window->HandleShortcut(Qt::Key_Space, kNone));
  EXPECT_EQ(commands.calls, std::vector<std::string>{"Stop"});
}

TEST(PlayerKeys, TheHelpWindowListsEveryKeyBySection) {
  TfrmHelpKeys help;
  EXPECT_EQ(help.windowTitle().toStdString(), "Liste des touches du clavier");
  QTableWidget* table = help.Table();
  ASSERT_EQ(table->rowCount(), 31);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text().toStdString(), "Fonction");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text().toStdString(), "Touche");
  const auto row = [&](int i) {
    return table->item(i, 0)->text().toStdString() + "|" + table->item(i, 1)->text().toStdString();
  };
  EXPECT_EQ(row(0), "       ---[Toutes les fenêtres]---|");
  EXPECT_EQ(row(1), "Liste des touches (cette fenetre)|F1");
  EXPECT_EQ(row(13), "Masquer toutes les fenetres|H ou Alt+0 (pavé num)");
  EXPECT_EQ(row(25), "Panning au centre|Control+*");
  EXPECT_EQ(row(26), "       ---[Fenêtre Playlist]---|");
  EXPECT_EQ(row(30), "Changer l'intitulé du morceau sélectionné|F2");
}

// ------------------------------------------------------ playlist window

class PlaylistWindow : public ::testing::Test {
 protected:
  // Six short songs, named s0.wav ... s5.wav.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      const fs::path file = dir_ / ("s" + std::to_string(i) + ".wav");
      if (!fs::exists(file)) {
        fixtures::TTone tone;
        tone.seconds = 0.05 * (count - i);
        fixtures::MakeWav(file.string(), tone);
      }
      commands_.list.Add(file.string());
    }
  }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (int i = 0; i < commands_.list.Count(); ++i)
      names.push_back(fs::path(commands_.list.Get(i)->FileName()).stem().string());
    return names;
  }
  test::TempDir dir_;
  TRecordingCommands commands_;
  std::unique_ptr<TfrmPlayList> window_ = CreateDeskForm<TfrmPlayList>(commands_);
};

TEST_F(PlaylistWindow, RowsCountAndSelectionFollowTheSongList) {
  EXPECT_EQ(window_->CountLabel()->text().toStdString(), "Aucun morceau");
  Fill(1);
  window_->OnUpdateSongList(TfrmProtoZovaForm::slAdd, {0});
  EXPECT_EQ(window_->CountLabel()->text().toStdString(), "Un seul morceau");
  EXPECT_TRUE(window_->SelectedRows().empty());  // added to an empty list: no selection
  Fill(3);  // three more (s0..s2 again: the list takes them)
  window_->OnUpdateSongList(TfrmProtoZovaForm::slAdd, {1});
  EXPECT_EQ(window_->CountLabel()->text().toStdString(), "4 morceaux");
  EXPECT_EQ(window_->Model()->rowCount(), 4);
  EXPECT_EQ(window_->SelectedRows(), (std::vector<int>{1, 2, 3}));  // exactly the new rows
  EXPECT_EQ(window_->Model()->data(window_->Model()->index(2, 0), Qt::DisplayRole).toString(),
            "03");
  // Delete asks the command layer; its answer selects the row at each index.
  window_->SelectRows({1, 3});
  ASSERT_TRUE(window_->HandleKey(Qt::Key_Delete, Qt::NoModifier));
  EXPECT_EQ(commands_.calls.back(), "RemoveSongs 1 3");
  commands_.list.DeleteMany({1, 3});
  window_->OnUpdateSongList(TfrmProtoZovaForm::slDelete, {1, 3});
  EXPECT_EQ(window_->Model()->rowCount(), 2);
  EXPECT_EQ(window_->SelectedRows(), (std::vector<int>{1}));  // 3 is past the end: the last row
  commands_.list.Clear();
  window_->OnUpdateSongList(TfrmProtoZovaForm::slClear, {});
  EXPECT_EQ(window_->Model()->rowCount(), 0);
  EXPECT_EQ(window_->CountLabel()->text().toStdString(), "Aucun morceau");
  // Enter loads the first selected row, or the current entry without one.
  ASSERT_TRUE(window_->HandleKey(Qt::Key_Return, Qt::NoModifier));
  EXPECT_EQ(commands_.calls.back(), "SelectSong -1");
  EXPECT_FALSE(window_->HandleKey(Qt::Key_A, Qt::NoModifier));
}

struct TMoveCase {
  const char* what;
  std::vector<int> selected;
  int key;     // 0: MoveSelection(target)
  int target;
  std::vector<std::string> order;
};

TEST_F(PlaylistWindow, MovedRowsAreNeverLostNorDuplicated) {
  const TMoveCase cases[] = {
      {"rows 1 and 3 to 4", {1, 3}, 0, 4, {"s0", "s2", "s4", "s1", "s5", "s3"}},
      {"upwards", {3, 5}, 0, 1, {"s0", "s3", "s1", "s5", "s2", "s4"}},
      {"to the end, scattered", {0, 2, 5}, 0, 5, {"s1", "s3", "s4", "s0", "s2", "s5"}},
      {"Backspace on row 0 goes last", {0}, Qt::Key_Backspace, 0, {"s1", "s2", "s3", "s4", "s5", "s0"}},
      {"Insert on the last row goes first", {5}, Qt::Key_Insert, 0, {"s5", "s0", "s1", "s2", "s3", "s4"}},
      {"out of range", {1}, 0, 6, {"s0", "s1", "s2", "s3", "s4", "s5"}},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    commands_.list.Clear();
    Fill(6);
    commands_.list.SetCurrent(c.selected.front());
    window_->OnUpdateSongList(TfrmProtoZovaForm::slRefresh, {});
    window_->SelectRows(c.selected);
    if (c.key)
      window_->HandleKey(c.key, Qt::NoModifier);
    else
      window_->MoveSelection(c.target);
    EXPECT_EQ(Order(), c.order);
    // The moved entries stay selected, the current entry keeps its mark.
    EXPECT_EQ(window_->SelectedRows().size(), c.selected.size());
    const int current = commands_.list.CurrentIndex();
    EXPECT_EQ(window_->Model()->Image(current), TPlaylistModel::imCurrent);
  }
}

TEST_F(PlaylistWindow, TheMoveDialogTakesPositionsFromOne) {
  TScriptedAsker& ask = commands_.asker;
  window_->MoveDialog();
  EXPECT_EQ(ask.said.back(), "La liste est vide !");
  Fill(6);
  window_->OnUpdateSongList(TfrmProtoZovaForm::slRefresh, {});
  window_->MoveDialog();
  EXPECT_EQ(ask.said.back(), "Selectionner un morceau à déplacer dans la liste");
  window_->SelectRows({1, 3});
  for (const char* answer : {"0", "7"}) {
    ask.answers = {answer};
    window_->MoveDialog();
    EXPECT_EQ(ask.said.back(), "L'indice doit être comprit entre 1 et 6");
  }
  ask.answers = {"x"};
  window_->MoveDialog();
  EXPECT_EQ(ask.said.back(), "Entrez un nombre !");
  EXPECT_EQ(ask.lastPrompt,
            "Nouvelle position|Donner l'indice de la nouvelle position (premier = 1, dernier = "
            "6)|1");
  ask.answers = {""};  // cancelled
  window_->MoveDialog();
  EXPECT_EQ(Order(), (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4", "s5"}));
  ask.answers = {"5"};
  window_->MoveDialog();
  EXPECT_EQ(Order(), (std::vector<std::string>{"s0", "s2", "s4", "s1", "s5", "s3"}));
}

TEST_F(PlaylistWindow, SortingRebuildsTheRowsAndTheCurrentRowKeepsItsMark) {
  Fill(4);  // s0 the longest, s3 the shortest
  commands_.list.SetCurrent(0);
  window_->OnUpdateSongList(TfrmProtoZovaForm::slRefresh, {});
  window_->SortBy(TAudioFileList::kColDuration);
  EXPECT_EQ(Order(), (std::vector<std::string>{"s3", "s2", "s1", "s0"}));
  EXPECT_EQ(commands_.list.CurrentIndex(), 3);
  EXPECT_EQ(window_->Model()->Image(3), TPlaylistModel::imCurrent);
  EXPECT_EQ(window_->Model()->Image(0), TPlaylistModel::imNone);
  // The playing row blinks on the command layer's clock, 220 ms a step.
  commands_.playing = true;
  commands_.clock = 1000;
  window_->OnTimerTick();
  EXPECT_EQ(window_->Model()->Image(3), TPlaylistModel::imNone);
  commands_.clock = 1100;
  window_->OnTimerTick();
  EXPECT_EQ(window_->Model()->Image(3), TPlaylistModel::imNone);
  commands_.clock = 1220;
  window_->OnTimerTick();
  EXPECT_EQ(window_->Model()->Image(3), TPlaylistModel::imCurrent);
}

TEST(PlaylistModel, AHundredThousandEntriesAreAskedForTheRowsOnScreenOnly) {
  TAudioFileList list;
  // Addresses need no file: the list takes them as they are.
  for (int i = 0; i < 100000; ++i) list.Add("http://127.0.0.1:9/stream" + std::to_string(i));
  ASSERT_EQ(list.Count(), 100000);
  TPlaylistModel model(list);
  model.Reset();
  EXPECT_EQ(model.rowCount(), 100000);
  EXPECT_EQ(model.data(model.index(99999, 0), Qt::DisplayRole).toString(), "100000");
}

// ------------------------------------------------------------- drops

TEST(DroppedNames, NamesAreKeptWholeInAnyEncoding) {
  const std::string longName = "/music/" + std::string(300, 'x') + ".mp3";
  const std::string list =
      "file://" + longName + "\r\n"
      "# a comment line\r\n"
      "file:///music/caf%E9%20latin1.ogg\r\n"     // Latin-1 bytes, not UTF-8
      "file://localhost/music/%C3%A9t%C3%A9/\r\n"  // a folder, UTF-8
      "file:///music/list.m3u\r\n"
      "http://radio.example:8000/live?x=1%202\r\n";
  const std::vector<std::string> names = NamesFromUriList(list);
  const std::vector<std::string> expected = {longName, "/music/caf\xE9 latin1.ogg",
                                             "/music/\xC3\xA9t\xC3\xA9/", "/music/list.m3u",
                                             "http://radio.example:8000/live?x=1%202"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(NamesFromUriList("file://otherhost/x.mp3\n").front().rfind("file://", 0) == 0);

  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(list));
  EXPECT_EQ(DroppedNames(data), expected);
}

TEST(DroppedNames, ThePlayerWindowTakesPicturesByTheirExactExtension) {
  TRecordingCommands commands;
  auto window = CreateDeskForm<TfrmPlayer>(commands);
  window->DropNames({"/p/back.jpg", "/p/SONG.JPG", "/p/a.mp3", "/p/dir/"});
  EXPECT_EQ(commands.calls, std::vector<std::string>{"Replace /p/SONG.JPG /p/a.mp3 /p/dir/"});
  // Dropped from the file manager onto the playlist: added, not replacing.
  auto playlist = CreateDeskForm<TfrmPlayList>(commands);
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"), "file:///p/a.mp3\r\nfile:///p/dir\r\n");
  emit playlist->List()->NamesDropped(&data);
  EXPECT_EQ(commands.calls.back(), "Add /p/a.mp3 /p/dir");
}

}  // namespace
}  // namespace zova
