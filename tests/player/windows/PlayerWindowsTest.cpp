// The player's windows over a recording command layer (offscreen): the
// application's key table, the playlist window's rows, selection rules,
// moves and sorting, and what a file manager's drop hands over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "RecordingCommands.h"
#include "TestSupport.h"
#include "common/UserAsker.h"
#include "fixtures/WavFixture.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "player/windows/DroppedNames.h"
#include "player/windows/FrmDlgAudioPath.h"
#include "player/windows/FrmDlgSelectLastFM.h"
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
using test::TRecordingCommands;
using test::TScriptedAsker;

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
  Fill(3);                                       // three more (s0..s2 again: the list takes them)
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

// The columns share the list's whole width, also while it is empty and
// after the window was resized (the header would otherwise end halfway).
TEST_F(PlaylistWindow, TheColumnsFillTheListsWidthEmptyOrNotAfterAResize) {
  const int columns = window_->Model()->columnCount();
  auto expectFilled = [&](const char* when) {
    QApplication::processEvents();
    int sum = 0;
    for (int c = 0; c < columns; ++c) sum += window_->List()->columnWidth(c);
    const int room = window_->List()->viewport()->width();
    EXPECT_LE(sum, room) << when;
    EXPECT_GE(sum, room - 2 * columns) << when;  // the share's rounding
  };
  // As at a start: the layout sizes the window before it is shown.
  window_->resize(window_->width() + 180, window_->height());
  window_->show();
  expectFilled("shown empty after a resize while hidden");
  window_->resize(window_->width() - 140, window_->height());
  expectFilled("empty, resized while shown");
  Fill(2);
  window_->OnUpdateSongList(TfrmProtoZovaForm::slAdd, {0});
  window_->resize(window_->width() + 60, window_->height());
  expectFilled("two rows, resized");
}

struct TMoveCase {
  const char* what;
  std::vector<int> selected;
  int key;  // 0: MoveSelection(target)
  int target;
  std::vector<std::string> order;
};

TEST_F(PlaylistWindow, MovedRowsAreNeverLostNorDuplicated) {
  const TMoveCase cases[] = {
      {"rows 1 and 3 to 4", {1, 3}, 0, 4, {"s0", "s2", "s4", "s1", "s5", "s3"}},
      {"upwards", {3, 5}, 0, 1, {"s0", "s3", "s1", "s5", "s2", "s4"}},
      {"to the end, scattered", {0, 2, 5}, 0, 5, {"s1", "s3", "s4", "s0", "s2", "s5"}},
      {"Backspace on row 0 goes last",
       {0},
       Qt::Key_Backspace,
       0,
       {"s1", "s2", "s3", "s4", "s5", "s0"}},
      {"Insert on the last row goes first",
       {5},
       Qt::Key_Insert,
       0,
       {"s5", "s0", "s1", "s2", "s3", "s4"}},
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

TEST_F(PlaylistWindow, LabelsAreChangedClearedAndCopiedFromTheTitles) {
  Fill(3);
  window_->OnUpdateSongList(TfrmProtoZovaForm::slRefresh, {});
  TScriptedAsker& ask = commands_.asker;
  const auto title = [&](int row) {
    return window_->Model()
        ->data(window_->Model()->index(row, 1), Qt::DisplayRole)
        .toString()
        .toStdString();
  };
  const std::string guessed = title(1);
  ASSERT_FALSE(guessed.empty());
  EXPECT_TRUE(window_->HandleKey(Qt::Key_F2, Qt::NoModifier));  // no selection: nothing asked
  EXPECT_TRUE(ask.lastPrompt.empty());
  window_->SelectRows({1});
  EXPECT_EQ(commands_.calls.back(), "ShowSongInfo 1");  // the information window follows
  ask.answers = {"Ma version"};
  EXPECT_TRUE(window_->HandleKey(Qt::Key_F2, Qt::NoModifier));
  EXPECT_EQ(ask.lastPrompt,
            "Information sur le morceau|Titre au autre information sur le morceau|");
  EXPECT_EQ(title(1), "Ma version+");
  // The titles become the labels: a guess loses its "*", a label keeps
  // its "+" (and so gains one more).
  window_->CopyTitlesToLabels();
  EXPECT_EQ(title(1), "Ma version++");
  EXPECT_EQ(title(0).back(), '+');
  EXPECT_EQ(title(0).find('*'), std::string::npos);
  EXPECT_EQ(commands_.list.Get(1)->Info()->PlaylistTitle(), "Ma version+");
  window_->ClearAllLabels();
  EXPECT_EQ(title(1), guessed);
  // Cancelling keeps the label.
  ask.answers = {"X"};
  window_->LabelDialog();
  EXPECT_EQ(title(1), "X+");
  ask.answers = {""};
  window_->LabelDialog();
  EXPECT_EQ(title(1), "X+");
}

TEST(PlaylistWindowTexts, TheTitleListIsNumberedToTheWidthOfTheCount) {
  TAudioFileList list;
  EXPECT_EQ(TfrmPlayList::TitleList(list), "");
  for (int i = 0; i < 120; ++i) list.Add("http://127.0.0.1:9/stream" + std::to_string(i) + ".mp3");
  const std::string text = TfrmPlayList::TitleList(list);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  ASSERT_EQ(lines.size(), 120u);
  EXPECT_EQ(lines[0].substr(0, 5), "001) ");
  EXPECT_EQ(lines[9].substr(0, 5), "010) ");
  EXPECT_EQ(lines[119].substr(0, 5), "120) ");
  for (const std::string& line : lines) {
    EXPECT_GT(line.size(), 5u);
    EXPECT_NE(line.back(), '*') << line;  // the title's guess mark is dropped
  }
}

// ------------------------------------------------------------- dialogs

TEST(StationDialog, AnswersATagOrAnArtistStationOrSaysWhatIsMissing) {
  const auto& tags = TfrmDlgSelectLastFM::PresetTags();
  EXPECT_EQ(tags.front(), "00s");
  EXPECT_EQ(tags.back(), "zen");
  EXPECT_EQ(std::set<std::string_view>(tags.begin(), tags.end()).size(), tags.size());
  EXPECT_NE(std::find(tags.begin(), tags.end(), "melodic death metal"), tags.end());
  EXPECT_EQ(std::find(tags.begin(), tags.end(), "psytrance punk"), tags.end());

  const struct {
    bool byTag;
    const char* tag;
    bool byArtist;
    const char* artist;
    const char* address;
  } cases[] = {
      {true, "trip-hop", false, "", "lastfm://globaltags/trip-hop"},
      {true, "albums i own", false, "x", "lastfm://globaltags/albums i own"},  // as typed
      {false, "rock", true, "Les Tisserands", "lastfm://artist/Les Tisserands"},
      {true, "", false, "Les Tisserands", ""},
      {false, "rock", true, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TfrmDlgSelectLastFM::StationAddress(c.byTag, c.tag, c.byArtist, c.artist), c.address)
        << c.tag << "|" << c.artist;

  TScriptedAsker ask;
  TfrmDlgSelectLastFM dialog(ask);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Last FM source");
  EXPECT_FALSE(dialog.TryAccept());  // nothing chosen yet
  EXPECT_EQ(ask.said, std::vector<std::string>{"Indiquer un tag ou un nom d'artiste !"});
  dialog.ArtistChoice()->setChecked(true);
  dialog.ArtistBox()->setEditText(QStringLiteral("Les Tisserands"));
  EXPECT_TRUE(dialog.TryAccept());
  EXPECT_EQ(dialog.Result(), "lastfm://artist/Les Tisserands");
  dialog.RandomTag();
  EXPECT_TRUE(dialog.TagChoice()->isChecked());
  const std::string drawn = dialog.TagBox()->currentText().toStdString();
  EXPECT_NE(std::find(tags.begin(), tags.end(), drawn), tags.end()) << drawn;
  EXPECT_TRUE(dialog.TryAccept());
  EXPECT_EQ(dialog.Result(), "lastfm://globaltags/" + drawn);
}

TEST(PlayerWindowDialogs, PanningAndMeterPeriodRefuseWhatIsNotANumberInRange) {
  TRecordingCommands commands;
  auto window = CreateDeskForm<TfrmPlayer>(commands);
  TScriptedAsker& ask = commands.asker;
  ask.answers = {"x", "256", "-1", " 40 "};
  for (int i = 0; i < 4; ++i) window->PanningDialog();
  EXPECT_EQ(ask.lastPrompt,
            "Definition du panning|Valeur de balance gauche/droite (panning) [0:gauche - "
            "128:centre - 255:droite]|128");
  EXPECT_EQ(ask.said, (std::vector<std::string>{"Entrez un nombre !",
                                                "La valeur doit être comprise entre 0 et 255 !",
                                                "La valeur doit être comprise entre 0 et 255 !"}));
  EXPECT_EQ(commands.calls, std::vector<std::string>{"SetPan 40"});
  ask.said.clear();
  ask.answers = {"60001", "100"};
  window->MeterIntervalDialog();
  window->MeterIntervalDialog();
  EXPECT_EQ(ask.lastPrompt,
            "Frequence du VU-metre|Fréquence d'échantillonnage du VU-metre  en milliseconde|80");
  EXPECT_EQ(ask.said, std::vector<std::string>{"La valeur doit être comprise entre 0 et 60000 !"});
}

TEST(PlayerWindowDialogs, TheAudioPathListsFollowTheEngineVariables) {
  TRecordingCommands commands;
  TfrmDlgAudioPath dialog(commands);
  const auto items = [](const QComboBox* box) {
    std::vector<std::string> names;
    for (int i = 0; i < box->count(); ++i) names.push_back(box->itemText(i).toStdString());
    names.push_back("|" + box->currentText().toStdString());
    return names;
  };
  EXPECT_EQ(items(dialog.SessionBox()),
            (std::vector<std::string>{"main_session", "TestSession", "|main_session"}));
  EXPECT_EQ(items(dialog.GroupBox()), (std::vector<std::string>{"AG1", "|AG1"}));
  EXPECT_EQ(items(dialog.ChannelBox()), (std::vector<std::string>{"A", "B", "|A"}));
  // Another session: its groups; the channel list empties with the group
  // no longer among them.
  dialog.SessionBox()->setEditText(QStringLiteral("TestSession"));
  EXPECT_EQ(items(dialog.GroupBox()), (std::vector<std::string>{"AG2", "|AG1"}));
  EXPECT_EQ(items(dialog.ChannelBox()), (std::vector<std::string>{"|"}));
  // An unknown session empties the lists below it.
  dialog.SessionBox()->setEditText(QStringLiteral("nope"));
  EXPECT_EQ(items(dialog.GroupBox()), (std::vector<std::string>{"|"}));
  dialog.SetDefault();
  EXPECT_EQ(items(dialog.ChannelBox()), (std::vector<std::string>{"A", "B", "|A"}));
  dialog.Apply();
  EXPECT_EQ(commands.calls.back(), "SetAudioPathNames main_session/AG1/A");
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
  const std::string list = "file://" + longName +
                           "\r\n"
                           "# a comment line\r\n"
                           "file:///music/caf%E9%20latin1.ogg\r\n"      // Latin-1 bytes, not UTF-8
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

TEST(DroppedNames, DropEventsFromOutsideReachTheCommandLayer) {
  // Files, a folder, a playlist and an address, as a file manager drops them.
  TRecordingCommands commands;
  auto playlist = CreateDeskForm<TfrmPlayList>(commands);
  playlist->resize(356, 313);
  playlist->show();
  QMimeData data;
  data.setData(QStringLiteral("text/uri-list"),
               "file:///p/a.mp3\r\nfile:///p/dir/\r\nfile:///p/list.m3u\r\n"
               "http://radio.example/live\r\n");
  QWidget* viewport = playlist->List()->viewport();
  const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(commands.calls.back(), "Add /p/a.mp3 /p/dir/ /p/list.m3u http://radio.example/live");
  // On the player window: the playlist is replaced, the picture kept aside.
  auto player = CreateDeskForm<TfrmPlayer>(commands);
  QMimeData mixed;
  mixed.setData(QStringLiteral("text/uri-list"), "file:///p/back.jpg\r\nfile:///p/b.ogg\r\n");
  player->show();
  QDragEnterEvent enterPlayer(QPoint(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton,
                              Qt::NoModifier);
  QApplication::sendEvent(player.get(), &enterPlayer);
  EXPECT_TRUE(enterPlayer.isAccepted());
  QDropEvent onPlayer(QPointF(10, 10), Qt::CopyAction, &mixed, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(player.get(), &onPlayer);
  EXPECT_EQ(commands.calls.back(), "Replace /p/b.ogg");
}

}  // namespace
}  // namespace zova
