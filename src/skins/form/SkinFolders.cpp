/*
 * Maps skin folders between the shipped data folder and the user's data folder with purely lexical
 * path comparisons. It also looks a skin file up in up to three folders, the first existing match
 * winning.
 */
#include "skins/form/SkinFolders.h"

#include <system_error>

#include "common/AppPaths.h"

namespace zova {

namespace {

namespace fs = std::filesystem;

// `path` relative to `base` when inside it.
bool Inside(const fs::path& path, const fs::path& base, fs::path& relative) {
  const fs::path r = path.lexically_normal().lexically_relative(base.lexically_normal());
  // An empty result (no common root) or a leading ".." means `path` lies outside `base`.
  if (r.empty() || *r.begin() == "..") return false;
  // A path equal to its base gives ".", kept as empty so that base / relative is the base itself.
  relative = r == "." ? fs::path() : r;
  return true;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  // Any error, such as a missing file or no access, counts as not a file.
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

fs::path WritableSkinFolder(const fs::path& folder) {
  fs::path relative;
  if (Inside(folder, AppPaths::ShippedDataDir(), relative)) return AppPaths::DataDir() / relative;
  return folder;
}

fs::path FindSkinFormFile(const std::string& name, const fs::path& skinFormFolder) {
  if (name.empty()) return {};
  const fs::path given(name);
  if (given.is_absolute() && IsFile(given)) return given;
  // A full path that does not exist is still tried by its file name in each folder.
  const fs::path leaf = given.is_absolute() ? given.filename() : given;
  const fs::path user = WritableSkinFolder(skinFormFolder);
  fs::path relative;
  fs::path shipped = skinFormFolder;
  if (Inside(skinFormFolder, AppPaths::DataDir(), relative))
    shipped = AppPaths::ShippedDataDir() / relative;
  // Order: the given folder, then the user's, then the shipped one; the first two or all three may
  // be the same folder.
  for (const fs::path& folder : {skinFormFolder, user, shipped})
    if (IsFile(folder / leaf)) return folder / leaf;
  return {};
}

}  // namespace zova
