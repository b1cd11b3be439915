#pragma once

#include <memory>
#include <string>

#include "media/AfiClass.h"
#include "media/AudioFileInfo.h"
#include "media/Url.h"

namespace zova {

// Limits shared by the classifications of one larger operation (adding a
// playlist and everything it names).
struct TClassifyContext {
  // Playlists that may still be downloaded.
  int downloadsLeft = 32;
};

// What the classifier decided for a name.
struct TClassification {
  bool success = false;
  const TAfiClass* infoClass = nullptr;
  // An information object of `infoClass` must be created and loaded from
  // `nameToLoad`; false when `loaded` already holds it (a playlist read from
  // its address).
  bool mustLoad = false;
  std::string nameToLoad;
  TRUrl url;  // the parsed address (a "file:" address for local paths)
  // The absolute path when the name was a local path, not an address.
  std::string localPath;
  std::unique_ptr<TAudioFileInfo> loaded;
  // Why the classification failed (empty on success).
  std::string reason;
  // The text to show the user, when the failure has one (an unknown
  // extension: 'Extention inconnue [WMA] pour "/music/a.wma"').
  std::string message;
};

// Decides which information class describes `name`:
//  - "lastfm:" addresses: TAfiRadioLastFM, loaded from the decoded address;
//  - "http:" and "https:" addresses: TAfiNetHTTP, unless the address ends in
//    "m3u" or "pls" (any case): that playlist is downloaded into memory
//    (bounded in time and to 1 MiB) and read at once, its relative entries
//    pointing next to its address; a failed download fails the
//    classification;
//  - anything else is a local path (or a "file:" address): a folder gives
//    TAfiDirFile; an existing file the class registered for its extension
//    (".m3u8" reads as ".m3u"; an unknown extension fails with a message),
//    for an Ogg file the class of its codec (InfoClassByContent); a missing
//    name fails.
// Schemes compare exactly ("HTTP:" is a local path).
TClassification ClassifyName(const std::string& name, TClassifyContext* context = nullptr);

class TByteSource;
// The class that describes `source`, named as `byName` says: an Ogg name
// (".ogg", ".oga", ".opus") holding Vorbis, Opus or FLAC gives the class of
// that codec, whatever its extension; anything else keeps `byName`.
// ClassifyName does this for local files.
const TAfiClass& InfoClassByContent(const TAfiClass& byName, TByteSource& source);

}  // namespace zova
