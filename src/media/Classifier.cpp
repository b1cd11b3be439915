/*
 * Turns a user-given name into the information class that will describe it, plus what to load it
 * from. The name is sorted first by exact scheme: "lastfm:", then "http:" or "https:", then
 * everything else as a local path or "file:" address. Remote M3U and PLS playlists are downloaded
 * and read here. The TClassifyContext passed in caps how many such downloads one larger operation
 * may make. For local files, the extension chooses the class, and Ogg files are then checked by
 * content so the codec inside decides.
 */
#include "media/Classifier.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/FunLib.h"
#include "common/RegularFile.h"
#include "media/AfiDirFile.h"
#include "media/AfiM3U.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiOGG.h"
#include "media/AfiOggFLAC.h"
#include "media/AfiOpus.h"
#include "media/AfiPLS.h"
#include "media/AfiRadioLastFM.h"
#include "media/FileByteSource.h"
#include "media/FormatRegistry.h"
#include "media/MemoryByteSource.h"
#include "media/OggHeaders.h"
#include "net/HttpGet.h"

namespace zova {

namespace {

// Class() returns one static record per class, so comparing addresses identifies the class.
bool IsOggClass(const TAfiClass& cls) {
  return &cls == &TAfiOGG::Class() || &cls == &TAfiOpus::Class() || &cls == &TAfiOggFLAC::Class();
}

}  // namespace

// Only Ogg classes are re-examined. An unknown or unreadable first codec keeps the class the name
// gave.
const TAfiClass& InfoClassByContent(const TAfiClass& byName, TByteSource& source) {
  if (!IsOggClass(byName)) return byName;
  switch (OggFirstCodec(source)) {
    case TOggCodec::Vorbis:
      return TAfiOGG::Class();
    case TOggCodec::Opus:
      return TAfiOpus::Class();
    case TOggCodec::Flac:
      return TAfiOggFLAC::Class();
    default:
      return byName;
  }
}

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

void ClassifyAddress(const std::string& name, TClassifyContext* context, TClassification& out) {
  const std::string& address = out.url.Url;
  bool m3u = EndsWithNoCase(address, "m3u");
  if (!m3u && !EndsWithNoCase(address, "pls")) {
    out.infoClass = &TAfiNetHTTP::Class();
    out.mustLoad = true;
    out.nameToLoad = address;
    out.success = true;
    return;
  }
  // Without a caller's context, a local one gives this single call the default budget.
  TClassifyContext single;
  if (context == nullptr) context = &single;
  if (context->downloadsLeft <= 0) {
    out.reason = "too many playlists to download";
    return;
  }
  // The budget is spent before downloading, so failed downloads also count against the limit.
  --context->downloadsLeft;
  std::string body;
  THttpResult result;
  if (!HttpGetToMemory(name, body, THttpOptions(), &result)) {
    out.reason = "the playlist could not be downloaded: " + result.message;
    return;
  }
  std::unique_ptr<TAudioFileInfo> info;
  if (m3u)
    info = std::make_unique<TAfiM3U>();
  else
    info = std::make_unique<TAfiPLS>();
  // The source is named by the address so the playlist reader resolves relative entries next to
  // it.
  TMemoryByteSource source(name, std::move(body));
  if (!info->LoadFromSource(source) || !info->IsValid()) {
    out.reason = "the downloaded playlist could not be read";
    return;
  }
  // mustLoad stays false because the playlist is already read and handed over in loaded.
  out.infoClass = &info->GetClass();
  out.loaded = std::move(info);
  out.nameToLoad = name;
  out.success = true;
}

}  // namespace

TClassification ClassifyName(const std::string& name, TClassifyContext* context) {
  TClassification out;
  // An embedded NUL would cut the path given to stat short, so such names are refused here.
  if (name.empty() || name.find('\0') != std::string::npos) {
    out.reason = "not a valid name";
    return out;
  }
  ParseUrl(name, out.url);
  const std::string scheme = out.url.Scheme;
  if (scheme == "lastfm:") {
    out.infoClass = &TAfiRadioLastFM::Class();
    out.mustLoad = true;
    out.nameToLoad = out.url.Url;
    out.success = true;
    return out;
  }
  if (scheme == "http:" || scheme == "https:") {
    ClassifyAddress(name, context, out);
    return out;
  }
  // Any name without a "file:" scheme is taken whole as a local path, which replaces the parsed
  // record. localPath is set only in that case.
  if (scheme != "file:") LocalPathToUrl(name, out.url);
  std::string path = UrlToLocalPath(out.url);
  if (scheme != "file:") out.localPath = path;
  if (path.empty()) {
    out.reason = scheme == "file:" ? "not a file of this computer" : "not a valid name";
    return out;
  }
  struct stat st {};
  // A missing name gets its own wording; any other stat error is described from errno.
  if (::stat(path.c_str(), &st) != 0) {
    out.reason = errno == ENOENT ? std::string("no such file or folder") : SystemErrorText(errno);
    return out;
  }
  out.nameToLoad = path;
  out.mustLoad = true;
  if (S_ISDIR(st.st_mode)) {
    out.infoClass = &TAfiDirFile::Class();
    out.success = true;
    return out;
  }
  // The extension comes from the parsed record, so a "file:" address and a plain path look up the
  // same way.
  out.infoClass = TFormatRegistry::Instance().FindInfoClass(out.url.Extension);
  // ".m3u8" is an M3U file in UTF-8 (what the playlist tools save): read as
  // ".m3u", without a registry entry of its own (the open dialogs keep
  // their filters).
  if (out.infoClass == nullptr && EqualsNoCase(out.url.Extension, "m3u8"))
    out.infoClass = TFormatRegistry::Instance().FindInfoClass("m3u");
  // The user-facing message doubles as the reason.
  if (out.infoClass == nullptr) {
    out.message =
        "Extention inconnue [" + AsciiUpper(out.url.Extension) + "] pour \"" + path + "\"";
    out.reason = out.message;
    return out;
  }
  // If the file cannot be opened, the class chosen by the extension is kept.
  if (IsOggClass(*out.infoClass)) {
    TFileByteSource file;
    if (file.Open(path)) out.infoClass = &InfoClassByContent(*out.infoClass, file);
  }
  out.success = true;
  return out;
}

}  // namespace zova
