#pragma once

#include <filesystem>
#include <string>

namespace zova {

// The per-process folder that holds the private copies of the output
// libraries ("zova-libs-<pid>-XXXXXX" in the temporary folder, mode 0700).
// Created on first use, after sweeping the folders of processes that are no
// longer alive; removed with everything in it by Remove at program end.
class TPrivateCopyFolder {
 public:
  // The folder, created when needed; empty when it cannot be created.
  static std::filesystem::path Path();
  static void Remove();
  // Removes the folders of dead processes from `temp` (the temporary folder
  // when empty); returns how many were removed.
  static int SweepStale(const std::filesystem::path& temp = {});
};

}  // namespace zova
