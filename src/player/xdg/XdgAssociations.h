#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zova {

// Opening files with the player from the desktop: a per-user application
// entry ($XDG_DATA_HOME/applications/zova.desktop) declaring every type the
// player opens (MimeType), a MIME package ($XDG_DATA_HOME/mime/packages/
// zova.xml) for the player's own types (skins, ".skn"), and the player as
// the default application of chosen types in $XDG_CONFIG_HOME/mimeapps.list.
//
// Every file is written only when its content changes, atomically; in
// "mimeapps.list" only the player's own entries are touched (other
// applications stay listed after the player, and every other line stays as
// it was). The desktop's caches are refreshed through RunTool after a
// change (update-mime-database, update-desktop-database).
class TXdgAssociations {
 public:
  static constexpr const char* kDesktopId = "zova.desktop";
  static constexpr const char* kSkinMimeType = "application/x-zova-skin";

  struct TFileType {
    std::string Extension;  // lower case, without the dot ("mp3")
    std::string Description;
  };

  // `executable`: the player's full path; `types`: the audio and playlist
  // formats (the format registry's list).
  TXdgAssociations(std::string executable, std::vector<TFileType> types);

  // The MIME types of an extension (with or without its dot, any case): the
  // desktop's names for the formats the player knows,
  // "application/x-zova-skin" for "skn", "application/x-zova-EXT" for any
  // other (declared in the player's MIME package).
  static std::vector<std::string> MimeTypesOf(std::string extension);

  static std::filesystem::path DesktopFileName();
  static std::filesystem::path MimePackageFileName();
  static std::filesystem::path MimeAppsFileName();
  std::string DesktopContent() const;
  std::string MimePackageContent() const;

  // Writes the application entry and the MIME package when they differ.
  bool RegisterFileType(std::string* error = nullptr);
  // Makes the player the default application of the extension's types.
  bool AssociateExtension(const std::string& extension, std::string* error = nullptr);
  // The same for several extensions, with one write of "mimeapps.list".
  bool AssociateExtensions(const std::vector<std::string>& extensions,
                           std::string* error = nullptr);
  // What a start does: RegisterFileType, then ".skn" and `extensions`.
  bool RegisterFileAssociations(const std::vector<std::string>& extensions,
                                std::string* error = nullptr);
  // Takes the player out: its entries of "mimeapps.list", its application
  // entry and its MIME package. Other applications' entries stay.
  bool Unregister(std::string* error = nullptr);

  // The application the desktop opens the extension with ("vlc.desktop"),
  // from the user's and the system's "mimeapps.list" files; empty when none
  // is set. And that application's command (its Exec line).
  std::string CurrentApplication(const std::string& extension) const;
  std::string CurrentCommand(const std::string& extension) const;

  const std::vector<TFileType>& Types() const { return types_; }
  const std::string& Executable() const { return executable_; }

  // Runs a helper program with its arguments (never through a shell) and
  // waits for it; missing programs are fine. Tests replace it.
  std::function<void(const std::vector<std::string>& argv)> RunTool;

 private:
  // The extensions of the player's own MIME package (those with a type of
  // their own), in order.
  std::vector<std::string> OwnTypeExtensions() const;
  bool WriteIfChanged(const std::filesystem::path& file, const std::string& content, bool& changed,
                      std::string* error) const;
  void RefreshMimeDatabase() const;
  void RefreshDesktopDatabase() const;

  std::string executable_;
  std::vector<TFileType> types_;
};

// The format registry's formats as file types, in the order of its
// ListFormats.
std::vector<TXdgAssociations::TFileType> RegisteredFileTypes();

}  // namespace zova
