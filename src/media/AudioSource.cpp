#include "media/AudioSource.h"

#include "media/SchemeRegistry.h"

namespace zova {

std::unique_ptr<TAudioSource> TAudioSource::CreateFromURL(std::string_view text) {
  TRUrl url;
  if (!ParseUrl(text, url)) return nullptr;
  std::unique_ptr<TAudioSource> source = TSchemeRegistry::Instance().Create(url.Scheme);
  if (!source) return nullptr;
  source->SetUrl(url);
  source->OpenUrl();
  return source;
}

}  // namespace zova
