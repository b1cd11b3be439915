// Classification of names, audio sources and playlists given by address
// (served from 127.0.0.1).
#include <filesystem>

#include <gtest/gtest.h>

#include "FakeFormat.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "media/AfiDirFile.h"
#include "media/AfiM3U.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiPLS.h"
#include "media/AfiRadioLastFM.h"
#include "media/AudioFile.h"
#include "media/AudioFileList.h"
#include "media/Classifier.h"
#include "media/SchemeRegistry.h"

namespace zova {
namespace {

namespace fs = std::filesystem;

class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterFakeFormat();
    test::WriteFile(dir_ / "a.ZFT", test::FakeToneBytes(8000, 2000, "A"));
    test::WriteFile(dir_ / "b.xyz", "not read");
    test::WriteFile(dir_ / "list.m3u", "a.ZFT\n");
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  test::TempDir dir_;
};

TEST_F(Sources, Classify) {
  struct Case {
    std::string name;
    const TAfiClass* cls;  // null: refused
    std::string nameToLoad;
    std::string message;
  } cases[] = {
      {Path("a.ZFT"), &test::TAfiFakeTone::Class(), Path("a.ZFT"), ""},  // any case
      {"file://" + Path("a.ZFT"), &test::TAfiFakeTone::Class(), Path("a.ZFT"), ""},
      {Path("list.m3u"), &TAfiM3U::Class(), Path("list.m3u"), ""},
      {dir_.path().string(), &TAfiDirFile::Class(), dir_.path().string(), ""},
      {Path("b.xyz"), nullptr, "", "Extention inconnue [XYZ] pour \"" + Path("b.xyz") + "\""},
      {Path("missing.zft"), nullptr, "", ""},
      {"lastfm://globaltags/rock%20n%20roll", &TAfiRadioLastFM::Class(),
       "lastfm://globaltags/rock n roll", ""},
      {"http://radio.example/live%20one", &TAfiNetHTTP::Class(), "http://radio.example/live one",
       ""},
      {"https://radio.example/list.pls?id=3", &TAfiNetHTTP::Class(),
       "https://radio.example/list.pls?id=3", ""},     // a query: a stream, not a playlist
      {"HTTP://radio.example/live", nullptr, "", ""},  // schemes compare exactly
      {"file://server/share/a.zft", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TClassification result = ClassifyName(c.name);
    EXPECT_EQ(result.success, c.cls != nullptr) << result.reason;
    EXPECT_EQ(result.infoClass, c.cls);
    if (c.cls) {
      EXPECT_EQ(result.nameToLoad, c.nameToLoad);
    }
    EXPECT_EQ(result.message, c.message);
    if (!c.cls) {
      EXPECT_FALSE(result.reason.empty());
    }
  }
}

TEST_F(Sources, AudioFileOpens) {
  TAudioFile file(Path("a.ZFT"));
  EXPECT_TRUE(file.IsValid());
  EXPECT_EQ(file.FileName(), Path("a.ZFT"));
  EXPECT_EQ(file.Url().Scheme, "file:");
  EXPECT_TRUE(file.Playable());
  EXPECT_EQ(file.Info()->GetTitle(), "A");

  // A file whose content is not of its format: an information object that
  // is not valid, and the reason.
  test::WriteFile(dir_ / "bad.zft", "garbage");
  EXPECT_FALSE(file.Open(Path("bad.zft")));
  EXPECT_FALSE(file.IsValid());
  EXPECT_EQ(file.LastError(), "not a valid file (Fake tone)");
  EXPECT_FALSE(file.Open(Path("b.xyz")));
  EXPECT_EQ(file.Info(), nullptr);
  EXPECT_FALSE(file.LastMessage().empty());
}

TEST_F(Sources, CreateFromURL) {
  auto source = TAudioSource::CreateFromURL("file://" + Path("a.ZFT"));
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsValid());
  // A registered scheme whose name cannot be opened still gives a source.
  source = TAudioSource::CreateFromURL("file://" + Path("missing.zft"));
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->IsValid());
  EXPECT_EQ(TAudioSource::CreateFromURL("ftp://host/a.zft"), nullptr);  // not registered
  EXPECT_EQ(TAudioSource::CreateFromURL(Path("a.ZFT")), nullptr);       // not an address
  source = TAudioSource::CreateFromURL("lastfm://artist/Band");
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsValid());
  EXPECT_TRUE(TSchemeRegistry::Instance().IsRegistered("HTTPS:"));
}

// Playlists given by address, from a server on 127.0.0.1.
class RemotePlaylists : public Sources {
 protected:
  test::ScopedEnv noProxy_{"no_proxy", "127.0.0.1"};
  test::ScopedEnv noProxyUpper_{"NO_PROXY", "127.0.0.1"};
  test::LocalHttpServer server_;
};

TEST_F(RemotePlaylists, RelativeEntriesPointNextToTheAddress) {
  server_.Route("/radio/list.m3u",
                test::HttpResponse::Text("#EXTM3U\n#EXTINF:-1,Live\nlive.mp3\n/top/b.ogg\n"
                                         "file://" +
                                         Path("a.ZFT") + "\n" + Path("a.ZFT") + "\n"));
  server_.Route("/radio/list.PLS",
                test::HttpResponse::Text("[playlist]\nNumberOfEntries=1\nFile1=x.mp3\nTitle1=X\n"));
  TAudioFileList list;
  std::vector<std::string> errors;
  list.SetErrorHandler([&](const std::string& name, const std::string& reason, const std::string&) {
    errors.push_back(name + ": " + reason);
  });
  EXPECT_EQ(list.Add(server_.Url("/radio/list.m3u")), 0);
  // Local names in a remote list never reach this machine's files: the
  // "file:" entry is dropped, the absolute path is taken on the server.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0)->FileName(), server_.Url("/radio/live.mp3"));
  EXPECT_EQ(list.Get(0)->Info()->GetDisplayTitle(), "Live+");
  EXPECT_EQ(&list.Get(0)->Info()->GetClass(), &TAfiNetHTTP::Class());
  EXPECT_EQ(list.Get(1)->FileName(), server_.Url("/top/b.ogg"));
  EXPECT_EQ(list.Get(2)->FileName(), server_.Url(Path("a.ZFT")));

  EXPECT_EQ(list.Add(server_.Url("/radio/list.PLS")), 0);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(3)->FileName(), server_.Url("/radio/x.mp3"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RemotePlaylists, FailedDownloadsFailCleanly) {
  server_.Route("/big.m3u", test::HttpResponse::Text(std::string(2 << 20, '#')));
  TAudioFileList list;
  std::vector<std::string> reasons;
  list.SetErrorHandler([&](const std::string&, const std::string& reason, const std::string&) {
    reasons.push_back(reason);
  });
  EXPECT_EQ(list.Add(server_.Url("/missing.pls")), -1);  // 404
  EXPECT_EQ(list.Add(server_.Url("/big.m3u")), -1);      // over 1 MiB
  EXPECT_EQ(list.Add("http://127.0.0.1:1/refused.m3u"), -1);
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(reasons.size(), 3u);
  for (const auto& reason : reasons)
    EXPECT_EQ(reason.rfind("the playlist could not be downloaded: ", 0), 0u) << reason;
  TAudioFile file;
  EXPECT_FALSE(file.Open(server_.Url("/missing.pls")));
  EXPECT_FALSE(file.IsValid());
}

TEST_F(RemotePlaylists, PlaylistsNamingEachOtherStop) {
  // Two remote lists naming each other and themselves: each is expanded once
  // on any chain.
  server_.Route("/a.m3u", test::HttpResponse::Text("a.m3u\nb.m3u\none.mp3\n"));
  server_.Route("/b.m3u", test::HttpResponse::Text("a.m3u\ntwo.mp3\n"));
  TAudioFileList list;
  int cycles = 0;
  list.SetErrorHandler([&](const std::string&, const std::string& reason, const std::string&) {
    if (reason == "the playlist contains itself") ++cycles;
  });
  EXPECT_EQ(list.Add(server_.Url("/a.m3u")), 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0)->FileName(), server_.Url("/two.mp3"));
  EXPECT_EQ(list.Get(1)->FileName(), server_.Url("/one.mp3"));
  EXPECT_EQ(cycles, 1);  // reported once
}

}  // namespace
}  // namespace zova
