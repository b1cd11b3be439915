// The desktop integration files on temporary XDG folders: the autostart
// entry and the file associations written exactly, only when they change,
// removed cleanly, other applications' entries of "mimeapps.list" kept byte
// for byte; the desktop entry syntax (escapes, quoted Exec arguments).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "player/xdg/DesktopEntry.h"
#include "player/xdg/MimeAppsList.h"
#include "player/xdg/XdgApplications.h"
#include "player/xdg/XdgAssociations.h"
#include "player/xdg/XdgAutostart.h"

namespace zova {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Returns 0 when stat fails; tests compare the number before and after a call, and a write that
// puts a new file in place gives a different number.
ino_t Inode(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Members initialise in declaration order, so dir_ exists before the four variables are pointed
// into it, giving each test its own config, data, etc and usr folders.
class XdgTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() / "config").string()};
  test::ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() / "data").string()};
  test::ScopedEnv configDirs_{"XDG_CONFIG_DIRS", (dir_.path() / "etc").string()};
  test::ScopedEnv dataDirs_{"XDG_DATA_DIRS", (dir_.path() / "usr").string()};
};

// Round trip through quoting, escaping, parsing and splitting must give back the path and "%F";
// the paths cover spaces, quote, dollar, backtick, backslash, percent and a leading space.
TEST(DesktopEntryTest, ExecArgumentsSurviveQuotingAndEscaping) {
  for (const std::string path :
       {"/usr/bin/zova", "/opt/My Player/zova", "/tmp/a\"b$c`d\\e%f/zova", "/tmp/ lead"}) {
    const std::string exec = TDesktopEntry::QuoteExecArgument(path) + " %F";
    const std::string line = "Exec=" + TDesktopEntry::EscapeValue(exec);
    const TDesktopEntry entry = TDesktopEntry::Parse("[Desktop Entry]\n" + line + "\n");
    const auto args = TDesktopEntry::SplitExec(entry.Get("Desktop Entry", "Exec"));
    ASSERT_EQ(args.size(), 2u) << line;
    EXPECT_EQ(args[0], path);
    EXPECT_EQ(args[1], "%F");
  }
  EXPECT_EQ(TDesktopEntry::QuoteExecArgument("/a b/z"), "\"/a b/z\"");
  // The leading space becomes \s, the backslash is doubled and the newline becomes \n.
  EXPECT_EQ(TDesktopEntry::EscapeValue(" a\\b\n"), "\\sa\\\\b\\n");
}

TEST_F(XdgTest, AutostartEntryIsExactWrittenOnceAndRemoved) {
  // The path holds a space, so the expected Exec line quotes it.
  const TXdgAutostart autostart("/opt/zova dir/bin/zova");
  const fs::path file = dir_.path() / "config/autostart/zova.desktop";
  // The entry lives under XDG_CONFIG_HOME/autostart, here the fixture's config folder.
  EXPECT_EQ(TXdgAutostart::EntryFileName(), file);
  EXPECT_FALSE(autostart.IsEnabled());

  ASSERT_TRUE(autostart.SetEnabled(true));
  EXPECT_EQ(ReadFile(file),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=ZOVA Player\n"
            "Comment=Starts the player hidden in the tray\n"
            "Exec=\"/opt/zova dir/bin/zova\" splashscreen=false starthidden=true\n"
            "Icon=zova\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
  EXPECT_TRUE(autostart.IsEnabled());
  // An unchanged entry is not written again (the same file stays).
  const ino_t before = Inode(file);
  ASSERT_TRUE(autostart.SetEnabled(true));
  EXPECT_EQ(Inode(file), before);

  // Another executable's entry, or a disabled one, does not count as on.
  EXPECT_FALSE(TXdgAutostart("/usr/bin/zova").IsEnabled());
  WriteFile(file, ReadFile(file) + "Hidden=true\n");
  EXPECT_FALSE(autostart.IsEnabled());

  ASSERT_TRUE(autostart.SetEnabled(false));
  EXPECT_FALSE(fs::exists(file));
  // Removing an absent entry still reports success.
  EXPECT_TRUE(autostart.SetEnabled(false));  // nothing to remove is fine
}

TEST_F(XdgTest, AutostartWriteFailureIsReported) {
  // A plain file named config blocks creating the autostart folder, so SetEnabled must fail and
  // fill the error text.
  WriteFile(dir_.path() / "config", "a file where the folder should be");
  const TXdgAutostart autostart("/usr/bin/zova");
  std::string error;
  EXPECT_FALSE(autostart.SetEnabled(true, &error));
  EXPECT_FALSE(error.empty());
}

// The comment line and other applications' keys must survive unchanged.
TEST(MimeAppsListTest, OnlyThePlayersEntriesChange) {
  const std::string original =
      "# my defaults\n"
      "[Default Applications]\n"
      "audio/mpeg=vlc.desktop;\n"
      "text/html=firefox.desktop\n"
      "\n"
      "[Added Associations]\n"
      "audio/mpeg=vlc.desktop;mpv.desktop;\n";
  TMimeAppsList list(original);
  EXPECT_EQ(list.Text(), original);
  // An existing key gets the player placed first; a new key goes after the section's last entry,
  // before the blank line.
  list.Prepend(TMimeAppsList::kDefaults, "audio/mpeg", "zova.desktop");
  list.Prepend(TMimeAppsList::kDefaults, "audio/x-wav", "zova.desktop");
  EXPECT_EQ(list.Text(),
            "# my defaults\n"
            "[Default Applications]\n"
            "audio/mpeg=zova.desktop;vlc.desktop;\n"
            "text/html=firefox.desktop\n"
            "audio/x-wav=zova.desktop;\n"
            "\n"
            "[Added Associations]\n"
            "audio/mpeg=vlc.desktop;mpv.desktop;\n");
  EXPECT_EQ(list.Applications(TMimeAppsList::kDefaults, "audio/mpeg"),
            (std::vector<std::string>{"zova.desktop", "vlc.desktop"}));
  // Taking the player out gives the original back.
  TMimeAppsList again(list.Text());
  // Removal must restore the original byte for byte, including the trailing semicolons.
  again.RemoveApplication(TMimeAppsList::kDefaults, "zova.desktop");
  EXPECT_EQ(again.Text(), original);

  TMimeAppsList empty("");
  empty.Prepend(TMimeAppsList::kDefaults, "audio/mpeg", "zova.desktop");
  // Empty text gains the section header the first time a key is added.
  EXPECT_EQ(empty.Text(), "[Default Applications]\naudio/mpeg=zova.desktop;\n");
}

TEST_F(XdgTest, AssociationsWrittenExactlyAndRemovedCleanly) {
  std::vector<std::vector<std::string>> ran;
  // "XM" checks that extensions are matched regardless of case; "Odd <files>" checks XML escaping
  // of descriptions.
  TXdgAssociations links(
      "/usr/bin/zova",
      {{"mp3", "MP3 files"}, {"XM", "Fast Tracker II file"}, {"zzz", "Odd <files>"}});
  // Tool runs are captured instead of executed, so the test can count cache refreshes.
  links.RunTool = [&](const std::vector<std::string>& argv) { ran.push_back(argv); };
  const std::string others =
      "[Default Applications]\n"
      "audio/mpeg=vlc.desktop;\n"
      "image/png=gimp.desktop;\n";
  const fs::path mimeapps = dir_.path() / "config/mimeapps.list";
  WriteFile(mimeapps, others);
  // Another application that opens MP3 files now.
  WriteFile(
      dir_.path() / "usr/applications/vlc.desktop",
      "[Desktop Entry]\nType=Application\nName=VLC\nExec=/usr/bin/vlc --started-from-file %U\n"
      "MimeType=audio/mpeg;\n");
  // Lookups read the default from mimeapps.list; the command comes from vlc.desktop in
  // XDG_DATA_DIRS/applications; ".MP3" matches too, and ".xm" without a default gives an empty
  // name.
  EXPECT_EQ(links.CurrentApplication(".mp3"), "vlc.desktop");
  EXPECT_EQ(links.CurrentCommand(".MP3"), "/usr/bin/vlc --started-from-file %U");
  EXPECT_EQ(links.CurrentApplication(".xm"), "");

  // Only .mp3 and .zzz are registered, yet the desktop entry below lists all three types plus the
  // skin type.
  ASSERT_TRUE(links.RegisterFileAssociations({".mp3", ".zzz"}));
  EXPECT_EQ(ReadFile(dir_.path() / "data/applications/zova.desktop"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=ZOVA Player\n"
            "GenericName=Audio player\n"
            "Comment=Plays music files, playlists, streams and Last.fm stations\n"
            "Exec=\"/usr/bin/zova\" %F\n"
            "Icon=zova\n"
            "Terminal=false\n"
            "Categories=AudioVideo;Audio;Player;\n"
            "StartupWMClass=zova\n"
            "MimeType=audio/mpeg;audio/x-xm;application/x-zova-zzz;application/x-zova-skin;\n");
  // Only the application/x-zova types are declared here; audio/mpeg and audio/x-xm are not, and
  // "<" and ">" are escaped.
  EXPECT_EQ(ReadFile(dir_.path() / "data/mime/packages/zova.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-zova-skin\">\n"
            "    <comment>ZOVA skin</comment>\n"
            "    <glob pattern=\"*.skn\"/>\n"
            "  </mime-type>\n"
            "  <mime-type type=\"application/x-zova-zzz\">\n"
            "    <comment>Odd &lt;files&gt;</comment>\n"
            "    <glob pattern=\"*.zzz\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  // Defaults are set for the registered types and the skin type only, not for audio/x-xm; gimp's
  // line is kept.
  EXPECT_EQ(ReadFile(mimeapps),
            "[Default Applications]\n"
            "audio/mpeg=zova.desktop;vlc.desktop;\n"
            "image/png=gimp.desktop;\n"
            "application/x-zova-skin=zova.desktop;\n"
            "application/x-zova-zzz=zova.desktop;\n");
  EXPECT_EQ(links.CurrentApplication(".mp3"), "zova.desktop");
  EXPECT_EQ(links.CurrentCommand(".mp3"), "\"/usr/bin/zova\" %F");
  // Registering ran two tools; the first refreshes the MIME database under the data folder.
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0], (std::vector<std::string>{"update-mime-database",
                                              (dir_.path() / "data/mime").string()}));

  // A second start changes nothing: no file is written, no cache refreshed.
  const ino_t desktopInode = Inode(dir_.path() / "data/applications/zova.desktop");
  const ino_t listInode = Inode(mimeapps);
  ASSERT_TRUE(links.RegisterFileAssociations({".mp3", ".zzz"}));
  EXPECT_EQ(Inode(dir_.path() / "data/applications/zova.desktop"), desktopInode);
  EXPECT_EQ(Inode(mimeapps), listInode);
  EXPECT_EQ(ran.size(), 2u);

  // Unregistering restores the other applications' list exactly, deletes both files, runs two more
  // tools and lets vlc become the default again.
  ASSERT_TRUE(links.Unregister());
  EXPECT_EQ(ReadFile(mimeapps), others);
  EXPECT_FALSE(fs::exists(dir_.path() / "data/applications/zova.desktop"));
  EXPECT_FALSE(fs::exists(dir_.path() / "data/mime/packages/zova.xml"));
  EXPECT_EQ(links.CurrentApplication(".mp3"), "vlc.desktop");
  EXPECT_EQ(ran.size(), 4u);
}

TEST_F(XdgTest, ImageApplicationsFromTheDesktopsEntries) {
  const fs::path bin = dir_.path() / "bin";
  for (const char* name : {"paint", "viewer"}) {
    WriteFile(bin / name, "#!/bin/sh\n");
    // The scripts must be executable to be found through PATH.
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  // PATH holds only the fake bin folder, so nothing on the host interferes.
  test::ScopedEnv path("PATH", bin.string());
  WriteFile(dir_.path() / "usr/applications/paint.desktop",
            "[Desktop Entry]\nExec=paint %f\nMimeType=image/png;image/bmp;\n");
  WriteFile(dir_.path() / "usr/applications/player.desktop",
            "[Desktop Entry]\nExec=viewer %f\nMimeType=audio/mpeg;\n");
  WriteFile(dir_.path() / "usr/applications/gone.desktop",
            "[Desktop Entry]\nExec=missing %f\nMimeType=image/png;\n");
  WriteFile(dir_.path() / "usr/applications/hidden.desktop",
            "[Desktop Entry]\nExec=viewer %f\nMimeType=image/png;\nHidden=true\n");
  // Only paint qualifies: player.desktop offers no image type, the program of gone.desktop is not
  // on PATH, and hidden.desktop is hidden; the result is the resolved full path.
  EXPECT_EQ(ListImageApplications(), (std::vector<std::string>{(bin / "paint").string()}));
  EXPECT_EQ(FindProgram("viewer"), (bin / "viewer").string());
  // A program not found on PATH gives an empty string.
  EXPECT_EQ(FindProgram("missing"), "");
}

}  // namespace
}  // namespace zova
