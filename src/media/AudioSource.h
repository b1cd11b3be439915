#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/AudioFileInfo.h"
#include "media/Url.h"

namespace zova {

// Something that can be played, named by an address or a local path: its
// address and the information object that describes it (owned; none until a
// name was opened).
//
// A playlist may hold hundreds of thousands of sources, so the address is
// kept as one text (the absolute local path, or the address as given) and
// its parsed record (TRUrl) is made when first asked for. Like the list that
// holds it, a source is used by one thread at a time.
class TAudioSource {
 public:
  virtual ~TAudioSource() = default;
  TAudioSource(const TAudioSource&) = delete;
  TAudioSource& operator=(const TAudioSource&) = delete;

  // Copies the address record.
  virtual void SetUrl(const TRUrl& url);
  // The parsed address: a "file:" record for local paths.
  const TRUrl& Url() const;
  // The absolute local path of a local file or folder ("" for addresses that
  // do not name one).
  std::string LocalPath() const;
  // True when the source was named by a local path (not by an address).
  bool IsLocalPath() const { return local_; }

  // Creates the source registered for the scheme of `text` (see
  // TSchemeRegistry) and opens it; none when `text` is not a valid address
  // or its scheme is not registered. The source is returned whether it
  // opened or not: callers test IsValid.
  static std::unique_ptr<TAudioSource> CreateFromURL(std::string_view text);

  virtual bool IsValid() const = 0;
  // Opens the source's address: 0 on success, 31 when the kind of source
  // cannot open addresses.
  virtual int OpenUrl() { return 31; }

  TAudioFileInfo* Info() const { return info_.get(); }

 protected:
  TAudioSource() = default;

  // The source's address: an absolute local path (`local`) or an address text.
  void SetAddress(std::string address, bool local);
  const std::string& Address() const { return address_; }

  std::unique_ptr<TAudioFileInfo> info_;

 private:
  std::string address_;
  bool local_ = false;
  mutable std::unique_ptr<TRUrl> url_;  // made on first use
};

}  // namespace zova
