#include "net/TempDownload.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "common/AppPaths.h"
#include "net/CurlTransfer.h"
#include "net/HttpGet.h"

namespace zova {

TTempDownload::~TTempDownload() {
  Remove();
}

void TTempDownload::Remove() {
  if (!file_.empty()) ::unlink(file_.c_str());
  if (!folder_.empty()) ::rmdir(folder_.c_str());
  file_.clear();
  folder_.clear();
}

bool TTempDownload::Fetch(const std::string& url, const std::string& suffix,
                          const THttpOptions& options, THttpResult* result) {
  Remove();
  THttpResult local;
  THttpResult& outcome = result ? *result : local;
  outcome = THttpResult{};

  std::string folder = (AppPaths::TempDir() / "zova-download-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    outcome.error = THttpError::File;
    outcome.message = "Impossible de créer un dossier temporaire";
    return false;
  }
  folder_ = folder;
  // The suffix becomes part of a file name: keep it to one plain name.
  std::string safeSuffix;
  for (char c : suffix)
    if (c != '/' && c != '\0') safeSuffix += c;
  std::string name = (folder_ / ("download-XXXXXX" + safeSuffix)).string();
  int fd = ::mkostemps(name.data(), static_cast<int>(safeSuffix.size()), O_CLOEXEC);
  if (fd < 0) {
    outcome.error = THttpError::File;
    outcome.message = "Impossible de créer un fichier temporaire";
    Remove();
    return false;
  }
  ::close(fd);
  file_ = name;
  // HttpGetToFile replaces the file; inside the private folder nobody else
  // can slip another one in between.
  if (!HttpGetToFile(url, file_, -1, options, &outcome)) {
    Remove();
    return false;
  }
  return true;
}

}  // namespace zova
