// Playlist readers: M3U, extended M3U, plain text, PLS and folders, from the
// fixtures in tests/media/fixtures (some made on Windows: CR LF, "\",
// Windows-1252).
#include <filesystem>

#include <gtest/gtest.h>

#include "FakeFormat.h"
#include "TestSupport.h"
#include "media/DirFile.h"
#include "media/FormatRegistry.h"
#include "media/M3UFile.h"
#include "media/MemoryByteSource.h"
#include "media/PLSFile.h"
#include "media/PlaylistBase.h"

namespace zova {

static void PrintTo(const TPlaylistEntry& e, std::ostream* os) {
  *os << e.file << " = " << e.title;
}

namespace {

namespace fs = std::filesystem;

using Entries = std::vector<TPlaylistEntry>;

// The fixtures copied into a temporary folder, so their folder is known.
class PlaylistFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(test::SourceDir() / "tests/media/fixtures", dir_.path(), fs::copy_options::recursive);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string In(const std::string& name) const { return dir_.path().string() + "/" + name; }

  test::TempDir dir_;
};

TEST_F(PlaylistFiles, ExtendedM3U) {
  TM3UFile m3u;
  ASSERT_TRUE(m3u.LoadFromFile(Path("extended.m3u")));
  EXPECT_EQ(m3u.Entries(), (Entries{
                               {In("song.zft"), "Artist - Song"},
                               {"http://radio.example/live", "Radio"},
                               {In("sub/inner.zft"), "A"},  // "\" read as "/"; title to the comma
                               {"/abs/elsewhere.zft", ""},
                               {In("Time 10.zft"), "Time: 10:00"},
                           }));
  EXPECT_EQ(m3u.TotalLength(), 213 + 10 + 5);  // "-1" adds nothing
  EXPECT_EQ(m3u.GetFileName(1), "http://radio.example/live");
  EXPECT_EQ(m3u.GetFileName(9), "");
  EXPECT_EQ(m3u.GetFileTitle(-1), "");
}

TEST_F(PlaylistFiles, WindowsMadeM3U) {
  TM3UFile m3u;
  ASSERT_TRUE(m3u.LoadFromFile(Path("windows.m3u")));
  EXPECT_EQ(m3u.Entries(), (Entries{
                               {In("Musique/caf\xC3\xA9.zft"), "Caf\xC3\xA9"},
                               {"/Music/b.zft", "Second"},
                           }));
  EXPECT_EQ(m3u.TotalLength(), 120);
}

TEST_F(PlaylistFiles, PlainTextList) {
  TM3UFile list;
  ASSERT_TRUE(list.LoadFromFile(Path("list.txt")));
  EXPECT_EQ(list.Entries(), (Entries{
                                {"C:\\a.mp3", "My title"},  // a drive path is left alone
                                {In("x.zft"), ""},
                                {In("a"), "b"},  // the text format cuts names at "="
                                {In("spaced.zft"), ""},
                            }));
  EXPECT_EQ(list.TotalLength(), 0);
  // A missing file cannot be read.
  EXPECT_FALSE(list.LoadFromFile(Path("missing.m3u")));
  EXPECT_EQ(list.GetFileCount(), 0);
}

TEST_F(PlaylistFiles, PLS) {
  TPLSFile pls;
  ASSERT_TRUE(pls.LoadFromFile(Path("list.pls")));
  // File2 is missing: skipped without renumbering; keys in any case; "=" in
  // a name survives.
  EXPECT_EQ(pls.Entries(), (Entries{{In("one.zft"), "One"}, {In("dir/three=3.zft"), "Three"}}));
  EXPECT_EQ(pls.TotalLength(), 61);

  // A huge count reads up to the highest entry present, at once.
  ASSERT_TRUE(pls.LoadFromFile(Path("huge.pls")));
  EXPECT_EQ(pls.Entries(), (Entries{{In("one.zft"), ""}, {"http://radio.example/two", ""}}));

  // Without a count every entry present is read; a count below the highest
  // entry is honoured.
  pls.LoadFromText("[Playlist]\nFile2=b\nFile1=a\n", TPlaylistBase("/m/x.pls"));
  EXPECT_EQ(pls.Entries(), (Entries{{"/m/a", ""}, {"/m/b", ""}}));
  pls.LoadFromText("[playlist]\nNumberOfEntries=1\nFile1=a\nFile2=b\n", TPlaylistBase("/m/x.pls"));
  EXPECT_EQ(pls.GetFileCount(), 1);
  // Only the entries present are visited, however large their numbers.
  pls.LoadFromText("[playlist]\nFile4000000000=z\nFile2=b\n", TPlaylistBase("/m/x.pls"));
  EXPECT_EQ(pls.Entries(), (Entries{{"/m/b", ""}, {"/m/z", ""}}));

  // A missing file reads as an empty playlist.
  EXPECT_TRUE(pls.LoadFromFile(Path("missing.pls")));
  EXPECT_TRUE(pls.Loaded());
  EXPECT_EQ(pls.GetFileCount(), 0);
}

TEST(PlaylistBase, ResolvesEntries) {
  TPlaylistBase local("/music/lists/a.m3u");
  TPlaylistBase remote("http://me:pw@127.0.0.1:8000/d/list.m3u?x=1");
  struct Case {
    const char* entry;
    const char* local;
    const char* remote;
  } cases[] = {
      {"song.mp3", "/music/lists/song.mp3", "http://me:pw@127.0.0.1:8000/d/song.mp3"},
      {"sub\\a.mp3", "/music/lists/sub/a.mp3", "http://me:pw@127.0.0.1:8000/d/sub/a.mp3"},
      {"/abs/b.mp3", "/abs/b.mp3", "http://me:pw@127.0.0.1:8000/abs/b.mp3"},
      {"Artist: Song.mp3", "/music/lists/Artist: Song.mp3",
       "http://me:pw@127.0.0.1:8000/d/Artist: Song.mp3"},
      {"http://other/x.ogg", "http://other/x.ogg", "http://other/x.ogg"},
      {"lastfm://globaltags/rock", "lastfm://globaltags/rock", "lastfm://globaltags/rock"},
      {"file:///etc/x.mp3", "file:///etc/x.mp3", ""},  // never a local file from a remote list
      {"C:\\x.mp3", "C:\\x.mp3", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(local.Resolve(c.entry), c.local);
    EXPECT_EQ(remote.Resolve(c.entry), c.remote);
  }
  EXPECT_EQ(TPlaylistBase("http://h").Resolve("a.mp3"), "http://h/a.mp3");
  EXPECT_EQ(TPlaylistBase("http://h?list=1").Resolve("a.mp3"), "http://h/a.mp3");
  EXPECT_EQ(TPlaylistBase("bare.m3u").Folder(), fs::current_path().string() + "/");
}

TEST(PlaylistReaders, ReadFromMemory) {
  // The same readers over a buffer named by an address.
  TM3UFile m3u;
  auto source = TMemoryByteSource("http://h/d/list.m3u", "#EXTM3U\n#EXTINF:5,T\nx.mp3\n");
  ASSERT_TRUE(m3u.LoadFromSource(source));
  EXPECT_EQ(m3u.Entries(), (Entries{{"http://h/d/x.mp3", "T"}}));
  TPLSFile pls;
  auto plsSource = TMemoryByteSource("/m/list.pls", "[playlist]\nFile1=a.mp3\n");
  ASSERT_TRUE(pls.LoadFromSource(plsSource));
  EXPECT_EQ(pls.Entries(), (Entries{{"/m/a.mp3", ""}}));
}

TEST(DirFile, ListsAudioFilesOfTheFolderAndItsSubfoldersByPath) {
  test::RegisterFakeFormat();
  test::TempDir dir;
  fs::create_directories(dir / "sub.zft");
  fs::create_directories(dir / "CD2");
  fs::create_directories(dir / ".hidden");
  for (const char* name :
       {"b.zft", "A.ZFT", "c.m3u", "d.pls", "notes.txt", "notes.doc", ".hidden.zft", "noext",
        "sub.zft/inner.zft", "CD2/01.zft", ".hidden/x.zft"})
    test::WriteFile(dir / name, "x");
  fs::create_symlink(dir / "b.zft", dir / "link.zft");
  fs::create_directory_symlink(dir.path(), dir / "loop");  // not followed
  TDirFile folder;
  ASSERT_TRUE(folder.LoadFromFile(dir.path().string() + "/"));
  std::string d = dir.path().string() + "/";
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{d + "A.ZFT", d + "CD2/01.zft", d + "b.zft",
                                                      d + "link.zft", d + "sub.zft/inner.zft"}));
  EXPECT_FALSE(folder.LoadFromFile((dir / "missing").string()));
  EXPECT_FALSE(folder.LoadFromFile((dir / "b.zft").string()));
}

}  // namespace
}  // namespace zova
