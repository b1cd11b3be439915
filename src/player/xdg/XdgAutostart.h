#pragma once

#include <filesystem>
#include <string>

namespace zova {

// Starting the player with the desktop session: the autostart entry
// $XDG_CONFIG_HOME/autostart/zova.desktop, which runs the executable with
// "splashscreen=false starthidden=true". The entry is the player's own
// file; nothing else is touched.
class TXdgAutostart {
 public:
  // `executable`: the player's full path.
  explicit TXdgAutostart(std::string executable);

  static std::filesystem::path EntryFileName();
  // The exact content written for the executable.
  std::string EntryContent() const;
  // The Exec value (unescaped) the entry must have.
  std::string ExpectedExec() const;

  // On only when the entry exists, runs exactly the expected command and is
  // neither hidden nor disabled.
  bool IsEnabled() const;
  // Writes the entry (only when its content differs, atomically) or removes
  // it. False with `error` when the file could not be written or removed;
  // nothing changes then.
  bool SetEnabled(bool on, std::string* error = nullptr) const;

  const std::string& Executable() const { return executable_; }

 private:
  std::string executable_;
};

}  // namespace zova
