// The information family, its information lines and the format registry.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FakeFormat.h"
#include "TestSupport.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiRadioLastFM.h"
#include "media/AudioFilePlayList.h"
#include "media/AudioFileTrackerSong.h"
#include "media/FileByteSource.h"
#include "media/FormatRegistry.h"
#include "media/MemoryByteSource.h"

namespace zova {
namespace {

// Each class must report its audio type and that type's text, and descend from TAudioFileInfo.
TEST(AudioFileInfo, ClassTreeAndAudioTypes) {
  struct Case {
    const TAfiClass& cls;
    TAudioType type;
    const char* text;
  } cases[] = {
      {TAudioFileInfo::Class(), TAudioType::Generic, "Audio generique"},
      {TAudioFileSample::Class(), TAudioType::Sample, "Audio sample"},
      {test::TAfiFakeTone::Class(), TAudioType::Sample, "Audio sample"},
      {TAudioFileTrackerSong::Class(), TAudioType::TrackerSong, "Tracker song"},
      {TAudioFilePlayList::Class(), TAudioType::PlayList, "Playlist"},
      {TAfiNetHTTP::Class(), TAudioType::Net, "Http file"},
      {TAfiRadioLastFM::Class(), TAudioType::Radio, "Radio"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls.Name());
    EXPECT_EQ(c.cls.AudioType(), c.type);
    EXPECT_STREQ(AudioTypeText(c.cls.AudioType()), c.text);
    EXPECT_TRUE(c.cls.InheritsFrom(TAudioFileInfo::Class()));
  }
  // HTTP descends from TAudioFileInfo directly, not through the sample branch.
  EXPECT_FALSE(TAfiNetHTTP::Class().InheritsFrom(TAudioFileSample::Class()));
  EXPECT_TRUE(TAudioFileSample::Class().IsAbstract());
  // The playlist class creates nothing, while the HTTP class creates an instance of exactly its
  // own class.
  EXPECT_EQ(TAudioFilePlayList::Class().Create(), nullptr);

  auto http = TAfiNetHTTP::Class().Create();
  ASSERT_NE(http, nullptr);
  EXPECT_EQ(&http->GetClass(), &TAfiNetHTTP::Class());
  EXPECT_EQ(http->TagKind(), tag_kind::kHttp);
  EXPECT_EQ(TAfiRadioLastFM().TagKind(), tag_kind::kLastFm);
  // For an address, LoadFromFile succeeds and leaves the info valid even when no such path exists.
  EXPECT_TRUE(http->LoadFromFile("/no/such/stream"));  // reads nothing
  EXPECT_TRUE(http->IsValid());
}

TEST(AudioFileInfo, InformationLines) {
  // An address: valid, nothing read; numbers always appear, 0 included; a
  // stream has no length until it tells one.
  TAfiNetHTTP http;
  TInfoLines lines = {"kept"};
  // AddAllInfo appends: the line already in the list stays first.
  http.AddAllInfo(lines);
  EXPECT_EQ(lines, (TInfoLines{"kept", "Audio type=Http file ", "Valid=True ", "Sample rate=0 hz",
                               "Bit rate=0 kbps"}));
  // Once open, what its decoder found: a radio, then a stream of known length.
  EXPECT_TRUE(http.SetStreamFormat(48000, 2, 192, 0));
  // Repeating the same format reports no change.
  EXPECT_FALSE(http.SetStreamFormat(48000, 2, 192, 0));
  // With true the list is replaced, not appended to: the five earlier lines are gone.
  http.AddTechnicalInfo(lines, true);
  EXPECT_EQ(lines,
            (TInfoLines{"Channel mode=Stereo ", "Sample rate=48000 hz", "Bit rate=192 kbps"}));
  // The Duration line appears only once a nonzero length is given; the first format had 0 and
  // showed none.
  EXPECT_TRUE(http.SetStreamFormat(22050, 1, 0, 75400));
  http.AddTechnicalInfo(lines, true);
  EXPECT_EQ(lines, (TInfoLines{"Channel mode=Mono ", "Sample rate=22050 hz", "Bit rate=0 kbps",
                               "Duration=1 ' 15 "}));

  // A file with tags, added from a playlist entry titled "Intro".
  test::TAfiFakeTone tone;
  // The third argument carries the tags; the expected lines show the playlist title replacing the
  // tag title "Song" in both the Title line and GetDisplayTitle.
  auto bytes = test::FakeToneBytes(44100, 185400, "tags:Song|Band|Album");
  TMemoryByteSource source("mem.zft", bytes);
  ASSERT_TRUE(tone.LoadFromSource(source));
  tone.SetPlaylistTitle("Intro");
  lines.clear();
  tone.AddAllInfo(lines);
  EXPECT_EQ(lines, (TInfoLines{"Audio type=Audio sample ", "Valid=True ", "Channel mode=Mono ",
                               "Sample rate=44100 hz", "Bit rate=705 kbps", "Duration=3 ' 05 ",
                               "Title=Intro+ ", "Artist=Band ", "Album=Album ", "Track=0 "}));
  EXPECT_EQ(tone.GetDisplayTitle(), "Intro+");
  // With true the tag lines replace the list, leaving Title, Artist, Album and Track.
  tone.AddTagInfo(lines, true);
  EXPECT_EQ(lines.size(), 4u);

  // Not valid: only the type and the flag.
  TMemoryByteSource junk("junk.zft", "RIFF....");
  // A failed load clears validity, after which AddAllInfo gives only the type and the flag.
  EXPECT_FALSE(tone.LoadFromSource(junk));
  lines.clear();
  tone.AddAllInfo(lines);
  EXPECT_EQ(lines, (TInfoLines{"Audio type=Audio sample ", "Valid=False "}));
  tone.AddTagInfo(lines, false);  // no tags: nothing
  EXPECT_EQ(lines.size(), 2u);
}

TEST(AudioFileInfo, LoadFromFileReadsRegularFilesOnly) {
  test::TempDir dir;
  test::WriteFile(dir / "a.zft", test::FakeToneBytes(8000, 1000, "A"));
  test::TAfiFakeTone tone;
  EXPECT_TRUE(tone.LoadFromFile((dir / "a.zft").string()));
  EXPECT_EQ(tone.GetTitle(), "A");
  // A missing file resets what was read before.
  EXPECT_FALSE(tone.LoadFromFile((dir / "missing.zft").string()));
  EXPECT_FALSE(tone.IsValid());
  EXPECT_EQ(tone.GetTitle(), "");
  // A pipe must not block the reader; a folder is not a file.
  ASSERT_EQ(::mkfifo((dir / "pipe.zft").c_str(), 0600), 0);
  TFileByteSource pipe;
  EXPECT_FALSE(pipe.Open((dir / "pipe.zft").string()));
  EXPECT_EQ(pipe.Error(), "not a regular file (named pipe)");
  EXPECT_FALSE(tone.LoadFromFile((dir / "pipe.zft").string()));
  EXPECT_FALSE(pipe.Open(dir.path().string()));
  EXPECT_EQ(pipe.Error(), "Is a directory");

  TFileByteSource file((dir / "a.zft").string());
  ASSERT_TRUE(file.IsOpen());
  char head[4];
  // ReadExact reports whether all requested bytes were read; the file begins with the header
  // "ZFT1".
  EXPECT_TRUE(file.ReadExact(0, head, 4));
  EXPECT_EQ(std::string(head, 4), "ZFT1");
  // ReadAt returns the bytes actually available: one at the last offset, none past the end.
  EXPECT_EQ(file.ReadAt(file.Size() - 1, head, 4), 1u);
  EXPECT_EQ(file.ReadAt(file.Size() + 10, head, 4), 0u);
}

// The standard table, with stand-in classes where the real ones are not at
// hand: the registry only looks at the class tree.
struct StandardTable {
  // Each class needs only a name and a parent; BuildFilter picks formats by walking these parent
  // links.
  TAfiClass wav{"TAfiWAV", &TAudioFileSample::Class()};
  TAfiClass wma{"TAfiWMA", &TAudioFileSample::Class()};
  TAfiClass mp3{"TAfiMP3", &TAudioFileSample::Class()};
  TAfiClass ogg{"TAfiOGG", &TAudioFileSample::Class()};
  TAfiClass mod{"TAfiMOD", &TAudioFileTrackerSong::Class()};
  TAfiClass it{"TAfiIT", &TAudioFileTrackerSong::Class()};
  TAfiClass xm{"TAfiXM", &TAudioFileTrackerSong::Class()};
  TAfiClass m3u{"TAfiM3U", &TAudioFilePlayList::Class()};
  TAfiClass pls{"TAfiPLS", &TAudioFilePlayList::Class()};
  TFormatRegistry registry;
  StandardTable() {
    // Registration order matters: filters and lists show the newest registration first, so WAV
    // comes last.
    registry.RegisterFormat("WAV", "WAV files", wav);
    registry.RegisterFormat("ASF", "ASF files", wma);
    registry.RegisterFormat("MP3", "MP3 files", mp3);
    registry.RegisterFormat("OGG", "Ogg Vorbis files", ogg);
    registry.RegisterFormat("MOD", "Tracker module file", mod);
    registry.RegisterFormat("IT", "Impulse Tracker file", it);
    registry.RegisterFormat("XM", "Fast Tracker II file", xm);
    registry.RegisterFormat("M3U", "M3U Playlist", m3u);
    registry.RegisterFormat("PLS", "PLS Playlist", pls);
    // TXT reuses the M3U class, so one class maps to two extensions.
    registry.RegisterFormat("TXT", "Text Playlist", m3u);
  }
};

TEST(FormatRegistry, FiltersAndLookups) {
  StandardTable t;
  std::string filter, patterns;
  t.registry.BuildFilter(TAudioFileInfo::Class(), filter, patterns);
  // Patterns are lowercase with a "*." prefix, in reverse order of registration.
  EXPECT_EQ(patterns, "*.txt;*.pls;*.m3u;*.xm;*.it;*.mod;*.ogg;*.mp3;*.asf;*.wav");
  EXPECT_EQ(filter,
            "All (*.txt;*.pls;*.m3u;*.xm;*.it;*.mod;*.ogg;*.mp3;*.asf;*.wav)|"
            "*.txt;*.pls;*.m3u;*.xm;*.it;*.mod;*.ogg;*.mp3;*.asf;*.wav|"
            "Text Playlist (*.txt)|*.txt|PLS Playlist (*.pls)|*.pls|M3U Playlist (*.m3u)|*.m3u|"
            "Fast Tracker II file (*.xm)|*.xm|Impulse Tracker file (*.it)|*.it|"
            "Tracker module file (*.mod)|*.mod|Ogg Vorbis files (*.ogg)|*.ogg|"
            "MP3 files (*.mp3)|*.mp3|ASF files (*.asf)|*.asf|WAV files (*.wav)|*.wav");
  // Only classes descending from the given class are kept: the three tracker formats.
  t.registry.BuildFilter(TAudioFileTrackerSong::Class(), filter, patterns);
  EXPECT_EQ(filter,
            "All (*.xm;*.it;*.mod)|*.xm;*.it;*.mod|Fast Tracker II file (*.xm)|*.xm|"
            "Impulse Tracker file (*.it)|*.it|Tracker module file (*.mod)|*.mod");
  // With a single match the "All" part is left out.
  t.registry.BuildFilter(t.pls, filter, patterns);  // one entry: no "All" part
  EXPECT_EQ(filter, "PLS Playlist (*.pls)|*.pls");
  EXPECT_EQ(patterns, "*.pls");
  t.registry.BuildFilter(TAfiNetHTTP::Class(), filter, patterns);
  // No registered class descends from the HTTP class, so the filter is empty.
  EXPECT_EQ(filter, "");

  // Lookups ignore case and take the extension without a dot.
  EXPECT_EQ(t.registry.FindInfoClass("Mp3"), &t.mp3);
  // Here the wma class is registered under ASF only.
  EXPECT_EQ(t.registry.FindInfoClass("wma"), nullptr);  // ".wma" is not registered
  EXPECT_TRUE(t.registry.IsKnownExtension("ASF"));
  EXPECT_FALSE(t.registry.IsKnownExtension(""));
  // A class with two extensions is described by its later registration, TXT after M3U.
  EXPECT_EQ(t.registry.DescribeInfoClass(t.m3u), "Text Playlist");  // the later entry
  EXPECT_EQ(t.registry.DescribeInfoClass(TAfiNetHTTP::Class()), "");

  // A later registration wins.
  TAfiClass other{"TAfiOther", &TAudioFileSample::Class()};
  // Re-registering an extension adds an entry rather than replacing one, and lookups return the
  // newest.
  t.registry.RegisterFormat("mp3", "Other", other);
  EXPECT_EQ(t.registry.FindInfoClass("MP3"), &other);

  std::vector<std::string> list = {"stale"};
  t.registry.ListFormats(list);
  // ListFormats clears "stale" first; the 11 entries are the 10 original ones plus the second mp3,
  // listed newest first as "ext=description".
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list.front(), "mp3=Other");
  EXPECT_EQ(list.back(), "wav=WAV files");
}

TEST(FormatRegistry, StandardFormats) {
  // Passing true fills the start-up table of 17 formats.
  TFormatRegistry registry(true);  // the start-up table, without test formats
  std::string filter, patterns;
  registry.BuildFilter(TAudioFileInfo::Class(), filter, patterns);
  EXPECT_EQ(filter,
            "All (*.m4b;*.mp4;*.oga;*.m4a;*.opus;*.flac;*.wma;*.txt;*.pls;*.m3u;*.xm;*.it;*.mod;"
            "*.ogg;*.mp3;*.asf;*.wav)|*.m4b;*.mp4;*.oga;*.m4a;*.opus;*.flac;*.wma;*.txt;*.pls;"
            "*.m3u;*.xm;*.it;*.mod;*.ogg;*.mp3;*.asf;*.wav|MP4 audio files (*.m4b)|*.m4b|"
            "MP4 audio files (*.mp4)|*.mp4|Ogg FLAC files (*.oga)|*.oga|"
            "MP4 audio files (*.m4a)|*.m4a|Ogg Opus files (*.opus)|*.opus|"
            "FLAC files (*.flac)|*.flac|WMA files (*.wma)|*.wma|"
            "Text Playlist (*.txt)|*.txt|PLS Playlist (*.pls)|*.pls|M3U Playlist (*.m3u)|*.m3u|"
            "Fast Tracker II file (*.xm)|*.xm|Impulse Tracker file (*.it)|*.it|"
            "Tracker module file (*.mod)|*.mod|Ogg Vorbis files (*.ogg)|*.ogg|"
            "MP3 files (*.mp3)|*.mp3|ASF files (*.asf)|*.asf|WAV files (*.wav)|*.wav");
  EXPECT_EQ(registry.DescribeInfoClass(*registry.FindInfoClass("m3u")), "Text Playlist");
  // ASF and WMA both map to TAfiWMA, and the later WMA entry gives its description.
  EXPECT_EQ(registry.DescribeInfoClass(*registry.FindInfoClass("asf")), "WMA files");
  EXPECT_STREQ(registry.FindInfoClass("Mp3")->Name(), "TAfiMP3");
  EXPECT_STREQ(registry.FindInfoClass("ASF")->Name(), "TAfiWMA");
  EXPECT_STREQ(registry.FindInfoClass("Wma")->Name(), "TAfiWMA");
  EXPECT_STREQ(registry.FindInfoClass("OGA")->Name(), "TAfiOggFLAC");
  // mp4, m4b and m4a share TAfiM4A, so each is described as "MP4 audio files".
  EXPECT_STREQ(registry.FindInfoClass("mp4")->Name(), "TAfiM4A");
  EXPECT_STREQ(registry.FindInfoClass("M4b")->Name(), "TAfiM4A");
  EXPECT_EQ(registry.DescribeInfoClass(*registry.FindInfoClass("m4a")), "MP4 audio files");
  EXPECT_EQ(registry.DescribeInfoClass(*registry.FindInfoClass("flac")), "FLAC files");
  std::vector<std::string> list;
  registry.ListFormats(list);
  EXPECT_EQ(list,
            (std::vector<std::string>{
                "m4b=MP4 audio files", "mp4=MP4 audio files", "oga=Ogg FLAC files",
                "m4a=MP4 audio files", "opus=Ogg Opus files", "flac=FLAC files", "wma=WMA files",
                "txt=Text Playlist", "pls=PLS Playlist", "m3u=M3U Playlist",
                "xm=Fast Tracker II file", "it=Impulse Tracker file", "mod=Tracker module file",
                "ogg=Ogg Vorbis files", "mp3=MP3 files", "asf=ASF files", "wav=WAV files"}));
}

TEST(FormatRegistry, ProcessWideInstanceTakesPlugIns) {
  // This adds ZFT to the process-wide instance, so the registration lasts beyond this test.
  test::RegisterFakeFormat();
  auto& registry = TFormatRegistry::Instance();
  EXPECT_EQ(registry.FindInfoClass("ZFT"), &test::TAfiFakeTone::Class());
  EXPECT_EQ(registry.DescribeInfoClass(test::TAfiFakeTone::Class()), "Fake tone");
}

}  // namespace
}  // namespace zova
