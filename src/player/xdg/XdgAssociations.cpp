/*
 * Registers the player with the desktop as a handler of its file types and reads back which
 * application handles a type now. RegisterFileType writes a desktop entry and a shared-MIME
 * package. It refreshes the matching database only when that file's content changed.
 * AssociateExtensions then puts the player first in the defaults of the user's mimeapps.list,
 * which TMimeAppsList edits in place. Unregister undoes both steps, and CurrentApplication and
 * CurrentCommand search the mimeapps.list files in precedence order. Every step maps extensions to
 * MIME types through MimeTypesOf.
 */
#include "player/xdg/XdgAssociations.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>
#include <utility>

#include "common/AtomicFile.h"
#include "common/FunLib.h"
#include "media/FormatRegistry.h"
#include "player/xdg/DesktopEntry.h"
#include "player/xdg/MimeAppsList.h"
#include "player/xdg/XdgApplications.h"
#include "player/xdg/XdgPaths.h"

extern char** environ;

namespace zova {

namespace fs = std::filesystem;

namespace {

const char* const kEntryGroup = "Desktop Entry";

// The desktop's own names of the types the player knows (shared MIME info).
const std::map<std::string, std::vector<std::string>>& KnownTypes() {
  // Extensions listed here use the desktop's existing types. Any other extension gets a private
  // type that the MIME package declares. "ogg" maps to two types, so both are associated.
  static const std::map<std::string, std::vector<std::string>> kTypes{
      {"asf", {"application/vnd.ms-asf"}},
      {"it", {"audio/x-it"}},
      {"m3u", {"audio/x-mpegurl"}},
      {"mod", {"audio/x-mod"}},
      {"mp2", {"audio/mp2"}},
      {"mp3", {"audio/mpeg"}},
      {"ogg", {"audio/ogg", "audio/x-vorbis+ogg"}},
      {"pls", {"audio/x-scpls"}},
      {"s3m", {"audio/x-s3m"}},
      {"txt", {"text/plain"}},
      {"wav", {"audio/x-wav"}},
      {"wma", {"audio/x-ms-wma"}},
      {"xm", {"audio/x-xm"}},
  };
  return kTypes;
}

// ".MP3" becomes "mp3". Only one leading dot is removed, and only ASCII letters are lowered.
std::string NormalExtension(std::string extension) {
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

// Escapes the characters that matter in XML text and in the double-quoted attributes used here.
std::string XmlText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void RunProgram(const std::vector<std::string>& argv) {
  // A tool missing from PATH is skipped without error.
  if (argv.empty() || FindProgram(argv[0]).empty()) return;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The tool's stdout and stderr go to /dev/null; stdin is inherited. The exit status is not
  // looked at.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    // Retries when a signal interrupts the wait, so the call returns only once waitpid succeeds or
    // fails for another reason.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// The "mimeapps.list" files in the order the desktop reads them.
std::vector<fs::path> MimeAppsFiles() {
  // Config folders come before data folders, and in each the XdgConfigHome or XdgDataHome entry
  // comes before the system ones.
  std::vector<fs::path> files{XdgConfigHome() / "mimeapps.list"};
  for (const auto& dir : XdgConfigDirs()) files.push_back(dir / "mimeapps.list");
  files.push_back(XdgDataHome() / "applications" / "mimeapps.list");
  for (const auto& dir : XdgDataDirs()) files.push_back(dir / "applications" / "mimeapps.list");
  return files;
}

}  // namespace

TXdgAssociations::TXdgAssociations(std::string executable, std::vector<TFileType> types)
    : RunTool(RunProgram), executable_(std::move(executable)), types_(std::move(types)) {
  // Extensions are normalized once here, so later comparisons with "skn" and the KnownTypes keys
  // use lowercase forms without the dot. RunTool starts as RunProgram and may be replaced or
  // cleared.
  for (auto& type : types_) type.Extension = NormalExtension(type.Extension);
}

std::vector<std::string> TXdgAssociations::MimeTypesOf(std::string extension) {
  extension = NormalExtension(extension);
  if (extension.empty()) return {};
  // Skins always get kSkinMimeType, whatever KnownTypes holds.
  if (extension == "skn") return {kSkinMimeType};
  const auto it = KnownTypes().find(extension);
  if (it != KnownTypes().end()) return it->second;
  // Example: ".FLAC" becomes "flac" and then "application/x-zova-flac".
  return {"application/x-zova-" + extension};
}

fs::path TXdgAssociations::DesktopFileName() {
  return XdgDataHome() / "applications" / kDesktopId;
}

fs::path TXdgAssociations::MimePackageFileName() {
  return XdgDataHome() / "mime" / "packages" / "zova.xml";
}

fs::path TXdgAssociations::MimeAppsFileName() {
  return XdgConfigHome() / "mimeapps.list";
}

std::vector<std::string> TXdgAssociations::OwnTypeExtensions() const {
  // "skn" always comes first. Known types are left out, since the desktop already defines them,
  // and duplicates are dropped: types mp3 and flac give [skn, flac].
  std::vector<std::string> list{"skn"};
  for (const auto& type : types_)
    if (KnownTypes().count(type.Extension) == 0 && type.Extension != "skn" &&
        std::find(list.begin(), list.end(), type.Extension) == list.end())
      list.push_back(type.Extension);
  return list;
}

std::string TXdgAssociations::DesktopContent() const {
  std::vector<std::string> mimeTypes;
  auto add = [&](const std::string& extension) {
    for (const auto& type : MimeTypesOf(extension))
      if (std::find(mimeTypes.begin(), mimeTypes.end(), type) == mimeTypes.end())
        mimeTypes.push_back(type);
  };
  // Collects each type of each registered extension, plus the skin type, once each, in first-seen
  // order.
  for (const auto& type : types_) add(type.Extension);
  add("skn");
  std::string list;
  for (const auto& type : mimeTypes) list += type + ";";
  return std::string("[Desktop Entry]\n") +
         "Type=Application\n"
         "Name=ZOVA Player\n"
         "GenericName=Audio player\n"
         "Comment=Plays music files, playlists, streams and Last.fm stations\n"
         "Exec=" +
         TDesktopEntry::EscapeValue(TDesktopEntry::QuoteExecArgument(executable_) + " %F") +
         "\n"
         "Icon=zova\n"
         "Terminal=false\n"
         "Categories=AudioVideo;Audio;Player;\n"
         "StartupWMClass=zova\n"
         "MimeType=" +
         list + "\n";
}

std::string TXdgAssociations::MimePackageContent() const {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const auto& extension : OwnTypeExtensions()) {
    std::string comment = "ZOVA skin";
    for (const auto& type : types_)
      if (type.Extension == extension) comment = type.Description;
    // Index 0 holds the only type for any extension OwnTypeExtensions returns, because those are
    // never in KnownTypes.
    xml += "  <mime-type type=\"" + XmlText(MimeTypesOf(extension)[0]) + "\">\n";
    xml += "    <comment>" + XmlText(comment) + "</comment>\n";
    xml += "    <glob pattern=\"*." + XmlText(extension) + "\"/>\n";
    xml += "  </mime-type>\n";
  }
  return xml + "</mime-info>\n";
}

bool TXdgAssociations::WriteIfChanged(const fs::path& file, const std::string& content,
                                      bool& changed, std::string* error) const {
  std::string current;
  // A file that cannot be read counts as different. Identical content leaves the file untouched
  // and changed unset.
  if (ReadWholeFile(file, current, nullptr, 1 << 20) && current == content) return true;
  if (!WriteFileAtomically(file, content, 0644, error)) return false;
  // changed is only ever set to true, never reset, so callers start it at false.
  changed = true;
  return true;
}

void TXdgAssociations::RefreshMimeDatabase() const {
  if (RunTool) RunTool({"update-mime-database", (XdgDataHome() / "mime").string()});
}

void TXdgAssociations::RefreshDesktopDatabase() const {
  if (RunTool) RunTool({"update-desktop-database", (XdgDataHome() / "applications").string()});
}

bool TXdgAssociations::RegisterFileType(std::string* error) {
  bool desktopChanged = false, mimeChanged = false;
  // The desktop entry goes first. If it fails, the MIME package is not written, and no refresh
  // runs.
  if (!WriteIfChanged(DesktopFileName(), DesktopContent(), desktopChanged, error)) return false;
  if (!WriteIfChanged(MimePackageFileName(), MimePackageContent(), mimeChanged, error))
    return false;
  // The MIME database is refreshed before the desktop database.
  if (mimeChanged) RefreshMimeDatabase();
  if (desktopChanged) RefreshDesktopDatabase();
  return true;
}

bool TXdgAssociations::AssociateExtension(const std::string& extension, std::string* error) {
  return AssociateExtensions({extension}, error);
}

bool TXdgAssociations::AssociateExtensions(const std::vector<std::string>& extensions,
                                           std::string* error) {
  const fs::path file = MimeAppsFileName();
  std::string text;
  std::error_code ec;
  // A missing file is edited starting from empty text. An existing file that cannot be read aborts
  // the call.
  if (fs::exists(file, ec) && !ReadWholeFile(file, text, error, 1 << 24)) return false;
  TMimeAppsList list(text);
  for (const auto& extension : extensions)
    for (const auto& type : MimeTypesOf(extension))
      list.Prepend(TMimeAppsList::kDefaults, type, kDesktopId);
  // If the player is already first for every type, nothing is written.
  if (!list.Changed()) return true;
  return WriteFileAtomically(file, list.Text(), 0644, error);
}

bool TXdgAssociations::RegisterFileAssociations(const std::vector<std::string>& extensions,
                                                std::string* error) {
  if (!RegisterFileType(error)) return false;
  // Skins are always associated. MimeTypesOf drops the leading dot.
  std::vector<std::string> all{".skn"};
  all.insert(all.end(), extensions.begin(), extensions.end());
  return AssociateExtensions(all, error);
}

bool TXdgAssociations::Unregister(std::string* error) {
  const fs::path file = MimeAppsFileName();
  std::string text;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    if (!ReadWholeFile(file, text, error, 1 << 24)) return false;
    TMimeAppsList list(text);
    // Takes the player out of both groups. A missing mimeapps.list skips this step.
    list.RemoveApplication(TMimeAppsList::kDefaults, kDesktopId);
    list.RemoveApplication(TMimeAppsList::kAdded, kDesktopId);
    if (list.Changed() && !WriteFileAtomically(file, list.Text(), 0644, error)) return false;
  }
  bool mimeRemoved = false, desktopRemoved = false;
  for (const auto& [name, removed] : {std::pair{MimePackageFileName(), &mimeRemoved},
                                      std::pair{DesktopFileName(), &desktopRemoved}}) {
    // symlink_status counts a dangling symlink as present, so it is removed too. Missing files are
    // skipped without error.
    if (!fs::exists(fs::symlink_status(name, ec))) continue;
    if (!fs::remove(name, ec)) {
      // Returns at the first removal that fails, before any database refresh runs.
      if (error != nullptr) *error = "cannot remove " + name.string() + ": " + ec.message();
      return false;
    }
    *removed = true;
  }
  if (mimeRemoved) RefreshMimeDatabase();
  if (desktopRemoved) RefreshDesktopDatabase();
  return true;
}

std::string TXdgAssociations::CurrentApplication(const std::string& extension) const {
  const std::vector<std::string> types = MimeTypesOf(extension);
  // Searches files in MimeAppsFiles order, then types in MimeTypesOf order, looking only in the
  // default applications group. Files that cannot be read are skipped.
  for (const auto& file : MimeAppsFiles()) {
    std::string text;
    if (!ReadWholeFile(file, text, nullptr, 1 << 24)) continue;
    const TMimeAppsList list(text);
    for (const auto& type : types)
      for (const auto& id : list.Applications(TMimeAppsList::kDefaults, type))
        if (!FindDesktopFile(id).empty()) return id;
  }
  return {};
}

std::string TXdgAssociations::CurrentCommand(const std::string& extension) const {
  const std::string id = CurrentApplication(extension);
  if (id.empty()) return {};
  // Returns the raw Exec value, with value escapes removed but quoting and field codes kept. It is
  // empty when the entry has no Exec.
  return TDesktopEntry::Read(FindDesktopFile(id).string()).Get(kEntryGroup, "Exec");
}

// Extensions are passed as the registry stores them; TXdgAssociations' constructor normalizes
// whatever it receives.
std::vector<TXdgAssociations::TFileType> RegisteredFileTypes() {
  std::vector<TXdgAssociations::TFileType> types;
  // The order of ListFormats: the last registered first.
  const auto entries = TFormatRegistry::Instance().Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    types.push_back({it->extension, it->description});
  return types;
}

}  // namespace zova
