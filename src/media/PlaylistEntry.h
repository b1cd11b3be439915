#pragma once

#include <string>

namespace zova {

// One entry of a playlist: a file name or address, and its title (empty when
// the playlist gives none). Kept as a pair, so names holding "=" survive.
struct TPlaylistEntry {
  std::string file;
  std::string title;

  bool operator==(const TPlaylistEntry&) const = default;
};

}  // namespace zova
