// The playlist model: adding every kind of name, navigation, deleting,
// moving and sorting with the current entry, display names and PLS saving.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "FakeFormat.h"
#include "TestSupport.h"
#include "media/AfiNetHTTP.h"
#include "media/AudioFileList.h"
#include "media/PLSFile.h"
#include "media/PlaylistBase.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

class FileList : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterFakeFormat();
    list_.SetErrorHandler([this](const std::string& name, const std::string& reason,
                                 const std::string&) { errors_.push_back(name + ": " + reason); });
  }
  // A ".zft" file of `seconds` seconds and the given title text.
  std::string Tone(const std::string& name, double seconds = 1, const std::string& title = {}) {
    fs::path path = dir_ / name;
    test::WriteFile(path, test::FakeToneBytes(8000, static_cast<uint32_t>(seconds * 1000), title));
    return path.string();
  }
  std::string Write(const std::string& name, const std::string& text) {
    test::WriteFile(dir_ / name, text);
    return (dir_ / name).string();
  }
  std::vector<std::string> EntryNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < list_.Count(); ++i)
      names.push_back(fs::path(list_.Get(i)->FileName()).filename().string());
    return names;
  }

  test::TempDir dir_;
  TAudioFileList list_;
  std::vector<std::string> errors_;
};

using Names = std::vector<std::string>;

TEST_F(FileList, AddsEachKindOfName) {
  // A missing file: -1, nothing current.
  EXPECT_EQ(list_.Add((dir_ / "missing.zft").string()), -1);
  EXPECT_EQ(list_.CurrentIndex(), -1);
  ASSERT_EQ(errors_.size(), 1u);

  // A file: it becomes current.
  EXPECT_EQ(list_.Add(Tone("one.zft")), 0);
  EXPECT_EQ(list_.Add((dir_ / "missing.zft").string()), -1);

  // A playlist of three whose second entry is missing: two entries, with
  // their titles; the current index is answered.
  Tone("a.zft");
  Tone("c.zft");
  std::string m3u = Write("list.m3u",
                          "#EXTM3U\n#EXTINF:1,Intro\na.zft\n#EXTINF:1,B\nb.zft\n"
                          "#EXTINF:1,Outro\nc.zft\n");
  EXPECT_EQ(list_.Add(m3u), 0);
  EXPECT_EQ(EntryNames(), (Names{"one.zft", "a.zft", "c.zft"}));
  EXPECT_EQ(list_.Get(1)->Info()->GetDisplayTitle(), "Intro+");
  EXPECT_EQ(list_.Get(2)->Info()->PlaylistTitle(), "Outro");

  // A folder: its audio files and those of its subfolders, sorted by path;
  // the album's own playlist and text files are not read, so each song
  // comes once.
  fs::create_directories(dir_ / "album/disc2");
  Tone("album/2.zft");
  Tone("album/1.zft");
  Write("album/notes.txt", "3.zft\n");
  Write("album/album.m3u", "1.zft\n2.zft\n3.zft\n");
  Tone("album/3.zft");
  Tone("album/disc2/4.zft");
  Write("album/cover.jpg", "");
  EXPECT_EQ(list_.Add((dir_ / "album").string()), 0);
  EXPECT_EQ(EntryNames(), (Names{"one.zft", "a.zft", "c.zft", "1.zft", "2.zft", "3.zft", "4.zft"}));

  // Addresses are entries like files.
  list_.Clear();
  EXPECT_EQ(list_.Add("http://radio.example/live"), 0);
  EXPECT_EQ(list_.Add("lastfm://globaltags/jazz"), 0);
  EXPECT_EQ(list_.Count(), 2);
  EXPECT_EQ(list_.AddStrings({Tone("x.zft"), "/nowhere.zft", Tone("y.zft")}), 2);
  EXPECT_EQ(list_.AddStrings({}), -1);
}

TEST_F(FileList, PlaylistsThatContainThemselvesStop) {
  // A playlist naming its own folder and itself twice: the folder gives its
  // song (not the playlist in it), the playlist is expanded once.
  fs::create_directory(dir_ / "loop");
  Tone("loop/song.zft");
  Write("loop/again.m3u", (dir_ / "loop").string() + "\nagain.m3u\nagain.m3u\n");
  EXPECT_EQ(list_.Add((dir_ / "loop/again.m3u").string()), 0);
  EXPECT_EQ(EntryNames(), (Names{"song.zft"}));
  EXPECT_EQ(errors_.size(), 1u);  // each refused playlist reported once

  // A chain of twenty playlists stops at sixteen levels.
  list_.Clear();
  errors_.clear();
  for (int i = 0; i < 20; ++i)
    Write("p" + std::to_string(i) + ".m3u",
          Tone("f" + std::to_string(i) + ".zft") + "\np" + std::to_string(i + 1) + ".m3u\n");
  EXPECT_EQ(list_.Add((dir_ / "p0.m3u").string()), 0);
  EXPECT_EQ(list_.Count(), TAudioFileList::kMaxNesting);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("p16.m3u: playlists nested more than 16 deep"), std::string::npos);

  // Playlists naming others many times over (each level multiplying the
  // work) are bounded: d0 names d1 four times, d1 names d2 four times...
  list_.Clear();
  errors_.clear();
  for (int i = 0; i < 30; ++i) {
    std::string next = "d" + std::to_string(i + 1) + ".m3u\n";
    Write("d" + std::to_string(i) + ".m3u", next + next + next + next);
  }
  EXPECT_EQ(list_.Add((dir_ / "d0.m3u").string()), -1);
  EXPECT_EQ(list_.Count(), 0);
  EXPECT_LT(errors_.size(), 100u);
  EXPECT_NE(std::find_if(errors_.begin(), errors_.end(),
                         [](const std::string& e) {
                           return e.find("too many nested playlists") != std::string::npos;
                         }),
            errors_.end());
}

TEST_F(FileList, NavigationAndLoop) {
  for (const char* name : {"a.zft", "b.zft"}) list_.Add(Tone(name));
  EXPECT_EQ(list_.CurrentIndex(), 0);
  EXPECT_TRUE(list_.Next());
  EXPECT_FALSE(list_.Next());  // at the last entry
  EXPECT_EQ(list_.CurrentIndex(), 1);
  list_.SetLoop(true);
  EXPECT_TRUE(list_.Next());
  EXPECT_EQ(list_.CurrentIndex(), 0);
  list_.Previous();
  EXPECT_EQ(list_.CurrentIndex(), 1);
  list_.SetLoop(false);
  list_.First();
  list_.Previous();
  EXPECT_EQ(list_.CurrentIndex(), 0);
  list_.SetCurrent(5);  // out of range: ignored
  EXPECT_EQ(list_.CurrentIndex(), 0);
  list_.Last();
  EXPECT_EQ(list_.Current(), list_.Get(1));
  EXPECT_EQ(list_.Get(2), nullptr);
}

TEST_F(FileList, DeleteMoveSortKeepTheCurrentEntry) {
  struct Case {
    const char* what;
    int current;
    std::function<void(TAudioFileList&)> change;
    Names names;
    int currentAfter;
  } cases[] = {
      {"delete current first of two", 0, [](auto& l) { l.Delete(0); }, {"b"}, 0},
      {"delete current middle", 1, [](auto& l) { l.Delete(1); }, {"a", "c", "d"}, 0},
      {"delete before current", 2, [](auto& l) { l.Delete(0); }, {"b", "c", "d"}, 1},
      {"delete after current", 1, [](auto& l) { l.Delete(3); }, {"a", "b", "c"}, 1},
      {"delete out of range", 1, [](auto& l) { l.Delete(7); }, {"a", "b", "c", "d"}, 1},
      {"delete many",
       2,
       [](auto& l) {
         l.DeleteMany({0, 2, 9, 0});
       },
       {"b", "d"},
       0},
      {"move current down", 1, [](auto& l) { l.Move(1, 3); }, {"a", "c", "d", "b"}, 3},
      {"move before current", 2, [](auto& l) { l.Move(3, 0); }, {"d", "a", "b", "c"}, 3},
      {"move out of range", 2, [](auto& l) { l.Move(3, 4); }, {"a", "b", "c", "d"}, 2},
      {"sort by duration",
       0,
       [](auto& l) { l.Sort(TAudioFileList::kColDuration); },
       {"c", "d", "b", "a"},
       3},
      {"sort by title",
       3,
       [](auto& l) { l.Sort(TAudioFileList::kColTitle); },
       {"b", "c", "a", "d"},
       3},
      {"sort by artist",
       1,
       [](auto& l) { l.Sort(TAudioFileList::kColArtist); },
       {"b", "d", "a", "c"},
       0},
      {"sort by album",
       1,
       [](auto& l) { l.Sort(TAudioFileList::kColAlbum); },
       {"a", "b", "c", "d"},
       1},  // equal albums keep their order
      {"other kinds do nothing", 1, [](auto& l) { l.Sort(3); }, {"a", "b", "c", "d"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list_.Clear();
    // a: 40 s "Zed" by "beta"; b: 20 s "alpha" by "Alpha"; c: 5 s "Beta"
    // (untagged, so "b*"... from its name); d: 10 s "zulu" by "ALPHA".
    list_.Add(Tone("a.zft", 40, "tags:Zed|beta|One"));
    list_.Add(Tone("b.zft", 20, "tags:alpha|Alpha|One"));
    if (std::string(c.what) != "delete current first of two") {
      list_.Add(Tone("c.zft", 5, "tags:Beta|gamma|One"));
      list_.Add(Tone("d.zft", 10, "tags:zulu|ALPHA|One"));
    }
    list_.SetCurrent(c.current);
    c.change(list_);
    Names names;
    for (const auto& n : EntryNames()) names.push_back(n.substr(0, 1));
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(list_.CurrentIndex(), c.currentAfter);
  }
  list_.Clear();
  list_.Add(Tone("only.zft"));
  list_.Delete(0);
  EXPECT_EQ(list_.CurrentIndex(), -1);
}

TEST_F(FileList, SortKeepsAlbumsInTrackOrder) {
  fs::create_directories(dir_ / "Music");
  // Tracks compare as numbers (2 before 10); untagged files fall back on
  // their names.
  for (const auto& [name, tags] : std::vector<std::pair<std::string, std::string>>{
           {"x1.zft", "tags:Song C|Band|Beta|2"},
           {"x2.zft", "tags:Song A|Band|alpha|10"},
           {"x3.zft", "tags:Song B|Band|Alpha|2"},
           {"x4.zft", "tags:Song D|Other|Alpha|1"},
           {"x5.zft", "tags:Song E|band|Beta|1"},
           {"Music/02 - z.zft", ""},
           {"Music/01 - y.zft", ""},
       })
    list_.Add(Tone(name, 1, tags));
  struct Case {
    int kind;
    Names names;
  } cases[] = {
      {TAudioFileList::kColAlbum,
       {"x4.zft", "x3.zft", "x2.zft", "x5.zft", "x1.zft", "01 - y.zft", "02 - z.zft"}},
      {TAudioFileList::kColArtist,
       {"01 - y.zft", "02 - z.zft", "x3.zft", "x2.zft", "x5.zft", "x1.zft", "x4.zft"}},
      {TAudioFileList::kColTitle,
       {"x2.zft", "x3.zft", "x1.zft", "x4.zft", "x5.zft", "01 - y.zft", "02 - z.zft"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    list_.Sort(c.kind);
    EXPECT_EQ(EntryNames(), c.names);
  }
}

TEST_F(FileList, DisplayNameNamesTheArtistOnce) {
  Tone("tagged.zft", 1, "tags:Song|Band|Album");
  Tone("Band - Song.zft");
  Tone("plain.zft");
  Tone("caps.zft", 1, "tags:x|BAND|");
  struct Case {
    std::string file, playlistTitle, shown;
  } cases[] = {
      {"tagged.zft", "", "Band - Song"},
      {"tagged.zft", "Band - Song", "Band - Song+"},  // from #EXTINF or PLS
      {"Band - Song.zft", "", "Band* - Song*"},
      {"Band - Song.zft", "Band - Song", "Band - Song+"},  // a guessed artist too
      {"caps.zft", "band - Song", "band - Song+"},
      {"tagged.zft", "Other - Song", "Band - Other - Song+"},
      {"tagged.zft", "Bandit - Song", "Band - Bandit - Song+"},
      {"plain.zft", "", "plain*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " / " + c.playlistTitle);
    list_.Clear();
    if (c.playlistTitle.empty())
      list_.Add((dir_ / c.file).string());
    else
      list_.Add(Write("l.m3u", "#EXTM3U\n#EXTINF:1," + c.playlistTitle + "\n" + c.file + "\n"));
    ASSERT_EQ(list_.Count(), 1);
    EXPECT_EQ(TAudioFileList::DisplayName(*list_.Get(0)), c.shown);
  }
}

TEST_F(FileList, RemoveInvalidAndPlayable) {
  list_.Add(Tone("a.zft"));
  list_.Add(Tone("b.zft"));
  list_.Add(Tone("c.zft"));
  EXPECT_FALSE(list_.RemoveInvalid());
  list_.Get(1)->SetPlayable(false);
  list_.SetCurrent(2);
  EXPECT_TRUE(list_.RemoveInvalid());
  EXPECT_EQ(EntryNames(), (Names{"a.zft", "c.zft"}));
  EXPECT_EQ(list_.CurrentIndex(), 1);
}

TEST_F(FileList, SongInfoAndColumns) {
  fs::create_directories(dir_ / "Music/Album X");
  struct Case {
    std::string name;
    std::string title, album, artist;
  } cases[] = {
      {Tone("Music/Album X/01 - Song - Band.zft"), "Song*", "Album X*", "Band*"},
      {Tone("Music/Band_Name - Song.zft"), "Song*", "Music*", "Band Name*"},
      {Tone("Music/07 - Song.zft"), "Song*", "Music*", ""},
      {Tone("Music/Band - 2001 - Live - Extra.zft"), "Live*", "Music*", "Band*"},
      {Tone("Music/tagged.zft", 1, "tags: Title | Artist |"), "Title", "Music*", "Artist"},
      {"http://radio.example/live/my_stream.mp3", "my stream*", "", ""},
      {"http://radio.example:8000/", "radio*", "", ""},  // the host, without its "extension"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAudioFile file(c.name);
    ASSERT_TRUE(file.IsValid());
    std::string title, album, artist;
    TAudioFileList::GetSongInfo(file, title, album, artist);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(album, c.album);
    EXPECT_EQ(artist, c.artist);
  }
  // A playlist title wins over the file name; invalid entries give nothing.
  Tone("Music/x.zft");
  list_.Add(Write("Music/l.m3u", "#EXTM3U\n#EXTINF:3,Intro\nx.zft\n"));
  list_.Add("http://me:secret@radio.example/a_b.mp3");
  struct Column {
    int index, kind;
    std::string text;
  } columns[] = {
      {0, TAudioFileList::kColTitle, "Intro+"},
      {0, TAudioFileList::kColShortName, "x.zft"},
      {0, TAudioFileList::kColFormat, "Fake tone"},
      {0, TAudioFileList::kColNumber, "01"},
      {1, TAudioFileList::kColNumber, "02"},
      {0, TAudioFileList::kColChannelMode, "Mono"},
      {0, TAudioFileList::kColSampleRate, "8000 hz"},
      {0, TAudioFileList::kColBitRate, "128 kbps"},
      {0, TAudioFileList::kColDuration, "1 \""},
      {0, TAudioFileList::kColAlbum, "Music*"},
      {0, TAudioFileList::kColTrack, "0"},
      {1, TAudioFileList::kColFileName, "http://me:***@radio.example/a_b.mp3"},
      {1, TAudioFileList::kColShortName, "a_b.mp3"},
      {1, TAudioFileList::kColTitle, "a b*"},
      {1, TAudioFileList::kColFormat, ""},
      {1, TAudioFileList::kColDuration, ""},  // a stream that told no length
      {2, TAudioFileList::kColTitle, ""},
      {0, 15, ""},
  };
  for (const auto& c : columns) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.kind));
    EXPECT_EQ(list_.ColumnText(c.index, c.kind), c.text);
  }
  list_.Get(1)->SetPlayable(false);
  auto rows = list_.Rows({TAudioFileList::kColNumber, TAudioFileList::kColTitle}, 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].columns, (std::vector<std::string>{"01", "Intro+"}));
  EXPECT_EQ(rows[0].imageIndex, -1);
  EXPECT_EQ(rows[1].imageIndex, 5);
}

TEST_F(FileList, SavedPlaylistReadsBackEqual) {
  Tone("x.zft");
  list_.Add(Write("src.m3u", "#EXTM3U\n#EXTINF:3,Intro\nx.zft\n"));
  list_.Add(Tone("a=b.zft", 61.6));  // "=" in a name
  list_.Add(Tone("line\nbreak.zft", 2));
  list_.Add(Tone(" blank.zft", 2));
  list_.Add("http://radio.example/live");
  std::string out = (dir_ / "saved/LastPlaylist.pls").string();
  std::string error;
  ASSERT_TRUE(list_.SaveToPLS(out, &error)) << error;
  std::string text = test::ReadFile(out);
  std::string head = "[playlist]\r\nNumberOfEntries=5\r\nFile1=" + (dir_ / "x.zft").string() +
                     "\r\nTitle1=Intro\r\nLength1=1\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("Title2=\r\nLength2=62\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Version"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  TAudioFileList back;
  EXPECT_EQ(back.Add(out), 0);
  ASSERT_EQ(back.Count(), list_.Count());
  for (int i = 0; i < list_.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.Get(i)->Url().Url, list_.Get(i)->Url().Url);
    EXPECT_EQ(back.Get(i)->Info()->PlaylistTitle(), list_.Get(i)->Info()->PlaylistTitle());
  }
  EXPECT_EQ(back.Get(1)->FileName(), (dir_ / "a=b.zft").string());

  // An address with credentials: the file is for its owner only.
  list_.Add("http://me:secret@radio.example/live");
  ASSERT_TRUE(list_.SaveToPLS(out, &error)) << error;
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A failed save leaves the previous file.
  std::string before = test::ReadFile(out);
  EXPECT_FALSE(list_.SaveToPLS((dir_ / "saved/LastPlaylist.pls/x").string(), &error));
  EXPECT_EQ(test::ReadFile(out), before);
}

TEST_F(FileList, SavedM3UReadsBackWithTitlesAndDurations) {
  Tone("x.zft");
  list_.Add(Write("src.m3u", "#EXTM3U\n#EXTINF:3,Intro\nx.zft\n"));
  list_.Add(Tone("tagged.zft", 61.6, "tags:Song|Band|Album"));
  list_.Add(Tone("plain.zft", 2));
  list_.Add(Tone("line\nbreak.zft", 2));
  list_.Add("http://radio.example/live");
  const std::string out = (dir_ / "saved.m3u8").string();
  std::string error;
  ASSERT_TRUE(list_.SaveToM3U(out, &error)) << error;
  const std::string d = dir_.path().string();
  EXPECT_EQ(test::ReadFile(out),
            "#EXTM3U\n#EXTINF:1,Intro\n" + d + "/x.zft\n" + "#EXTINF:62,Band - Song\n" + d +
                "/tagged.zft\n" + "#EXTINF:2,\n" + d + "/plain.zft\n" + "#EXTINF:2,\nfile://" + d +
                "/line%0Abreak.zft\n" + "#EXTINF:-1,\nhttp://radio.example/live\n");
  TAudioFileList back;
  EXPECT_EQ(back.Add(out), 0);
  ASSERT_EQ(back.Count(), list_.Count());
  for (int i = 0; i < list_.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.Get(i)->Url().Url, list_.Get(i)->Url().Url);
  }
  EXPECT_EQ(back.Get(0)->Info()->PlaylistTitle(), "Intro");
  EXPECT_EQ(back.Get(2)->Info()->PlaylistTitle(), "");
  // The tags' "Artist - Title" comes back as a playlist title, shown once.
  EXPECT_EQ(TAudioFileList::DisplayName(*back.Get(1)), "Band - Song+");
}

TEST_F(FileList, ProcessWideCurrentList) {
  EXPECT_EQ(TAudioFileList::CurrentList(), nullptr);
  {
    TAudioFileList player;
    TAudioFileList::SetCurrentList(&player);
    player.Add(Tone("a.zft"));
    std::shared_ptr<TAudioFile> held = TAudioFileList::CurrentList()->GetShared(0);
    player.Clear();
    EXPECT_TRUE(held->IsValid());  // a reader can keep its entry alive
  }
  EXPECT_EQ(TAudioFileList::CurrentList(), nullptr);  // unregistered with the list
}

}  // namespace
}  // namespace zova
