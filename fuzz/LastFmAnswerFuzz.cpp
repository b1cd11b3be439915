// Fuzz target: the Last.fm radio service's answers (handshake, adjust and
// control), split into items and searched by name.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/NameValueList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zova::TNameValueList list;
  list.SetDelimitedText(text);
  std::string value;
  for (const char* name : {"session", "stream_url", "response", "SESSION", ""})
    if (list.Find(name, value) && value.size() >= size) std::abort();
  // Without quotes, items never hold separators or the text's end.
  if (text.find('"') == std::string_view::npos) {
    size_t total = 0;
    for (const auto& item : list.Items()) {
      for (char c : item)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',') std::abort();
      total += item.size();
    }
    if (total > size) std::abort();
  }
  if (list.Count() > size + 1) std::abort();
  return 0;
}
