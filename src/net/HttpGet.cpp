/*
 * Runs one blocking download per call through a fresh TCurlTransfer, with error statuses rejected
 * before any of their body is kept. HttpGetToFile recreates the target file and streams the body
 * into it with write(). HttpGetToMemory appends the body to a string and always asks for a fresh
 * answer.
 */
#include "net/HttpGet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "net/CurlTransfer.h"

namespace zova {

bool HttpGetToFile(const std::string& url, const std::filesystem::path& file, std::int64_t flags,
                   const THttpOptions& options, THttpResult* result) {
  if (flags == -1) flags = kHttpFlagNoCacheWrite;
  THttpResult local;
  THttpResult& outcome = result ? *result : local;
  outcome = THttpResult{};

  // The old file is removed first so that the exclusive, no-follow creation below can succeed. A
  // missing file is fine. A file or symlink that reappears in between makes open fail rather than
  // be written through.
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    outcome.error = THttpError::File;
    outcome.message = "Impossible de remplacer le fichier " + file.string();
    return false;
  }
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    outcome.error = THttpError::File;
    outcome.message = "Impossible de créer le fichier " + file.string();
    return false;
  }
  TCurlTransfer transfer;
  outcome = transfer.Perform(url, options, ProgramAgentName(), (flags & kHttpFlagReload) != 0, true,
                             [fd](const char* data, size_t size) {
                               // Loops over partial writes and retries after EINTR; a write of 0
                               // bytes counts as a failure and abandons the transfer.
                               while (size > 0) {
                                 ssize_t n = ::write(fd, data, size);
                                 if (n < 0 && errno == EINTR) continue;
                                 if (n <= 0) return false;
                                 data += n;
                                 size -= static_cast<size_t>(n);
                               }
                               return true;
                             });
  if (!outcome.Ok()) {
    if (::ftruncate(fd, 0) != 0) {
      // The file keeps part of a body; the result says the download failed.
    }
  }
  // close can report an earlier write error, so its failure turns a success into a file error.
  if (::close(fd) != 0 && outcome.Ok()) {
    outcome.error = THttpError::File;
    outcome.message = "Erreur d'écriture du fichier téléchargé";
  }
  return outcome.Ok();
}

bool HttpGetToMemory(const std::string& url, std::string& body, const THttpOptions& options,
                     THttpResult* result) {
  body.clear();
  THttpResult local;
  THttpResult& outcome = result ? *result : local;
  TCurlTransfer transfer;
  outcome = transfer.Perform(url, options, ProgramAgentName(), true, true,
                             [&body](const char* data, size_t size) {
                               body.append(data, size);
                               return true;
                             });
  // Perform returns a fresh result, so outcome needs no reset here. Any failure also empties the
  // partial body.
  if (!outcome.Ok()) body.clear();
  return outcome.Ok();
}

}  // namespace zova
