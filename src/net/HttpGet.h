#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "net/HttpOptions.h"

namespace zova {

// Request flags of HttpGetToFile, kept from the original interface; with
// libcurl there is no local cache, so only kHttpFlagReload changes the request
// (it asks caches and proxies for a fresh answer).
constexpr std::int64_t kHttpFlagReload = 0x80000000;
constexpr std::int64_t kHttpFlagNoCacheWrite = 0x04000000;

// Downloads `url` into `file`: an existing file of that name is deleted, then
// created anew (mode 0600) and filled with the body. True when the whole body
// arrived with a status below 400. On any failure (no answer, an HTTP error
// status, a time-out, a cut or too large answer) the file is left behind
// empty, so an error page is never read as content. `flags` −1 means
// kHttpFlagNoCacheWrite. The agent name is the running program's file name.
// Blocks until the transfer ends; safe to call from several threads at once.
bool HttpGetToFile(const std::string& url, const std::filesystem::path& file,
                   std::int64_t flags = -1, const THttpOptions& options = {},
                   THttpResult* result = nullptr);

// Downloads `url` into `body` (at most options.maxBytes, 1 MiB by default).
// True when the whole body arrived with a status below 400; otherwise `body`
// is empty and `result` says why.
bool HttpGetToMemory(const std::string& url, std::string& body, const THttpOptions& options = {},
                     THttpResult* result = nullptr);

}  // namespace zova
