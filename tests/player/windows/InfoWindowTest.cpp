// The song information window (offscreen): what its three lists show for a
// tagged file, an HTTP address and a radio, and how it arranges them for
// each control type of its skin.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RecordingCommands.h"
#include "TagBuilders.h"
#include "TestSupport.h"
#include "fixtures/Mp3Fixture.h"
#include "media/AudioFile.h"
#include "player/windows/FrmAudioFileInfoTag.h"
#include "player/windows/ListViewMeasure.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using test::TRecordingCommands;

bool Has(const std::vector<std::string>& rows, const std::string& row) {
  for (const std::string& r : rows)
    if (r == row) return true;
  return false;
}

bool HasName(const std::vector<std::string>& rows, const std::string& name) {
  for (const std::string& r : rows)
    if (r.rfind(name + "=", 0) == 0) return true;
  return false;
}

class InfoWindow : public ::testing::Test {
 protected:
  // A tagged MP3 file "Aube claire" by "Les Tisserands", current entry.
  void AddTaggedSong() {
    const fs::path file = dir_ / "chanson tagguée.mp3";
    fixtures::TTone tone;
    tone.seconds = 0.3;
    fixtures::MakeMp3(file.string(), tone);
    std::ofstream(file, std::ios::binary | std::ios::app)
        << fixtures::Id3v1({"Aube claire", "Les Tisserands", "Premier jour", "2024", ""});
    commands_.list.Add(file.string());
  }
  std::shared_ptr<TAudioFile> Entry(const std::string& name) {
    commands_.list.Add(name);
    return commands_.list.GetShared(commands_.list.Count() - 1);
  }
  void Arrange(int type, QSize size) {
    window_->resize(size);
    window_->SetMargins(10, 12, 30, 8);
    window_->SetInterspace(6);
    window_->SetAutoAdjustControlType(static_cast<uint8_t>(type));
    window_->AutoAdjust();
  }
  test::TempDir dir_;
  TRecordingCommands commands_;
  std::unique_ptr<TfrmAudioFileInfoTag> window_ = CreateDeskForm<TfrmAudioFileInfoTag>(commands_);
};

TEST_F(InfoWindow, ShowsTheFileItsEncodingAndItsTagsAndFollowsTheCurrentEntry) {
  EXPECT_EQ(window_->windowTitle().toStdString(), "Audio file info");
  EXPECT_EQ(window_->FileList()->topLevelItemCount(), 0);  // nothing until an entry is given
  AddTaggedSong();
  window_->OnSelectSong();
  const auto file = TfrmAudioFileInfoTag::Rows(*window_->FileList());
  EXPECT_TRUE(Has(file, "Directory=" + dir_.path().string())) << file[0];
  EXPECT_TRUE(Has(file, "Filename=chanson tagguée.mp3"));
  EXPECT_TRUE(Has(file, "Valid=Yes"));
  ASSERT_TRUE(HasName(file, "Audio type"));
  EXPECT_NE(file[2].find("Audio sample"), std::string::npos) << file[2];
  const auto encoding = TfrmAudioFileInfoTag::Rows(*window_->EncodingList());
  EXPECT_TRUE(HasName(encoding, "Sample rate"));
  EXPECT_TRUE(HasName(encoding, "Duration"));
  const auto tags = TfrmAudioFileInfoTag::Rows(*window_->TagList());
  std::string all;
  for (const std::string& row : tags) all += row + "|";
  EXPECT_TRUE(Has(tags, "Title=Aube claire")) << all;
  EXPECT_TRUE(Has(tags, "Artist=Les Tisserands"));
  EXPECT_EQ(window_->FileList()->headerItem()->text(1).toStdString(), "Values");
  EXPECT_EQ(window_->TagLabel()->text().toStdString(), "Information des tags");

  // Removing every entry clears it; the entry it showed stays alive for it
  // meanwhile.
  commands_.list.Clear();
  window_->OnUpdateSongList(TfrmProtoZovaForm::slClear, {});
  EXPECT_EQ(window_->FileList()->topLevelItemCount(), 0);
  EXPECT_EQ(window_->Shown(), nullptr);
}

TEST_F(InfoWindow, AddressesShowTheirPartsWithoutCredentials) {
  window_->ShowAudioFileInfo(Entry("http://me:secret@radio.example/live%20set/track%201.mp3"));
  auto file = TfrmAudioFileInfoTag::Rows(*window_->FileList());
  EXPECT_TRUE(Has(file, "Filename=track 1.mp3"));
  ASSERT_TRUE(HasName(file, "Directory"));
  EXPECT_NE(file[0].find("radio.example/live set"), std::string::npos) << file[0];
  for (const std::string& row : file) EXPECT_EQ(row.find("secret"), std::string::npos) << row;

  // A radio: the address after its "@", or all of it without one.
  window_->ShowAudioFileInfo(Entry("lastfm://globaltags/rock"));
  file = TfrmAudioFileInfoTag::Rows(*window_->FileList());
  EXPECT_TRUE(Has(file, "Tune=lastfm://globaltags/rock"));
  window_->ShowAudioFileInfo(nullptr);
  EXPECT_EQ(window_->FileList()->topLevelItemCount(), 0);
}

TEST_F(InfoWindow, ArrangesItsListsByControlType) {
  AddTaggedSong();
  window_->OnSelectSong();
  QTreeWidget* lists[3] = {window_->FileList(), window_->EncodingList(), window_->TagList()};
  QLabel* labels[3] = {window_->FileLabel(), window_->EncodingLabel(), window_->TagLabel()};

  // 1, side by side: the room shared out equally beyond the natural widths.
  Arrange(1, {900, 300});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(labels[i]->y(), 30);
    EXPECT_EQ(lists[i]->y(), 30 + labels[i]->height());
    EXPECT_EQ(lists[i]->geometry().bottom() + 1, 300 - 8);
    EXPECT_EQ(labels[i]->x(), lists[i]->x());
    EXPECT_EQ(labels[i]->width(), lists[i]->width());
  }
  EXPECT_EQ(lists[0]->x(), 10);
  EXPECT_EQ(lists[1]->x(), lists[0]->geometry().right() + 1 + 6);
  EXPECT_EQ(lists[2]->x(), lists[1]->geometry().right() + 1 + 6);
  EXPECT_LE(900 - 12 - (lists[2]->geometry().right() + 1), 2);  // extra div 3
  // Too narrow: each list shrinks in proportion to its natural width.
  // Too narrow: each list shrinks in proportion to its natural width
  // (the widths without extra, seen from a wide window), none gets extra.
  int natural[3];
  for (int i = 0; i < 3; ++i) {
    const QSize columns = window_->NaturalWidths(*lists[i]);
    natural[i] = columns.width() + columns.height();
  }
  EXPECT_EQ(lists[0]->width() - natural[0], lists[1]->width() - natural[1]);
  Arrange(1, {240, 300});
  const int room = 240 - 10 - 12 - 2 * 6;
  const double total = natural[0] + natural[1] + natural[2];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(lists[i]->width(), natural[i] * room / total, 1) << i;

  // 2, stacked: full width, the lists' heights shared out down to the
  // bottom margin.
  Arrange(2, {320, 520});
  int y = 30;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(labels[i]->geometry(), QRect(10, y, 320 - 22, labels[i]->height()));
    EXPECT_EQ(lists[i]->x(), 10);
    EXPECT_EQ(lists[i]->width(), 320 - 22);
    EXPECT_EQ(lists[i]->y(), y + labels[i]->height());
    y = lists[i]->geometry().bottom() + 1 + 6;
  }
  EXPECT_LE(520 - 8 - (lists[2]->geometry().bottom() + 1), 2);

  // 3, file and tags on the left, the encoding on the right at its natural
  // width; the name columns of the left lists are equal.
  Arrange(3, {560, 400});
  const int e = lists[1]->width();
  EXPECT_EQ(lists[1]->geometry().right() + 1, 560 - 12);
  EXPECT_EQ(lists[1]->y(), 30 + labels[1]->height());
  EXPECT_EQ(lists[1]->geometry().bottom() + 1, 400 - 8);
  EXPECT_EQ(lists[0]->geometry(),
            QRect(10, 30 + labels[0]->height(), 560 - 12 - e - 6 - 10, lists[0]->height()));
  EXPECT_EQ(lists[0]->height(), ListViewContentHeight(*lists[0], 20));
  EXPECT_EQ(labels[2]->y(), lists[0]->geometry().bottom() + 1 + 6);
  EXPECT_EQ(lists[2]->y(), labels[2]->geometry().bottom() + 1);
  EXPECT_EQ(lists[2]->geometry().bottom() + 1, 400 - 8);
  EXPECT_EQ(lists[0]->columnWidth(0), lists[2]->columnWidth(0));
  // Without encoding lines, type 3 leaves every control where it is.
  const QRect before = lists[2]->geometry();
  window_->ShowAudioFileInfo(nullptr);
  window_->resize(600, 420);
  window_->AutoAdjust();
  EXPECT_EQ(lists[2]->geometry(), before);
}

TEST_F(InfoWindow, AutoSizeGivesTheContentItsRoomAndNeverLessThan160By230) {
  Arrange(2, {500, 500});
  window_->AutoSize();  // empty lists
  EXPECT_EQ(window_->size(), QSize(160, 230));
  AddTaggedSong();
  window_->OnSelectSong();
  Arrange(1, {200, 200});
  window_->AutoSize();
  EXPECT_EQ(window_->size(), window_->ContentSize().expandedTo(QSize(160, 230)));
  EXPECT_GT(window_->width(), 300);
}

}  // namespace
}  // namespace zova
