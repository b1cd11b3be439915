#include "media/ASLocalFile.h"

namespace zova {

int TASLocalFile::OpenUrl() {
  const TRUrl& url = Url();
  if (url.Path.empty()) return 1;
  // The record holds the decoded address: open a local file by its path, so
  // that nothing is decoded twice.
  std::string local = UrlToLocalPath(url);
  std::string name = local.empty() ? url.Url : local;
  return Open(name) ? 0 : 1;
}

}  // namespace zova
