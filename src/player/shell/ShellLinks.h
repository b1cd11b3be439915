#pragma once

#include <filesystem>
#include <string>

namespace zova::links {

// The player's web site (ZOVA_WEB_SITE at configure time; empty: none, and
// the menu's web items are disabled). Pages under it: the user manual and
// the pages that publish a playlist or a skin.
std::string WebSite();
std::string PublishPlaylistPage();
std::string PublishSkinPage();
// The user manual: its page on the web site, else the manual shipped with
// the player (README), else empty.
std::string ManualAddress();

}  // namespace zova::links
