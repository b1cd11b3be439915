/*
 * Keeps a source's address as one text and derives its parsed record only when Url is first
 * called. SetUrl and SetAddress are the two ways to name a source, and each leaves the text and
 * the cached record in agreement. CreateFromURL joins the scheme registry to this: it picks the
 * kind of source by scheme, names it, then opens it.
 */
#include "media/AudioSource.h"

#include "media/SchemeRegistry.h"

namespace zova {

// Storing the given record means Url never has to parse the text again for this source.
void TAudioSource::SetUrl(const TRUrl& url) {
  url_ = std::make_unique<TRUrl>(url);
  address_ = url.Url;
  local_ = false;
}

void TAudioSource::SetAddress(std::string address, bool local) {
  address_ = std::move(address);
  local_ = local;
  // Dropping the cached record makes the next Url call derive it from the new address.
  url_.reset();
}

// Although const, this fills the mutable cache: a local path becomes a "file:" record, and any
// other text is parsed as an address.
const TRUrl& TAudioSource::Url() const {
  if (!url_) {
    url_ = std::make_unique<TRUrl>();
    if (local_)
      LocalPathToUrl(address_, *url_);
    else
      ParseUrl(address_, *url_);
  }
  return *url_;
}

// A local source answers its stored absolute path unchanged; otherwise the path comes from the
// parsed record.
std::string TAudioSource::LocalPath() const {
  if (local_) return address_;
  return UrlToLocalPath(Url());
}

std::unique_ptr<TAudioSource> TAudioSource::CreateFromURL(std::string_view text) {
  TRUrl url;
  if (!ParseUrl(text, url)) return nullptr;
  std::unique_ptr<TAudioSource> source = TSchemeRegistry::Instance().Create(url.Scheme);
  if (!source) return nullptr;
  // The address must be stored before OpenUrl, which opens the source's own address. OpenUrl's
  // result is not checked here.
  source->SetUrl(url);
  source->OpenUrl();
  return source;
}

}  // namespace zova
