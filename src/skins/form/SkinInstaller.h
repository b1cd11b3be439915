#pragma once

#include <filesystem>
#include <string>

namespace zova {

class TUserAsker;

// What installing a skin acts on: the desktop manager, which loads skin
// files into the skin form and lists the installed skins.
class TSkinInstallTarget {
 public:
  virtual ~TSkinInstallTarget() = default;
  // The skin file applied now (empty: none).
  virtual std::string CurrentSkinFile() const = 0;
  // Loads and applies a skin file (empty: back to no skin); false when it
  // could not be loaded (the current skin then stays).
  virtual bool LoadSkinFile(const std::string& file) = 0;
  // The skin folder's content changed (the desktop window lists it).
  virtual void SkinListChanged() {}
};

enum class TSkinInstallResult {
  Applied,     // the file was in the skin folder already: loaded
  Installed,   // copied into the skin folder, loaded and kept
  Reverted,    // copied and loaded, then the user went back to the previous skin
  Declined,    // the user did not want it installed
  Cancelled,   // the user cancelled the choice of a name
  NotASkin,    // the file cannot be read or is no skin file
  CopyFailed,  // it could not be written into the skin folder
};

// Installs a skin file given on the command line into the skin folder:
//  - a file already in the folder is loaded;
//  - otherwise, after the user agrees, it is copied there under its own
//    name, or, when a skin of that name exists, after the user agreed to
//    replace it (not when it is read-only) or under a new name the user
//    types; a name holding "/" or "..", or empty, is refused and asked
//    again, and ".skn" is added to a name without it, so nothing is ever
//    written outside the folder;
//  - the copy is written to a temporary file renamed into place; then the
//    skin is loaded and the user chooses to keep it or to go back to the
//    previous one.
// A file that is no skin is refused before anything is asked or copied.
// Every question and message goes through `ask`.
TSkinInstallResult InstallSkinFile(const std::filesystem::path& file,
                                   const std::filesystem::path& skinFolder,
                                   TSkinInstallTarget& target, TUserAsker& ask);

// True for a name a skin may take in the skin folder (no folder part, no
// "..", not empty).
bool IsSafeSkinName(const std::string& name);

}  // namespace zova
