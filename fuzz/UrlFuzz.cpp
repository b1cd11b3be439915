// Addresses: parsing, encoding and decoding, local paths, playlist entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/PlaylistBase.h"
#include "media/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zova::TRUrl url;
  bool valid = zova::ParseUrl(text, url);
  if (valid != url.Valid) __builtin_trap();
  if (url.Port < -1 || url.Port > 65535) __builtin_trap();
  if (url.Extension.size() > 20) __builtin_trap();
  zova::UrlToLocalPath(url);
  zova::MaskCredentials(text);

  // Encoding then decoding gives the text back.
  if (zova::UrlDecode(zova::UrlEncode(text, false)) != text) __builtin_trap();
  if (zova::UrlDecode(zova::UrlEncode(text, true)) != text) __builtin_trap();

  // An absolute path survives the trip through a "file:" address.
  if (!text.empty() && text[0] == '/' && (text.size() < 2 || text[1] != '/') &&
      text.find('\0') == std::string_view::npos) {
    zova::TRUrl local;
    if (zova::LocalPathToUrl(text, local) && zova::UrlToLocalPath(local) != text) __builtin_trap();
  }

  static const zova::TPlaylistBase localBase("/music/list.m3u");
  static const zova::TPlaylistBase remoteBase("http://h:8000/d/list.m3u");
  localBase.Resolve(text);
  std::string remote = remoteBase.Resolve(text);
  if (!remote.empty() && remote.rfind("file:", 0) == 0) __builtin_trap();
  return 0;
}
