#include "player/shell/ShellLinks.h"

#include <system_error>

#include "common/AppPaths.h"

namespace zova::links {

std::string WebSite() {
#ifdef ZOVA_WEB_SITE
  return ZOVA_WEB_SITE;
#else
  return {};
#endif
}

std::string PublishPlaylistPage() {
  const std::string site = WebSite();
  return site.empty() ? site : site + "/publish/playlist";
}

std::string PublishSkinPage() {
  const std::string site = WebSite();
  return site.empty() ? site : site + "/publish/skin";
}

std::string ManualAddress() {
  const std::string site = WebSite();
  if (!site.empty()) return site + "/manual";
  // Passing ec keeps is_regular_file from throwing; an error counts as "not there".
  std::error_code ec;
  // Installed: <prefix>/share/doc/zova/README.md; in the build: the sources'.
  for (const auto& file : {AppPaths::ShippedDataDir().parent_path() / "doc" / "zova" / "README.md",
                           AppPaths::ShippedDataDir().parent_path() / "README.md"})
    if (std::filesystem::is_regular_file(file, ec)) return "file://" + file.string();
  return {};
}

}  // namespace zova::links
