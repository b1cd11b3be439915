// `zova-cli playlist` end to end: sources of each kind, errors and exit
// codes, sorting and saving, a playlist served from 127.0.0.1.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "TagBuilders.h"
#include "TestSupport.h"
#include "fixtures/Mp3Fixture.h"
#include "fixtures/WavFixture.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class PlaylistCli : public ::testing::Test {
 protected:
  test::ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {(test::BinDir() / "zova-cli").string(), "playlist"});
    return test::RunProcess(args, {}, {"no_proxy=127.0.0.1", "NO_PROXY=127.0.0.1"});
  }
  std::string Write(const std::string& name, const std::string& text) {
    test::WriteFile(dir_ / name, text);
    return (dir_ / name).string();
  }
  test::TempDir dir_;
};

TEST_F(PlaylistCli, ListsSortsAndSaves) {
  std::string m3u = Write("radios.m3u",
                          "#EXTM3U\n#EXTINF:-1,Zulu FM\nhttp://radio.example/zulu\n"
                          "http://me:secret@radio.example/alpha_one.ogg\n"
                          "#EXTINF:-1,Jazz\nlastfm://globaltags/jazz\n");
  std::string pls = Write("more.pls",
                          "[playlist]\nNumberOfEntries=2\nFile1=http://radio.example/b=c\n"
                          "Title1=Beta\nFile2=inner.m3u\n");
  Write("inner.m3u", "http://radio.example/gamma\n");
  const std::string savedPls = (dir_ / "Last.pls").string();
  const std::string savedM3u = (dir_ / "Last.M3U8").string();
  auto r = Run({m3u, pls, "--sort", "title", "--save", savedPls});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(test::SplitLines(r.out), (Lines{
                                         "http://me:***@radio.example/alpha_one.ogg\talpha one*",
                                         "http://radio.example/b=c\tBeta+",
                                         "http://radio.example/gamma\tgamma*",
                                         "lastfm://globaltags/jazz\tJazz+",
                                         "http://radio.example/zulu\tZulu FM+",
                                     }));
  EXPECT_EQ(Run({m3u, pls, "--sort", "title", "--save", savedM3u}).exitCode, 0);
  EXPECT_EQ(test::ReadFile(savedM3u),
            "#EXTM3U\n#EXTINF:-1,\nhttp://me:secret@radio.example/alpha_one.ogg\n"
            "#EXTINF:-1,Beta\nhttp://radio.example/b=c\n#EXTINF:-1,\nhttp://radio.example/gamma\n"
            "#EXTINF:-1,Jazz\nlastfm://globaltags/jazz\n#EXTINF:-1,Zulu FM\n"
            "http://radio.example/zulu\n");
  EXPECT_EQ(test::ReadFile(savedPls).rfind("[playlist]\r\nNumberOfEntries=5\r\n", 0), 0u);
  // Both hold a password: their owner only may read them; read back, each
  // lists the same entries in the same order.
  for (const auto& saved : {savedPls, savedM3u}) {
    SCOPED_TRACE(saved);
    struct stat st {};
    ASSERT_EQ(::stat(saved.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto back = Run({saved});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, r.out);
  }
  // A folder that does not exist is not created.
  auto missing = Run({m3u, "--save", (dir_ / "out/Last.pls").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("the folder " + (dir_ / "out").string() + " does not exist"),
            std::string::npos)
      << missing.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

TEST_F(PlaylistCli, ErrorsNameTheSourceAndWhy) {
  Write("song.xyz", "x");
  std::string list = Write("list.m3u", "song.xyz\nhttp://radio.example/live\n");
  auto r = Run({list, (dir_ / "missing.pls").string(), "http://127.0.0.1:1/gone.m3u"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(test::SplitLines(r.out), (Lines{"http://radio.example/live\tlive*"}));
  std::string d = dir_.path().string();
  Lines err = test::SplitLines(r.err);
  ASSERT_EQ(err.size(), 5u) << r.err;
  EXPECT_EQ(err[0], "zova-cli playlist: " + d + "/list.m3u: " + d +
                        "/song.xyz: Extention inconnue [XYZ] pour \"" + d + "/song.xyz\"");
  EXPECT_EQ(err[1], "zova-cli playlist: " + d + "/missing.pls: no such file or folder");
  EXPECT_EQ(err[2], "zova-cli playlist: " + d + "/missing.pls: rejected");
  EXPECT_EQ(err[3].rfind("zova-cli playlist: http://127.0.0.1:1/gone.m3u: the playlist could "
                         "not be downloaded: ",
                         0),
            0u)
      << err[3];

  EXPECT_EQ(Run({"--sort", "size", list}).exitCode, 2);
  EXPECT_EQ(Run({"--save"}).exitCode, 2);
  EXPECT_EQ(Run({}).exitCode, 2);
  auto help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: zova-cli playlist"), std::string::npos);
}

// Files that cannot be opened say why, not that their content is wrong.
// Permissions only stop users without root rights: as root, zova-cli runs
// as nobody.
TEST_F(PlaylistCli, FilesThatCannotBeOpenedSayWhy) {
  std::vector<std::string> prefix;
  if (::geteuid() == 0) {
    prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    std::vector<std::string> probe = prefix;
    probe.push_back((test::BinDir() / "zova-cli").string());
    probe.push_back("--help");
    if (!test::HaveProgram("setpriv") || test::RunProcess(probe).exitCode != 0)
      GTEST_SKIP() << "running as root, and zova-cli cannot run as nobody here";
  }
  fs::permissions(dir_.path(), fs::perms::all);
  fs::create_directory(dir_ / "home");
  fs::permissions(dir_ / "home", fs::perms::all);
  const std::string d = dir_.path().string();
  const std::string locked = Write("locked.wav", "RIFF");
  fs::permissions(locked, fs::perms::none);
  fs::create_directory(dir_ / "closed");
  Write("closed/song.wav", "RIFF");
  fs::permissions(dir_ / "closed", fs::perms::none);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.wav").c_str(), 0666), 0);
  Write("bad.wav", "garbage");
  struct Case {
    std::string name, why;
  } cases[] = {
      {"locked.wav", "Permission denied"},
      {"closed", "Permission denied"},
      {"pipe.wav", "not a regular file (named pipe)"},
      {"gone.wav", "no such file or folder"},
      {"bad.wav", "not a valid file (WAV files)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = prefix;
    args.insert(args.end(), {(test::BinDir() / "zova-cli").string(), "playlist", d + "/" + c.name});
    const auto r = test::RunProcess(args, {}, {"ZOVA_HOME=" + d + "/home"}, 30000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(test::SplitLines(r.err).at(0),
              "zova-cli playlist: " + d + "/" + c.name + ": " + c.why)
        << r.err;
  }
  fs::permissions(dir_ / "closed", fs::perms::owner_all);  // so that it can be removed
}

TEST_F(PlaylistCli, RealAudioFiles) {
  if (!test::HaveProgram("sox") || !test::HaveProgram("lame"))
    GTEST_SKIP() << "sox or lame missing";
  // A folder of an MP3 with tags, an MP3 without, a WAV and a file of no
  // known format; a playlist naming two of them.
  std::filesystem::create_directories(dir_ / "Album X");
  fixtures::TTone tone;
  tone.channels = 1;
  tone.rate = 16000;
  tone.seconds = 2;
  fixtures::MakeMp3((dir_ / "plain.mp3").string(), tone);
  fixtures::TId3v2Spec tags;
  tags.frames = {fixtures::TextFrame("TIT2", fixtures::TEnc::Latin1, "Caf\xC3\xA9 song"),
                 fixtures::TextFrame("TPE1", fixtures::TEnc::Latin1, "Band")};
  Write("Album X/02 - Tagged - Nobody.mp3",
        fixtures::Id3v2(tags) + test::ReadFile(dir_ / "plain.mp3"));
  std::filesystem::rename(dir_ / "plain.mp3", dir_ / "Album X/03 - Plain - Group.mp3");
  tone.seconds = 0.5;
  fixtures::MakeWav((dir_ / "Album X/01 - Short.wav").string(), tone);
  Write("Album X/notes.doc", "not audio");
  std::string list = Write("list.m3u",
                           "#EXTM3U\n#EXTINF:2,Intro\nAlbum X/01 - Short.wav\n"
                           "Album X\\03 - Plain - Group.mp3\n");

  std::string d = dir_.path().string();
  auto r = Run({(dir_ / "Album X").string(), list, "--sort", "duration"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::SplitLines(r.out), (Lines{
                                         d + "/Album X/01 - Short.wav\tShort*",
                                         d + "/Album X/01 - Short.wav\tIntro+",
                                         d + "/Album X/02 - Tagged - Nobody.mp3\tCaf\xC3\xA9 song",
                                         d + "/Album X/03 - Plain - Group.mp3\tPlain*",
                                         d + "/Album X/03 - Plain - Group.mp3\tPlain*",
                                     }));
}

TEST_F(PlaylistCli, DownloadsPlaylistsGivenByAddress) {
  test::LocalHttpServer server;
  server.Route("/lists/radio.pls",
               test::HttpResponse::Text("[playlist]\nNumberOfEntries=2\nFile1=one.mp3\n"
                                        "Title1=One\nFile2=/top/two.ogg\n"));
  auto r = Run({server.Url("/lists/radio.pls")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(test::SplitLines(r.out), (Lines{server.Url("/lists/one.mp3") + "\tOne+",
                                            server.Url("/top/two.ogg") + "\ttwo*"}));
}

}  // namespace
}  // namespace zova
