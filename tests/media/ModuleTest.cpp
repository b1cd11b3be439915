// MOD, XM and IT modules built byte by byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "TagBuilders.h"
#include "TestSupport.h"
#include "media/AfiIT.h"
#include "media/AfiMOD.h"
#include "media/AfiXM.h"
#include "media/FormatRegistry.h"
#include "media/MODFile.h"
#include "media/MemoryByteSource.h"
#include "media/Mod_IT.h"
#include "media/Mod_XM.h"

namespace zova {
namespace {

using namespace fixtures;
using namespace test;

// Patterns 0 and 1 appear in the orders, so the base module has two patterns, as the registry test
// below expects.
TModSpec BaseMod() {
  TModSpec s;
  s.name = "Module name";
  s.samples = {{"piano", 1000, 0, 0, 0, 64}, {"bass", 500, 100, 200, 3, 40}, {"empty", 1}};
  s.songLength = 3;
  s.orders = {0, 1, 0};
  return s;
}

TMODFile ReadMod(const std::string& bytes, const std::string& name = "a.mod") {
  TMemoryByteSource src(name, bytes);
  TMODFile mod;
  mod.ReadFromSource(src);
  return mod;
}

TEST(MODFile, Signatures) {
  struct Case {
    std::string signature;
    int channels;
    bool halve;
  };
  const Case cases[] = {{"M.K.", 4, false}, {"M!K!", 4, false},  {"OCTA", 8, false},
                        {"CD81", 8, false}, {"TDZ2", 2, false},  {"6CHN", 6, false},
                        {"8CHN", 8, false}, {"12CH", 12, false}, {"32CH", 32, false},
                        {"FLT4", 4, false}, {"FLT8", 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signature);
    TModSpec layout = BaseMod();
    layout.signature = c.signature;
    layout.channels = c.channels;
    // Orders {0, 2, 4} make the highest pattern 4, so 5 patterns; FLT8 halves each order, giving 2
    // as highest, 3 patterns and orders[1] = 1.
    layout.orders = {0, 2, 4};
    TMODFile m = ReadMod(Mod(layout));
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(m.channels, c.channels);
    EXPECT_EQ(m.signature, c.signature);
    EXPECT_EQ(m.halveOrders, c.halve);
    EXPECT_EQ(m.patternCount, c.halve ? 3 : 5);
    EXPECT_EQ(m.orders[1], c.halve ? 1 : 2);
    EXPECT_EQ(m.moduleName, "Module name");
    EXPECT_EQ(m.sampleCount, 2);  // "empty" has 2 bytes
    // 1084 bytes are the 20-byte name, 31 sample headers of 30 bytes, length and restart bytes,
    // 128 orders and the signature; each pattern adds 256 bytes per channel.
    EXPECT_EQ(m.headerSize, 1084u);
    EXPECT_EQ(m.moduleSize, m.patternCount * c.channels * 256u + 1084u);
  }
}

TEST(MODFile, LayoutsWithoutKnownSignature) {
  // Unknown signature, readable names: a 31-sample module, channels from
  // the file size.
  TModSpec unknown = BaseMod();
  unknown.signature = "????";
  unknown.channels = 6;
  unknown.orders = {0, 1, 1};
  TMODFile u = ReadMod(Mod(unknown));
  ASSERT_TRUE(u.valid);
  EXPECT_TRUE(u.unknownSignature);
  // The flag records the unknown signature, while the reported signature is replaced by dashes.
  EXPECT_EQ(u.signature, "----");
  EXPECT_EQ(u.channels, 6);

  // A 15-sample Soundtracker module: binary bytes where samples 16 to 31
  // would be.
  TModSpec nt = BaseMod();
  nt.signature.clear();
  // With no signature the 15-sample header is 20 + 15 × 30 + 2 + 128 = 600 bytes, and 1084 − 600 =
  // 484 bytes are overwritten.
  std::string bytes = Mod(nt);
  // Pattern data after the 600-byte header, where the names of samples 21
  // to 31 of a 31-sample header would be.
  bytes.replace(600, 484, BinaryBytes(484, 3));
  TMODFile n = ReadMod(bytes);
  ASSERT_TRUE(n.valid);
  EXPECT_EQ(n.signature, "N.T.");
  EXPECT_EQ(n.channels, 4);
  EXPECT_EQ(n.headerSize, 600u);
  EXPECT_EQ(n.samples[0].name, "piano");
  EXPECT_EQ(n.samples[20].length, 0u);

  // Binary names everywhere: not a module.
  std::string binary = BinaryBytes(4000, 9);
  EXPECT_FALSE(ReadMod(binary).valid);
  TMemoryByteSource src("a.mod", binary);
  TAfiMOD info;
  EXPECT_FALSE(info.LoadFromSource(src));

  // "M.K." in a .WOW file: Mod's Grave, 8 channels from the size.
  TModSpec wow = BaseMod();
  wow.channels = 8;
  TMODFile w = ReadMod(Mod(wow), "/music/song.WOW");
  ASSERT_TRUE(w.valid);
  EXPECT_TRUE(w.wow);
  EXPECT_EQ(w.signature, "WOW");
  EXPECT_EQ(w.channels, 8);
  EXPECT_EQ(ReadMod(Mod(wow), "/music/song.wow").channels, 4);  // lower case: plain M.K.
}

TEST(MODFile, RepairsAndRejects) {
  TModSpec layout = BaseMod();
  // Lengths here are in words, so this sample is 200 bytes with its loop starting at 300, and the
  // loop is dropped.
  layout.samples[1] = {"loop past end", 100, 150, 20};  // loop start beyond the length
  // Loop start 80 and length 160 in bytes overrun the 200-byte sample, so the length is cut to 200
  // − 80 = 120; volume 99 is clamped to 64.
  layout.samples[2] = {"loop too long", 100, 40, 80, 20, 99};
  // A song length of 200 is cut to 128, the size of the order table, and restart 2 stays valid
  // below it.
  layout.songLength = 200;
  layout.restart = 2;
  TMODFile m = ReadMod(Mod(layout));
  ASSERT_TRUE(m.valid);
  EXPECT_EQ(m.samples[1].loopStart, 0u);
  EXPECT_EQ(m.samples[1].loopLength, 0u);
  EXPECT_FALSE(m.samples[1].loop);
  EXPECT_EQ(m.samples[2].loopStart, 80u);
  EXPECT_EQ(m.samples[2].loopLength, 120u);
  EXPECT_EQ(m.samples[2].finetune, 0);  // 20 is out of range
  EXPECT_EQ(m.samples[2].volume, 64);
  EXPECT_EQ(m.songLength, 128);
  EXPECT_TRUE(m.restartValid);
  EXPECT_EQ(m.restart, 2);

  TModSpec bad = BaseMod();
  // An order naming pattern 130 must make the read fail.
  bad.orders = {0, 130};
  bad.patterns = 1;
  EXPECT_FALSE(ReadMod(Mod(bad)).valid);
  // 500 bytes stop short of the 1084-byte header.
  EXPECT_FALSE(ReadMod(Mod(BaseMod()).substr(0, 500)).valid);
}

// XM is read from a real file so that the name-based cache can be seen; IT is read from memory,
// including its message and the fixed technical lines.
TEST(ModXMIT, HeadersMessagesAndCaching) {
  TempDir dir;
  TXmSpec xmSpec;
  xmSpec.name = "XM song";
  xmSpec.channels = 12;
  xmSpec.patterns = 3;
  xmSpec.instruments = 9;
  xmSpec.songLength = 5;
  xmSpec.orders = {0, 1, 2, 1, 0};
  auto xmPath = (dir / "a.xm").string();
  WriteFile(xmPath, Xm(xmSpec));
  TAfiXM xm;
  ASSERT_TRUE(xm.LoadFromFile(xmPath));
  EXPECT_EQ(xm.GetTitle(), "XM song");
  EXPECT_EQ(xm.GetChannelMode(), "12 channels");
  EXPECT_EQ(xm.Reader().Patterns(), 3);
  EXPECT_EQ(xm.Reader().Instruments(), 9);
  EXPECT_EQ(xm.Reader().SongLength(), 5);
  // The same name again is not read again.
  std::filesystem::remove(xmPath);
  EXPECT_TRUE(xm.LoadFromFile(xmPath));
  EXPECT_EQ(xm.GetTitle(), "XM song");
  // 300 bytes are too few.
  TMemoryByteSource small("s.xm", Xm(xmSpec).substr(0, 300));
  TMod_XM tiny;
  // The read call succeeds while the valid flag stays false: reading and validity are reported
  // apart.
  EXPECT_TRUE(tiny.ReadFromSource(small));
  EXPECT_FALSE(tiny.valid);

  TItSpec itSpec;
  // The name fills all 26 bytes of the IT title field with no terminator.
  itSpec.name = "IT song name of 26 chars!!";
  itSpec.orders = {0, 1, 255};
  itSpec.instruments = 2;
  itSpec.samples = 3;
  itSpec.patterns = 2;
  itSpec.message = "Line one\rLine two";
  TAfiIT it;
  TMemoryByteSource itSrc("a.it", It(itSpec));
  ASSERT_TRUE(it.LoadFromSource(itSrc));
  EXPECT_EQ(it.GetTitle(), "IT song name of 26 chars!!");
  EXPECT_EQ(it.GetComment(), "Line one\nLine two");
  EXPECT_EQ(it.GetChannelMode(), "? channels");
  TInfoLines lines;
  it.AddTechnicalInfo(lines, true);
  // Several expected lines end in a space; the comparison is exact, so those spaces are part of
  // the output.
  EXPECT_EQ(lines, (TInfoLines{"Channel mode=? channels ", "Sample rate=0 hz", "Bit rate=0 kbps",
                               "Duration=0 \" ", "Number of sample=3 ", "Number of pattern=2 ",
                               "Number of instrument=2 ", "Song length (in order)=3 "}));
  itSpec.message.clear();
  TMemoryByteSource noMsg("b.it", It(itSpec));
  TMod_IT plain;
  plain.ReadFromSource(noMsg);
  EXPECT_TRUE(plain.valid);
  EXPECT_EQ(plain.message, "none");
  itSpec.samples = 0;
  TMemoryByteSource noSamples("c.it", It(itSpec));
  // The same reader object is reused: with zero samples the second read must clear the validity
  // set by the first.
  plain.ReadFromSource(noSamples);
  EXPECT_FALSE(plain.valid);
}

// Lookup ignores case, and both asf and wma map to the WMA class.
TEST(FormatRegistry, StandardFormats) {
  TFormatRegistry& r = TFormatRegistry::Instance();
  EXPECT_STREQ(r.FindInfoClass("MP3")->Name(), "TAfiMP3");
  EXPECT_STREQ(r.FindInfoClass("Ogg")->Name(), "TAfiOGG");
  EXPECT_STREQ(r.FindInfoClass("wav")->Name(), "TAfiWAV");
  EXPECT_STREQ(r.FindInfoClass("asf")->Name(), "TAfiWMA");
  EXPECT_STREQ(r.FindInfoClass("wma")->Name(), "TAfiWMA");
  EXPECT_STREQ(r.FindInfoClass("Flac")->Name(), "TAfiFLAC");
  EXPECT_STREQ(r.FindInfoClass("opus")->Name(), "TAfiOpus");
  EXPECT_STREQ(r.FindInfoClass("M4A")->Name(), "TAfiM4A");
  EXPECT_STREQ(r.FindInfoClass("mod")->Name(), "TAfiMOD");
  EXPECT_STREQ(r.FindInfoClass("it")->Name(), "TAfiIT");
  EXPECT_STREQ(r.FindInfoClass("xm")->Name(), "TAfiXM");
  auto info = r.FindInfoClass("mod")->Create();
  TMemoryByteSource src("a.mod", Mod(BaseMod()));
  ASSERT_TRUE(info->LoadFromSource(src));
  TInfoLines all;
  info->AddAllInfo(all);
  EXPECT_EQ(all,
            (TInfoLines{"Audio type=Tracker song ", "Valid=True ", "Channel mode=4 channel ",
                        "Sample rate=0 hz", "Bit rate=0 kbps", "Duration=0 \" ",
                        "Number of sample=2 ", "Number of pattern=2 ", "Song length (in ptn)=3 "}));
}

}  // namespace
}  // namespace zova
