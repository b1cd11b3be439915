/*
 * Writes, checks and removes the autostart entry that starts the player hidden with the session.
 * EntryContent embeds ExpectedExec escaped, and IsEnabled compares the parsed Exec back against
 * that unescaped command, so a change to one needs the same change in the other.
 */
#include "player/xdg/XdgAutostart.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/AtomicFile.h"
#include "player/xdg/DesktopEntry.h"
#include "player/xdg/XdgPaths.h"

namespace zova {

TXdgAutostart::TXdgAutostart(std::string executable) : executable_(std::move(executable)) {}

std::filesystem::path TXdgAutostart::EntryFileName() {
  return XdgConfigHome() / "autostart" / "zova.desktop";
}

std::string TXdgAutostart::ExpectedExec() const {
  // The path is quoted as one Exec argument here; EntryContent then escapes the whole line again
  // as a desktop-entry value.
  return TDesktopEntry::QuoteExecArgument(executable_) + " splashscreen=false starthidden=true";
}

std::string TXdgAutostart::EntryContent() const {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=ZOVA Player\n"
         "Comment=Starts the player hidden in the tray\n"
         "Exec=" +
         TDesktopEntry::EscapeValue(ExpectedExec()) +
         "\n"
         "Icon=zova\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool TXdgAutostart::IsEnabled() const {
  const TDesktopEntry entry = TDesktopEntry::Read(EntryFileName().string());
  const char* g = "Desktop Entry";
  // Hidden must not be exactly "true" nor the GNOME key exactly "false"; an entry that runs
  // another executable path counts as off.
  return entry.Has(g, "Exec") && entry.Get(g, "Exec") == ExpectedExec() &&
         entry.Get(g, "Hidden") != "true" && entry.Get(g, "X-GNOME-Autostart-enabled") != "false";
}

bool TXdgAutostart::SetEnabled(bool on, std::string* error) const {
  const std::filesystem::path file = EntryFileName();
  if (on) {
    const std::string content = EntryContent();
    std::string current;
    if (ReadWholeFile(file, current, nullptr, 1 << 20) && current == content) return true;
    return WriteFileAtomically(file, content, 0644, error);
  }
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link still counts as present and is
  // removed rather than followed.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
  if (std::filesystem::remove(file, ec)) return true;
  if (error != nullptr) *error = "cannot remove " + file.string() + ": " + ec.message();
  return false;
}

}  // namespace zova
