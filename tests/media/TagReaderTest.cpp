// ID3v1, ID3v2 and APE tags, built byte by byte, and the tag choice of MP3
// files.
#include <gtest/gtest.h>

#include "TagBuilders.h"
#include "media/APEtag.h"
#include "media/AfiMP3.h"
#include "media/ID3v1.h"
#include "media/ID3v2.h"
#include "media/MemoryByteSource.h"
#include "media/TagText.h"

namespace zova {
namespace {

using namespace fixtures;
using namespace std::string_literals;

std::string Audio() {
  TMpegSpec layout;
  return MpegFrames(layout, 40);
}

TEST(TagText, Utf16FollowsByteOrderMarkAndJoinsSurrogates) {
  EXPECT_EQ(tagtext::Utf16ToUtf8(EncodeText(TEnc::Utf16, "Été 🎵")), "Été 🎵");
  EXPECT_EQ(tagtext::Utf16ToUtf8(EncodeText(TEnc::Utf16, "ÿÿ façade", false, true)), "ÿÿ façade");
  EXPECT_EQ(tagtext::Utf16ToUtf8(EncodeText(TEnc::Utf16BE, "BE"), true), "BE");
  EXPECT_EQ(tagtext::Utf16ToUtf8("\xFF\xFE\x00\xD8\x41\x00"s),
            "\xEF\xBF\xBD"
            "A");
  // 8-bit text: UTF-8 kept (its cut last character dropped), else Windows-1252.
  EXPECT_EQ(tagtext::EightBitToUtf8("Caf\xE9  "), "Café");
  EXPECT_EQ(tagtext::EightBitToUtf8("Caf\xE9"), "Café");
  EXPECT_EQ(tagtext::EightBitToUtf8("abc\xC3", true),
            "abc");  // a full field cut inside a character
  EXPECT_EQ(tagtext::EightBitToUtf8("abc\xC3  ", true), "abcÃ");
  EXPECT_EQ(tagtext::EightBitToUtf8("T\0junk"s), "T");
  EXPECT_EQ(tagtext::LeadingNumber(" 3/12"), 3);
  EXPECT_EQ(tagtext::LeadingNumber("x3"), 0);
}

TEST(ID3v1, VersionsTrackAndGenre) {
  struct Case {
    std::string tag;
    int version, track, genre;
    std::string comment, genreName;
  };
  std::string v10 =
      Id3v1({"Title", "Artist", "Album", "1999", "A comment of thirty characters", -1, 17});
  std::string v11 = Id3v1({"T", "A", "B", "2001", "Twenty-eight characters long", 7, 200});
  std::string blanks = v10;
  blanks[125] = ' ';
  blanks[126] = ' ';
  const Case cases[] = {
      {v10, 1, 0, 17, "A comment of thirty characters", "Rock"},
      {v11, 2, 7, 200, "Twenty-eight characters long", ""},
      {blanks, 1, 0, 17, "A comment of thirty characte", "Rock"},
  };
  for (const auto& c : cases) {
    TMemoryByteSource src("a.mp3", Audio() + c.tag);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromSource(src));
    EXPECT_TRUE(tag.exists);
    EXPECT_EQ(tag.version, c.version);
    EXPECT_EQ(tag.track, c.track);
    EXPECT_EQ(tag.genre, c.genre);
    EXPECT_EQ(tag.comment, c.comment);
    EXPECT_EQ(tag.GenreName(), c.genreName);
  }
  TMemoryByteSource none("a.mp3", Audio());
  TID3v1 tag;
  ASSERT_TRUE(tag.ReadFromSource(none));
  EXPECT_FALSE(tag.exists);
  EXPECT_EQ(tag.genre, 255);
  EXPECT_EQ(tag.GenreName(), "");
  EXPECT_EQ(TID3v1::GenreName(0), "Blues");
  EXPECT_EQ(TID3v1::GenreName(67), "Psychadelic");
  EXPECT_EQ(TID3v1::GenreName(92), "Progessive Rock");
  EXPECT_EQ(TID3v1::GenreName(123), "A capella");
  EXPECT_EQ(TID3v1::GenreName(147), "Synthpop");
  EXPECT_EQ(TID3v1::GenreName(148), "");
}

TID3v2 ReadId3v2(const std::string& tag) {
  TMemoryByteSource src("a.mp3", tag + Audio());
  TID3v2 v2;
  EXPECT_TRUE(v2.ReadFromSource(src));
  return v2;
}

TEST(ID3v2, FramesOfEachVersion) {
  // 2.2: three-letter identifiers and sizes.
  TID3v2 v22 = ReadId3v2(Id3v2(
      {2,
       {TextFrame("TT2", TEnc::Latin1, "Vingt-deux"), TextFrame("TP1", TEnc::Utf16, "Artiste é"),
        TextFrame("TRK", TEnc::Latin1, "4/9"), TextFrame("TOR", TEnc::Latin1, "1987-05-01"),
        CommentFrame("COM", TEnc::Latin1, "fra", "desc", "Un commentaire")},
       64}));
  EXPECT_EQ(v22.version, 2);
  EXPECT_EQ(v22.title, "Vingt-deux");
  EXPECT_EQ(v22.artist, "Artiste é");
  EXPECT_EQ(v22.track, 4);
  EXPECT_EQ(v22.year, "1987");
  EXPECT_EQ(v22.comment, "Un commentaire");

  // 2.3: fallbacks, track text, genre after the last parenthesis, link.
  std::string t23 = Id3v2(
      {3,
       {TextFrame("TIT1", TEnc::Latin1, "Grouping title"),
        TextFrame("TOPE", TEnc::Latin1, "Original artist"), TextFrame("TRCK", TEnc::Latin1, "3/12"),
        TextFrame("TCON", TEnc::Latin1, "(17)Rock"), TextFrame("TCOM", TEnc::Utf16, "Compositeur"),
        TextFrame("TENC", TEnc::Latin1, "Encodeur"), TextFrame("TCOP", TEnc::Latin1, "(c) 2001"),
        TextFrame("TLAN", TEnc::Latin1, "fra"),
        LinkFrame("WXXX", TEnc::Utf16, "site", "http://example.org/a")},
       100});
  TID3v2 v23 = ReadId3v2(t23);
  EXPECT_EQ(v23.size, t23.size());
  EXPECT_EQ(v23.title, "Grouping title");
  EXPECT_EQ(v23.artist, "Original artist");
  EXPECT_EQ(v23.track, 3);
  EXPECT_EQ(v23.trackText, "3/12");
  EXPECT_EQ(v23.genre, "Rock");
  EXPECT_EQ(v23.composer, "Compositeur");
  EXPECT_EQ(v23.encoder, "Encodeur");
  EXPECT_EQ(v23.copyright, "(c) 2001");
  EXPECT_EQ(v23.language, "fra");
  EXPECT_EQ(v23.link, "http://example.org/a");

  EXPECT_EQ(ReadId3v2(Id3v2({3, {TextFrame("TCON", TEnc::Latin1, "(17)")}})).genre, "");
}

TEST(ID3v2, Version4FrameSizesAreSynchsafe) {
  // A frame of 200 bytes: its synchsafe size differs from the plain one, and
  // the frames after it are only found when it is read as synchsafe.
  std::string longComment(190, 'c');
  TID3v2 v24 = ReadId3v2(Id3v2(
      {4,
       {CommentFrame("COMM", TEnc::Latin1, "eng", "", longComment),
        TextFrame("TIT2", TEnc::Latin1, "After the long frame"),
        TextFrame("TDRC", TEnc::Latin1, "2004-02-03"), TextFrame("TALB", TEnc::Utf8, "UTF-8 album"),
        TextFrame("TPE1", TEnc::Utf16BE, "UTF-16BE artist")},
       16}));
  EXPECT_EQ(v24.comment, longComment);
  EXPECT_EQ(v24.title, "After the long frame");
  EXPECT_EQ(v24.year, "2004");
  EXPECT_EQ(v24.album, "UTF-8 album");
  EXPECT_EQ(v24.artist, "UTF-16BE artist");
}

TEST(ID3v2, TextEncodingsAndValueLists) {
  // Every encoding in every field, and the value lists of version 2.4
  // (values ended by NUL, joined with " / "); version 2.3 has one value.
  struct Case {
    uint8_t version;
    TEnc enc;
    std::string text;  // \0 separates values
    std::string title;
  };
  const Case cases[] = {
      {4, TEnc::Utf8, "Été à Paris", "Été à Paris"},
      {4, TEnc::Utf16BE, "Мария 🎵", "Мария 🎵"},
      {4, TEnc::Utf16, "東京", "東京"},
      {4, TEnc::Latin1, "Déjà", "Déjà"},
      {4, TEnc::Utf8, "Un\0Deux\0"s, "Un / Deux"},
      {4, TEnc::Utf16BE, "Ä\0Ö"s, "Ä / Ö"},
      {4, TEnc::Utf16, "A\0\0B"s, "A / B"},  // empty values dropped
      {3, TEnc::Latin1, "Seul\0Reste"s, "Seul"},
      {3, TEnc::Utf8, "Ça", "Ça"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TID3v2 v = ReadId3v2(Id3v2({c.version,
                                {TextFrame("TIT2", c.enc, c.text), TextFrame("TRCK", c.enc, "7/12"),
                                 CommentFrame("COMM", c.enc, "fra", "desc", c.text)}}));
    EXPECT_EQ(v.title, c.title);
    EXPECT_EQ(v.track, 7);
    EXPECT_EQ(v.trackText, "7/12");
    // A comment holds one text after its description.
    EXPECT_EQ(v.comment, c.title.substr(0, c.title.find(" / ")));
  }
  // Version 2.4 genres: a list, ID3v1 genre numbers named.
  TID3v2 g = ReadId3v2(Id3v2({4, {TextFrame("TCON", TEnc::Utf8, "17\0Chanson\0(9)Metal"s)}}));
  EXPECT_EQ(g.genre, "Rock / Chanson / Metal");
  // A track list takes its first value's number.
  EXPECT_EQ(ReadId3v2(Id3v2({4,
                             {TextFrame("TRCK", TEnc::Utf8,
                                        "3\0"
                                        "4"s)}}))
                .track,
            3);
}

TEST(ID3v2, Utf16TerminatorsOnlyAtEvenOffsets) {
  // "AĀ" is 41 00 00 01 in UTF-16LE: the zero pair at an odd offset is not
  // the end of the description.
  TID3v2 v = ReadId3v2(Id3v2({3,
                              {CommentFrame("COMM", TEnc::Utf16, "eng", "A\xC4\x80", "Texte ok"),
                               LinkFrame("WXXX", TEnc::Utf16, "A\xC4\x80", "http://x.org/")}}));
  EXPECT_EQ(v.comment, "Texte ok");
  EXPECT_EQ(v.link, "http://x.org/");
}

TEST(ID3v2, SizesFlagsAndDamage) {
  // Footer flag: 10 more bytes.
  std::string withFooter = Id3v2({4, {TextFrame("TIT2", TEnc::Latin1, "F")}, 0, true});
  EXPECT_EQ(ReadId3v2(withFooter).size, withFooter.size());
  // A size beyond the file gives 0 and no frames.
  std::string huge = Id3v2({3, {TextFrame("TIT2", TEnc::Latin1, "Lost")}});
  huge[6] = 0x7F;
  TMemoryByteSource src("a.mp3", huge);
  TID3v2 v;
  ASSERT_TRUE(v.ReadFromSource(src));
  EXPECT_TRUE(v.exists);
  EXPECT_EQ(v.size, 0u);
  EXPECT_EQ(v.title, "");
  // Compressed 2.3 frames are skipped; a later frame with the same id wins.
  TId3Frame compressed = TextFrame("TIT2", TEnc::Latin1, "zlib data");
  compressed.flags = 0x0080;
  TID3v2 c = ReadId3v2(Id3v2({3,
                              {TextFrame("TPE1", TEnc::Latin1, "First"), compressed,
                               TextFrame("TPE1", TEnc::Latin1, "Second")}}));
  EXPECT_EQ(c.title, "");
  EXPECT_EQ(c.artist, "Second");
  // Frame data beyond 500 bytes is cut.
  TID3v2 l = ReadId3v2(Id3v2({3, {TextFrame("TIT2", TEnc::Latin1, std::string(700, 'x'))}}));
  EXPECT_EQ(l.title.size(), 499u);
  // 2.4 unsynchronised UTF-16 frame (FF FE became FF 00 FE).
  TId3Frame unsync = TextFrame("TIT2", TEnc::Utf16, "Synchro");
  unsync.data.insert(2, 1, '\0');
  unsync.flags = 0x0002;
  EXPECT_EQ(ReadId3v2(Id3v2({4, {unsync}})).title, "Synchro");
  // Other major versions: the size is known, frames are not read.
  std::string v5 = Id3v2({3, {TextFrame("TIT2", TEnc::Latin1, "Five")}});
  v5[3] = 5;
  TID3v2 five = ReadId3v2(v5);
  EXPECT_EQ(five.size, v5.size());
  EXPECT_EQ(five.title, "");
}

TAPEtag ReadApe(const std::string& file) {
  TMemoryByteSource src("a.mp3", file);
  TAPEtag ape;
  EXPECT_TRUE(ape.ReadFromSource(src));
  return ape;
}

TEST(APEtag, ItemsVersionsAndPlacement) {
  std::string value300(300, 'v');
  TAPEtag v2 = ReadApe(Audio() + ApeTag(2000, {{"TITLE", "Titre é"},
                                               {"Artist", "Artiste"},
                                               {"Comment", value300},
                                               {"Track", "12/14"},
                                               {"Year", "1999"},
                                               {"Genre", "Jazz"},
                                               {"Copyright", "cc"},
                                               {"Unknown", "x"}}));
  EXPECT_TRUE(v2.exists);
  EXPECT_EQ(v2.version, 2000u);
  EXPECT_EQ(v2.title, "Titre é");
  EXPECT_EQ(v2.comment, std::string(250, 'v'));
  EXPECT_EQ(v2.track, 12);
  EXPECT_EQ(v2.genre, "Jazz");
  EXPECT_EQ(v2.copyright, "cc");

  // Version 1 with an ID3v1 tag after it; 8-bit values.
  TAPEtag v1 = ReadApe(Audio() + ApeTag(1000, {{"Album", "Caf\xE9"}}) + Id3v1({"t"}));
  EXPECT_EQ(v1.version, 1000u);
  EXPECT_EQ(v1.album, "Café");

  // A tag with only a header at the start of the file is not looked for.
  std::string headerOnly = ApeTag(2000, {{"Title", "Start"}}, true);
  EXPECT_FALSE(ReadApe(headerOnly.substr(0, 32) + Audio()).exists);

  // Malformed UTF-8 ends a version 2 value.
  EXPECT_EQ(ReadApe(Audio() + ApeTag(2000, {{"Title", "ok\xFFrest"}})).title, "ok");
}

TEST(APEtag, CountsAndKeysAreBounded) {
  // An item count far beyond the items present.
  std::string tag = ApeTag(2000, {{"Title", "One"}});
  tag[tag.size() - 32 + 16] = '\xFF';
  tag[tag.size() - 32 + 17] = '\xFF';
  tag[tag.size() - 32 + 18] = '\xFF';
  TAPEtag many = ReadApe(Audio() + tag);
  EXPECT_EQ(many.title, "One");
  // A key without terminator within 255 bytes ends the items.
  TAPEtag longKey =
      ReadApe(Audio() + ApeTag(2000, {{std::string(400, 'K'), "v"}, {"Title", "no"}}));
  EXPECT_TRUE(longKey.exists);
  EXPECT_EQ(longKey.title, "");
  // A value size running past the footer.
  std::string big = ApeTag(2000, {{"Title", "T"}, {"Artist", "A"}});
  big[0] = '\xFF';
  big[1] = '\xFF';
  EXPECT_EQ(ReadApe(Audio() + big).artist, "");
  // A tag size beyond the file.
  std::string wild = ApeTag(2000, {{"Title", "T"}});
  wild[wild.size() - 32 + 15] = '\x7F';
  EXPECT_EQ(ReadApe(Audio() + wild).title, "");
}

TEST(AfiMP3, TagChoice) {
  std::string id3v2 =
      Id3v2({3,
             {TextFrame("TIT2", TEnc::Latin1, "V2 title"),
              TextFrame("TPE1", TEnc::Latin1, "V2 artist"), TextFrame("TRCK", TEnc::Latin1, "5")}});
  std::string ape = ApeTag(2000, {{"Artist", "APE artist"}});
  TAfiMP3 info;
  TMemoryByteSource both(
      "a.mp3", id3v2 + Audio() + ape + Id3v1({"V1 title", "", "V1 album", "", "", -1, 8}));
  ASSERT_TRUE(info.LoadFromSource(both));
  EXPECT_EQ(info.GetArtist(), "APE artist");
  EXPECT_EQ(info.GetTitle(), "V2 title");
  EXPECT_EQ(info.GetAlbum(), "V1 album");
  EXPECT_EQ(info.GetGenre(), "Jazz");
  EXPECT_EQ(info.GetTrack(), 5);  // no APE track: the ID3v2 one
  EXPECT_TRUE(info.HasTags());

  // The track: APE first, then ID3v2 "TRCK" ("3" or "3/12"), then ID3v1.1.
  struct TrackCase {
    std::string v2, ape;
    int v1, expected;
  };
  const TrackCase tracks[] = {
      {"3", "", -1, 3}, {"4/12", "", 2, 4}, {"", "", 6, 6},
      {"x", "", 7, 7},  {"8", "11", 9, 11}, {"", "", -1, 0},
  };
  for (const TrackCase& t : tracks) {
    SCOPED_TRACE(t.v2 + "|" + t.ape + "|" + std::to_string(t.v1));
    std::string file = (t.v2.empty() ? "" : Id3v2({4, {TextFrame("TRCK", TEnc::Utf8, t.v2)}})) +
                       Audio() + (t.ape.empty() ? "" : ApeTag(2000, {{"Track", t.ape}})) +
                       Id3v1({"T", "", "", "", "", t.v1, 8});
    TMemoryByteSource src("a.mp3", file);
    ASSERT_TRUE(info.LoadFromSource(src));
    EXPECT_EQ(info.GetTrack(), t.expected);
  }

  TMemoryByteSource apeTrack("a.mp3",
                             Audio() + ApeTag(2000, {{"Title", "Only APE"}, {"Track", "9"}}));
  ASSERT_TRUE(info.LoadFromSource(apeTrack));
  EXPECT_EQ(info.GetTitle(), "Only APE");
  EXPECT_EQ(info.GetTrack(), 9);
  EXPECT_FALSE(info.HasTags());
  TInfoLines lines;
  info.AddTagInfo(lines, true);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace zova
