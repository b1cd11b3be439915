#include "media/ASLocalFile.h"

namespace zova {

int TASLocalFile::OpenUrl() {
  if (url_.Path.empty()) return 1;
  // The record holds the decoded address: open a local file by its path, so
  // that nothing is decoded twice.
  std::string local = UrlToLocalPath(url_);
  return Open(local.empty() ? url_.Url : local) ? 0 : 1;
}

}  // namespace zova
