// Internet radio metadata taken out of a stream: titles in both encodings,
// pieces of every size, and intervals a server announces but does not keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audiolib/sources/IcyMetadata.h"

namespace zova::audiolib {
namespace {

// One metadata block: its length byte, then the text padded to 16 bytes.
std::string Block(std::string text) {
  text.resize((text.size() + 15) / 16 * 16, '\0');
  return std::string(1, static_cast<char>(text.size() / 16)) + text;
}

// `interval` bytes of audio before each block; the audio is `audio`.
std::string Body(const std::string& audio, uint32_t interval,
                 const std::vector<std::string>& texts) {
  std::string body;
  size_t block = 0;
  for (size_t at = 0; at < audio.size(); at += interval, ++block) {
    body += audio.substr(at, interval);
    if (at + interval <= audio.size())
      body += Block(block < texts.size() ? texts[block] : std::string());
  }
  return body;
}

std::string Audio(size_t size) {
  std::string audio(size, '\0');
  for (size_t i = 0; i < size; ++i) audio[i] = static_cast<char>(i * 7 + 3);
  return audio;
}

TEST(IcyMetadata, TitlesOutOfTheAudioInPiecesOfEverySize) {
  const std::string audio = Audio(200);
  const std::string body = Body(audio, 32,
                                {"StreamTitle='Premi\xE8re chanson';StreamUrl='';", "",
                                 "StreamTitle='Guns N' Roses - Don't Cry';StreamUrl='http://x/';",
                                 "StreamTitle='Deuxième — 東京';"});
  for (size_t piece : {size_t(1), size_t(5), size_t(33), body.size()}) {
    SCOPED_TRACE(piece);
    TIcyMetadata icy(32);
    std::string out;
    std::vector<std::string> titles;
    for (size_t at = 0; at < body.size(); at += piece)
      icy.Feed(body.data() + at, std::min(piece, body.size() - at), out,
               [&](const std::string& title) { titles.push_back(title); });
    EXPECT_EQ(out, audio);
    EXPECT_EQ(titles, (std::vector<std::string>{"Première chanson", "Guns N' Roses - Don't Cry",
                                                "Deuxième — 東京"}));
  }
}

TEST(IcyMetadata, IntervalsThatAreNotKeptPlayAsPlainAudio) {
  const std::string audio = Audio(300);
  struct Case {
    const char* what;
    uint32_t interval;
    std::string body;
  } cases[] = {
      // The server announces blocks and sends none: audio bytes where the
      // first block should be.
      {"no blocks", 32, audio},
      // A block whose bytes are not text.
      {"binary block", 32,
       audio.substr(0, 32) + "\x02" + std::string(32, '\x01') + audio.substr(32)},
      {"no interval", 0, audio},
      {"interval too big", TIcyMetadata::kMaxInterval + 1, audio},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TIcyMetadata icy(c.interval);
    std::string out;
    for (size_t at = 0; at < c.body.size(); at += 7)
      EXPECT_FALSE(icy.Feed(c.body.data() + at, std::min<size_t>(7, c.body.size() - at), out));
    icy.Finish(out);  // the body ended before the first block was whole
    EXPECT_EQ(out, c.body);
    EXPECT_EQ(icy.Title(), "");
  }
  // Empty blocks alone are trusted after a few: nothing is held for long.
  TIcyMetadata icy(16);
  std::string out;
  const std::string body = Body(audio.substr(0, 16 * TIcyMetadata::kTrustBlocks), 16, {});
  icy.Feed(body.data(), body.size(), out);
  EXPECT_EQ(out, audio.substr(0, 16 * TIcyMetadata::kTrustBlocks));
}

TEST(IcyMetadata, HeaderValuesAndTitleTexts) {
  EXPECT_EQ(TIcyMetadata::ParseInterval(" 16000\r\n"), 16000u);
  for (const char* bogus : {"", "0", "abc", "-5", "12ab", "99999999", "4294967297"})
    EXPECT_EQ(TIcyMetadata::ParseInterval(bogus), 0u) << bogus;
  bool found = false;
  EXPECT_EQ(TIcyMetadata::TitleOf("StreamUrl='x';", found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(TIcyMetadata::TitleOf("StreamTitle='';", found), "");
  EXPECT_TRUE(found);
  EXPECT_EQ(TIcyMetadata::TitleOf("StreamTitle='Cut short", found), "Cut short");
  EXPECT_EQ(TIcyMetadata::TitleOf("StreamTitle='Caf\xE9';", found), "Café");
}

}  // namespace
}  // namespace zova::audiolib
