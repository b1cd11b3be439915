#pragma once

#include <filesystem>
#include <string>

#include "net/HttpOptions.h"

namespace zova {

// A download into a private temporary file, for content that is read back as
// a file (a playlist given by address): the file is made with mkstemps in a
// folder of its own (mode 0700, in the temporary folder), so no other user
// can read, replace or plant it, and both are removed with the object.
//
//   TTempDownload download;
//   if (download.Fetch(url, ".pls", options, &result))
//     ReadPlaylist(download.Path());
class TTempDownload {
 public:
  TTempDownload() = default;
  ~TTempDownload();
  TTempDownload(const TTempDownload&) = delete;
  TTempDownload& operator=(const TTempDownload&) = delete;

  // Downloads `url` (as HttpGetToFile: status below 400, whole body, within
  // the limits of `options`) into a new file whose name ends with `suffix`
  // (".m3u"; may be empty). A previous download of this object is removed
  // first. On failure no file is left and Path() is empty.
  bool Fetch(const std::string& url, const std::string& suffix, const THttpOptions& options = {},
             THttpResult* result = nullptr);

  const std::filesystem::path& Path() const { return file_; }

  // Removes the file and its folder now.
  void Remove();

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

}  // namespace zova
