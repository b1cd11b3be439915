#pragma once

#include <filesystem>
#include <string>

namespace zova {

// The skin form folder of the settings ("DirSkinForm") names the user's
// folder when it exists and the installation's (shipped, read-only) one
// otherwise. Skins are written to the user's own folder, and looked up in
// both, so the shipped skins stay available once the user has skins of his
// own.

// The folder skins are written to: for a folder inside the shipped data,
// the same place in the user's data folder; any other folder as it is.
std::filesystem::path WritableSkinFolder(const std::filesystem::path& folder);

// A skin file: `name` itself when it is an existing file (a full path), else
// `name` in the user's skin folder, else in the shipped one. Empty when none
// exists.
std::filesystem::path FindSkinFormFile(const std::string& name,
                                       const std::filesystem::path& skinFormFolder);

}  // namespace zova
