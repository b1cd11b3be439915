// Our readers against TagLib, ffprobe and libopenmpt on the same generated
// files, for the fields whose meaning is the same on both sides. Where our
// readers deliberately answer otherwise, the test says so next to the field.
#include <gtest/gtest.h>
#include <taglib/apetag.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <regex>

#include "TagBuilders.h"
#include "TestSupport.h"
#include "fixtures/ItFixture.h"
#include "fixtures/ModFixture.h"
#include "fixtures/XmFixture.h"
#include "media/AfiFLAC.h"
#include "media/AfiIT.h"
#include "media/AfiM4A.h"
#include "media/AfiMOD.h"
#include "media/AfiMP3.h"
#include "media/AfiOGG.h"
#include "media/AfiOpus.h"
#include "media/AfiWMA.h"
#include "media/AfiXM.h"
#include "media/AudioFile.h"
#include "media/FormatRegistry.h"

namespace zova {
namespace {

using namespace fixtures;
using namespace test;

std::string U8(const TagLib::String& s) {
  return s.to8Bit(true);
}

// A new information object of the class registered for the name's extension.
std::unique_ptr<TAudioFileInfo> TFormatRegistry_Create(const std::string& name) {
  const TAfiClass* cls =
      TFormatRegistry::Instance().FindInfoClass(name.substr(name.rfind('.') + 1));
  return cls ? cls->Create() : nullptr;
}

struct TProbe {
  int sampleRate = 0, channels = 0;
  double duration = 0;
  std::string codec;
};

// ffprobe's view of the first audio stream.
TProbe Ffprobe(const std::string& file) {
  TProbe p;
  ProcessResult r = RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                "stream=codec_name,sample_rate,channels:format=duration", "-of",
                                "default=noprint_wrappers=1", file});
  for (const std::string& line : SplitLines(r.out)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    if (k == "codec_name")
      p.codec = v;
    else if (k == "sample_rate")
      p.sampleRate = std::atoi(v.c_str());
    else if (k == "channels")
      p.channels = std::atoi(v.c_str());
    else if (k == "duration")
      p.duration = std::atof(v.c_str());
  }
  return p;
}

class Differential : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"sox", "lame", "oggenc", "ffmpeg", "ffprobe"})
      if (!HaveProgram(tool)) GTEST_SKIP() << tool << " missing";
    wav_ = (dir_ / "in.wav").string();
    ASSERT_EQ(RunProcess({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav_, "synth", "2.5",
                          "sine", "440"})
                  .exitCode,
              0);
  }
  std::string Make(const std::string& name, std::vector<std::string> argv) {
    std::string out = (dir_ / name).string();
    for (auto& a : argv) {
      if (a == "IN") a = wav_;
      if (a == "OUT") a = out;
    }
    ProcessResult r = RunProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return out;
  }
  TempDir dir_;
  std::string wav_;
};

TEST_F(Differential, MpegAudioProperties) {
  struct Case {
    const char* name;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"cbr128.mp3", {"lame", "--quiet", "-b", "128", "IN", "OUT"}},
      {"vbr.mp3", {"lame", "--quiet", "-V", "2", "IN", "OUT"}},
      {"mono-vbr.mp3", {"lame", "--quiet", "-m", "m", "-V", "5", "IN", "OUT"}},
      {"mpeg2.mp3", {"lame", "--quiet", "--resample", "22.05", "-b", "64", "IN", "OUT"}},
      {"mpeg2-vbr.mp3", {"lame", "--quiet", "--resample", "24", "-V", "4", "IN", "OUT"}},
      {"mpeg25.mp3", {"lame", "--quiet", "--resample", "8", "-b", "16", "IN", "OUT"}},
      {"mpeg25-vbr.mp3", {"lame", "--quiet", "--resample", "8", "-V", "7", "IN", "OUT"}},
      {"mpeg25-11k.mp3", {"lame", "--quiet", "--resample", "11.025", "-b", "24", "IN", "OUT"}},
      {"mpeg25-12k-mono.mp3",
       {"lame", "--quiet", "-m", "m", "--resample", "12", "-V", "5", "IN", "OUT"}},
      {"layer2.mp2",
       {"ffmpeg", "-v", "error", "-i", "IN", "-c:a", "mp2", "-b:a", "192k", "-f", "mp2", "OUT"}},
      {"layer2-48k.mp2",
       {"ffmpeg", "-v", "error", "-i", "IN", "-ar", "48000", "-c:a", "mp2", "-b:a", "256k", "-f",
        "mp2", "OUT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = Make(c.name, c.argv);
    TAfiMP3 ours;
    ours.LoadFromFile(file);
    ASSERT_TRUE(ours.IsValid());
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(file));
    TagLib::MPEG::File tl(file.c_str());
    ASSERT_TRUE(tl.isValid());
    const TagLib::MPEG::Properties* p = tl.audioProperties();
    EXPECT_EQ(int(m.SampleRate()), p->sampleRate());
    EXPECT_EQ(m.frame.channelMode == TMPEGaudio::kMono ? 1 : 2, p->channels());
    const char* version = p->version() == TagLib::MPEG::Header::Version1   ? "MPEG 1"
                          : p->version() == TagLib::MPEG::Header::Version2 ? "MPEG 2"
                                                                           : "MPEG 2.5";
    EXPECT_EQ(m.VersionName(), version);
    EXPECT_EQ(4 - int(m.frame.layer), p->layer());
    TProbe probe = Ffprobe(file);
    EXPECT_EQ(int(m.SampleRate()), probe.sampleRate);
    // Within one frame of ffprobe. Our length counts every frame in the file
    // (the encoder's information frame and its padding included), where
    // ffprobe removes the encoder delay and padding that LAME records; that
    // can add up to two more frames, which TagLib 1.13 does not remove either.
    double frame =
        double(MpegSamplesPerFrame(TMpegSpec{m.frame.version, m.frame.layer})) / m.SampleRate();
    double tlSeconds = p->lengthInMilliseconds() / 1000.0;
    EXPECT_NEAR(ours.GetDuration(), tlSeconds, frame + 0.001) << "TagLib";
    EXPECT_NEAR(ours.GetDuration(), probe.duration, 3 * frame) << "ffprobe";
  }
}

TEST_F(Differential, TagsOfMpegFiles) {
  std::string audio = ReadFile(Make("plain.mp3", {"lame", "--quiet", "-b", "96", "IN", "OUT"}));
  struct Case {
    const char* name;
    std::string title, artist, album, comment, year;
    int track;
    TEnc enc;
  };
  const Case cases[] = {
      {"ascii", "Title", "Artist", "Album", "Comment", "1999", 3, TEnc::Latin1},
      {"latin1", "Déjà vu", "Édith Piaf", "Chansons", "Très bien", "1960", 12, TEnc::Latin1},
      {"utf16", "Ça ira 🎵", "Мария", "東京", "Ünïcödé", "2010", 7, TEnc::Utf16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string v2 =
        Id3v2({3,
               {TextFrame("TIT2", c.enc, c.title), TextFrame("TPE1", c.enc, c.artist),
                TextFrame("TALB", c.enc, c.album), TextFrame("TYER", TEnc::Latin1, c.year),
                TextFrame("TRCK", TEnc::Latin1, std::to_string(c.track) + "/20"),
                CommentFrame("COMM", c.enc, "eng", "", c.comment)},
               256});
    std::string ape = ApeTag(2000, {{"Title", c.title + " (APE)"},
                                    {"Artist", c.artist},
                                    {"Album", c.album},
                                    {"Comment", c.comment},
                                    {"Year", c.year},
                                    {"Track", std::to_string(c.track)}});
    // ID3v1 holds 8-bit text: Latin-1 only.
    TId3v1Spec v1{"v1 title", "v1 artist", "v1 album", c.year, "v1 comment", c.track, 17};
    std::string file = (dir_ / (std::string(c.name) + ".mp3")).string();
    WriteFile(file, v2 + audio + ape + Id3v1(v1));
    TAfiMP3 ours;
    ASSERT_TRUE(ours.LoadFromFile(file));
    TMPEGaudio m;  // the tag readers themselves
    ASSERT_TRUE(m.ReadFromFile(file));
    TagLib::MPEG::File tl(file.c_str());
    ASSERT_TRUE(tl.ID3v2Tag() && tl.APETag() && tl.ID3v1Tag());
    TagLib::Tag* t2 = tl.ID3v2Tag();
    EXPECT_EQ(m.id3v2.title, U8(t2->title()));
    EXPECT_EQ(m.id3v2.artist, U8(t2->artist()));
    EXPECT_EQ(m.id3v2.album, U8(t2->album()));
    EXPECT_EQ(m.id3v2.comment, U8(t2->comment()));
    EXPECT_EQ(m.id3v2.year, std::to_string(t2->year()));
    EXPECT_EQ(m.id3v2.track, int(t2->track()));
    TagLib::Tag* ta = tl.APETag();
    EXPECT_EQ(m.ape.title, U8(ta->title()));
    EXPECT_EQ(m.ape.artist, U8(ta->artist()));
    EXPECT_EQ(m.ape.album, U8(ta->album()));
    EXPECT_EQ(m.ape.comment, U8(ta->comment()));
    EXPECT_EQ(m.ape.year, std::to_string(ta->year()));
    EXPECT_EQ(m.ape.track, int(ta->track()));
    TagLib::Tag* t1 = tl.ID3v1Tag();
    EXPECT_EQ(m.id3v1.title, U8(t1->title()));
    EXPECT_EQ(m.id3v1.artist, U8(t1->artist()));
    EXPECT_EQ(m.id3v1.album, U8(t1->album()));
    EXPECT_EQ(m.id3v1.comment, U8(t1->comment()));
    EXPECT_EQ(m.id3v1.year, std::to_string(t1->year()));
    EXPECT_EQ(m.id3v1.track, int(t1->track()));
    EXPECT_EQ(m.id3v1.GenreName(), U8(t1->genre()));
    // The file's fields: APE first, then ID3v2, then ID3v1.
    EXPECT_EQ(ours.GetTitle(), c.title + " (APE)");
  }
}

TEST_F(Differential, Id3v24FromTaggers) {
  // Tags written by eyeD3 and ffmpeg as people's taggers write them today:
  // version 2.4 in UTF-8 or UTF-16 big-endian, version 2.3 in UTF-16.
  if (!HaveProgram("eyeD3")) GTEST_SKIP() << "eyeD3 missing";
  std::string plain = Make("plain.mp3", {"lame", "--quiet", "-b", "96", "IN", "OUT"});
  const std::string title = "Été à Paris – 東京 🎵", artist = "Мария Callas",
                    album = "Ünïcödé Album", comment = "Très bien, ça";
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    int version;
  };
  const std::vector<std::string> eyed3 = {
      "eyeD3", "-Q", "--no-color", "--no-config", "-t", title,  "-a", artist, "-A", album,
      "-n",    "7",  "-N",         "12",          "-Y", "2021", "-G", "Jazz", "-c", comment};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> argv = eyed3;
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back("OUT");
    return argv;
  };
  const Case cases[] = {
      {"eyed3-utf8.mp3", with({"--to-v2.4", "--encoding", "utf8"}), 4},
      {"eyed3-utf16be.mp3", with({"--to-v2.4", "--encoding", "utf16-be"}), 4},
      {"eyed3-v23.mp3", with({"--to-v2.3", "--encoding", "utf16"}), 3},
      {"ffmpeg.mp3",
       {"ffmpeg",
        "-v",
        "error",
        "-i",
        "IN",
        "-c:a",
        "libmp3lame",
        "-b:a",
        "96k",
        "-id3v2_version",
        "4",
        "-metadata",
        "title=" + title,
        "-metadata",
        "artist=" + artist,
        "-metadata",
        "album=" + album,
        "-metadata",
        "track=7/12",
        "-metadata",
        "date=2021",
        "-metadata",
        "genre=Jazz",
        "-metadata",
        "comment=" + comment,
        "OUT"},
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = (dir_ / c.name).string();
    if (c.argv[0] == "eyeD3") std::filesystem::copy_file(plain, file);
    Make(c.name, c.argv);
    TAfiMP3 ours;
    ASSERT_TRUE(ours.LoadFromFile(file));
    TMPEGaudio m;
    ASSERT_TRUE(m.ReadFromFile(file));
    EXPECT_EQ(int(m.id3v2.version), c.version);
    TagLib::MPEG::File tl(file.c_str());
    ASSERT_TRUE(tl.ID3v2Tag());
    TagLib::Tag* t2 = tl.ID3v2Tag();
    EXPECT_EQ(ours.GetTitle(), U8(t2->title()));
    EXPECT_EQ(ours.GetTitle(), title);
    EXPECT_EQ(ours.GetArtist(), U8(t2->artist()));
    EXPECT_EQ(ours.GetAlbum(), U8(t2->album()));
    EXPECT_EQ(ours.GetComment(), U8(t2->comment()));
    EXPECT_EQ(ours.GetGenre(), U8(t2->genre()));
    // eyeD3 0.9 keeps -Y out of the tag; where a year is there, both read it.
    EXPECT_EQ(ours.GetYear(), t2->year() ? std::to_string(t2->year()) : "");
    EXPECT_EQ(ours.GetTrack(), int(t2->track()));
    EXPECT_EQ(ours.GetTrack(), 7);
  }
}

TEST_F(Differential, FlacOpusM4aAndWmaWithTags) {
  // Files as ffmpeg writes them, with tags in several scripts.
  const std::string title = "Été à Paris – 東京 🎵", artist = "Мария Callas",
                    album = "Ünïcödé Album", comment = "Très bien, ça";
  struct Case {
    const char* name;
    std::vector<std::string> codec;
    const char* ffprobeCodec;
    double frameSeconds;    // the codec's frame: the lengths agree within one
    const char* infoClass;  // what describes the file, by its name and content
  };
  const Case cases[] = {
      {"a.flac", {"-c:a", "flac"}, "flac", 0.001, "TAfiFLAC"},
      {"b.flac",
       {"-c:a", "flac", "-ac", "1", "-ar", "22050", "-sample_fmt", "s32"},
       "flac",
       0.001,
       "TAfiFLAC"},
      {"c.opus", {"-c:a", "libopus", "-b:a", "96k"}, "opus", 0.020, "TAfiOpus"},
      {"d.opus", {"-c:a", "libopus", "-ac", "1", "-ar", "16000"}, "opus", 0.020, "TAfiOpus"},
      {"e.m4a", {"-c:a", "aac", "-b:a", "128k"}, "aac", 1024.0 / 44100, "TAfiM4A"},
      {"f.m4a", {"-c:a", "alac"}, "alac", 4096.0 / 44100, "TAfiM4A"},
      {"g.wma", {"-c:a", "wmav2", "-b:a", "128k"}, "wmav2", 2048.0 / 44100, "TAfiWMA"},
      // The other names these formats go by; Ogg names are described by
      // their first packet's codec.
      {"h.oga", {"-c:a", "flac"}, "flac", 0.001, "TAfiOggFLAC"},
      {"i.oga", {"-c:a", "flac", "-ac", "1", "-ar", "48000"}, "flac", 0.001, "TAfiOggFLAC"},
      {"j.ogg", {"-c:a", "libopus", "-b:a", "64k"}, "opus", 0.020, "TAfiOpus"},
      {"k.oga", {"-c:a", "libopus"}, "opus", 0.020, "TAfiOpus"},
      {"l.mp4", {"-c:a", "aac", "-b:a", "96k"}, "aac", 1024.0 / 44100, "TAfiM4A"},
      {"m.m4b", {"-c:a", "aac"}, "aac", 1024.0 / 44100, "TAfiM4A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-i", "IN"};
    argv.insert(argv.end(), c.codec.begin(), c.codec.end());
    for (const std::string& m :
         {"title=" + title, "artist=" + artist, "album=" + album, "comment=" + comment,
          std::string("track=7/12"), std::string("date=2021"), std::string("genre=Jazz")}) {
      argv.push_back("-metadata");
      argv.push_back(m);
    }
    argv.push_back("OUT");
    const std::string file = Make(c.name, argv);
    TAudioFile song;  // as the player opens a name
    ASSERT_TRUE(song.Open(file)) << song.LastError();
    const TAudioFileInfo* ours = song.Info();
    ASSERT_TRUE(ours);
    EXPECT_STREQ(ours->GetClass().Name(), c.infoClass);
    TProbe probe = Ffprobe(file);
    EXPECT_EQ(probe.codec, c.ffprobeCodec);
    EXPECT_EQ(int(ours->GetSampleRate()), probe.sampleRate);
    EXPECT_EQ(ours->GetChannelMode(), probe.channels == 1 ? "Mono" : "Stereo");
    EXPECT_NEAR(ours->GetDuration(), probe.duration, c.frameSeconds + 0.001) << "ffprobe";
    TagLib::FileRef tl(file.c_str());
    ASSERT_FALSE(tl.isNull());
    ASSERT_TRUE(tl.audioProperties());
    EXPECT_EQ(int(ours->GetSampleRate()), tl.audioProperties()->sampleRate());
    // TagLib 1.13 gives no length for ffmpeg's Ogg FLAC (ffprobe's above
    // holds for it).
    if (std::string(c.infoClass) != "TAfiOggFLAC") {
      EXPECT_NEAR(ours->GetDuration(), tl.audioProperties()->lengthInMilliseconds() / 1000.0,
                  c.frameSeconds + 0.001)
          << "TagLib";
    }
    TagLib::Tag* t = tl.tag();
    ASSERT_TRUE(t);
    EXPECT_EQ(ours->GetTitle(), U8(t->title()));
    EXPECT_EQ(ours->GetTitle(), title);
    EXPECT_EQ(ours->GetArtist(), U8(t->artist()));
    EXPECT_EQ(ours->GetAlbum(), U8(t->album()));
    EXPECT_EQ(ours->GetComment(), U8(t->comment()));
    EXPECT_EQ(ours->GetGenre(), U8(t->genre()));
    // ffmpeg writes an ASF file's date under a name neither reader takes.
    EXPECT_EQ(ours->GetYear(), t->year() ? std::to_string(t->year()) : "");
    EXPECT_EQ(ours->GetTrack(), int(t->track()));
    EXPECT_EQ(ours->GetTrack(), 7);
    EXPECT_TRUE(ours->HasTags());
  }
}

TEST_F(Differential, OggVorbis) {
  struct Case {
    const char* name;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"q3.ogg",
       {"oggenc", "-Q",    "-s", "5", "-q", "3",    "-t", "Titre é", "-a", "Artiste",
        "-l",     "Album", "-N", "4", "-d", "2004", "-G", "Jazz",    "-c", "COMMENT=Un commentaire",
        "IN",     "-o",    "OUT"}},
      {"mono22.ogg",
       {"oggenc", "-Q", "-s", "7", "--downmix", "--resample", "22050", "-t", "Mono", "IN", "-o",
        "OUT"}},
      {"ffmpeg48.ogg",
       {"ffmpeg", "-v", "error", "-i", "IN", "-ar", "48000", "-c:a", "libvorbis", "-metadata",
        "title=Depuis ffmpeg", "-metadata", "artist=X", "OUT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = Make(c.name, c.argv);
    TAfiOGG ours;
    ASSERT_TRUE(ours.LoadFromFile(file));
    const TOggVorbis& o = ours.Reader();
    TagLib::Ogg::Vorbis::File tl(file.c_str());
    ASSERT_TRUE(tl.isValid());
    EXPECT_EQ(int(o.sampleRate), tl.audioProperties()->sampleRate());
    EXPECT_EQ(int(o.channels), tl.audioProperties()->channels());
    EXPECT_EQ(ours.GetTitle(), U8(tl.tag()->title()));
    EXPECT_EQ(ours.GetArtist(), U8(tl.tag()->artist()));
    EXPECT_EQ(ours.GetAlbum(), U8(tl.tag()->album()));
    EXPECT_EQ(ours.GetComment(), U8(tl.tag()->comment()));
    EXPECT_EQ(ours.GetTrack(), int(tl.tag()->track()));
    TProbe probe = Ffprobe(file);
    EXPECT_EQ(int(o.sampleRate), probe.sampleRate);
    EXPECT_EQ(int(o.channels), probe.channels);
    // The granule position of the last page counts the samples; ffprobe
    // also subtracts the stream's starting offset, a fraction of a block.
    EXPECT_NEAR(ours.GetDuration(), probe.duration, 2048.0 / o.sampleRate);
    // TagLib 1.13 answers 0 when all the audio fits on one page (it takes
    // that page as the start and the end); oggenc makes such files now and
    // then for this short mono case.
    if (int ms = tl.audioProperties()->lengthInMilliseconds(); ms > 0) {
      EXPECT_NEAR(ours.GetDuration(), ms / 1000.0, 0.002);
    }
  }
}

TEST_F(Differential, ModulesAgainstLibopenmpt) {
  struct Case {
    std::string name, bytes;
  };
  TModSpec mod;
  mod.name = "Mod song";
  mod.samples = {{"first", 200, 0, 0, 0, 64}, {"second", 100, 10, 40}, {"third", 50}};
  mod.songLength = 4;
  mod.orders = {0, 1, 2, 1};
  TModSpec mod8 = mod;
  mod8.signature = "8CHN";
  mod8.channels = 8;
  TXmSpec xm;
  xm.name = "XM song";
  xm.channels = 10;
  xm.patterns = 3;
  xm.instruments = 6;
  xm.songLength = 4;
  xm.orders = {0, 1, 2, 0};
  TItSpec it;
  it.name = "IT song";
  it.orders = {0, 1, 0};
  it.instruments = 2;
  it.samples = 4;
  it.patterns = 2;
  it.message = "Message";
  // Playable songs from the module writer, and header-built layouts it does
  // not write (8 channels, several instruments and samples).
  TModuleSpec song;
  song.orders = 3;
  song.title = "Writer song";
  TModuleSpec wide = song;
  wide.channels = 6;
  std::vector<Case> modules = {
      {"a.mod", Mod(mod)},       {"b.mod", Mod(mod8)},    {"c.xm", Xm(xm)},       {"d.it", It(it)},
      {"e.mod", BuildMod(song)}, {"f.xm", BuildXm(wide)}, {"g.it", BuildIt(wide)}};
  for (const auto& [name, bytes] : modules) {
    SCOPED_TRACE(name);
    std::string file = (dir_ / name).string();
    WriteFile(file, bytes);
    openmpt::module peer(std::vector<char>(bytes.begin(), bytes.end()));
    auto info = TFormatRegistry_Create(name);
    ASSERT_TRUE(info->LoadFromFile(file));
    EXPECT_EQ(info->GetTitle(), peer.get_metadata("title"));
    if (auto* m = dynamic_cast<TAfiMOD*>(info.get())) {
      EXPECT_EQ(int(m->Reader().channels), peer.get_num_channels());
      EXPECT_EQ(int(m->Reader().songLength), peer.get_num_orders());
      EXPECT_EQ(int(m->Reader().patternCount), peer.get_num_patterns());
      // Ours counts the samples that hold sound; libopenmpt counts the
      // slots up to the last used one.
      EXPECT_EQ(int(m->Reader().sampleCount), name == "e.mod" ? 1 : 3);
    } else if (auto* x = dynamic_cast<TAfiXM*>(info.get())) {
      EXPECT_EQ(int(x->Reader().Channels()), peer.get_num_channels());
      EXPECT_EQ(int(x->Reader().SongLength()), peer.get_num_orders());
      EXPECT_EQ(int(x->Reader().Instruments()), peer.get_num_instruments());
      EXPECT_EQ(int(x->Reader().Patterns()), peer.get_num_patterns());
    } else if (auto* i = dynamic_cast<TAfiIT*>(info.get())) {
      EXPECT_EQ(int(i->Reader().Samples()), peer.get_num_samples());
      EXPECT_EQ(int(i->Reader().Instruments()), peer.get_num_instruments());
      // Ours is the header's order count, end-of-song markers (255)
      // included; libopenmpt leaves those out.
      int markers = 0;
      for (int k = 0; k < i->Reader().Orders(); ++k)
        markers += static_cast<uint8_t>(bytes[192 + k]) == 255 ? 1 : 0;
      EXPECT_EQ(int(i->Reader().Orders()) - markers, peer.get_num_orders());
      // Without a message ours answers "none".
      std::string message = peer.get_metadata("message_raw");
      EXPECT_EQ(i->GetComment(), message.empty() ? "none" : message);
    } else {
      FAIL() << "no module class";
    }
  }
}

}  // namespace
}  // namespace zova
