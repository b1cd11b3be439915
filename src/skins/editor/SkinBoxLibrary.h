#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zova {

class TSkinBox;

// The library of the skin box editor: single boxes kept as ".skb" files in
// the folder "DirSkinBox".
class TSkinBoxLibrary {
 public:
  // The ".skb" files of the folder, by name (none when it does not exist).
  static std::vector<std::string> List(const std::filesystem::path& folder);
  // Loads the file's box into `box`: the fields the two classes share (all
  // of them for the same class), the name kept; the box keeps its left,
  // top, width and height unless `withPlace` ("Charger taille et
  // position"). False with `error` when the file cannot be read, holds no
  // box or a box of a kind this program does not know; `box` then stays.
  static bool Load(const std::filesystem::path& file, TSkinBox& box, bool withPlace,
                   std::string* error = nullptr);
  // Writes the box as a ".skb" file (replaced atomically).
  static bool Save(TSkinBox& box, const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace zova
