#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/AudioFileInfo.h"
#include "media/Url.h"

namespace zova {

// Something that can be played, named by an address or a local path: its
// parsed address and the information object that describes it (owned; none
// until a name was opened).
class TAudioSource {
 public:
  virtual ~TAudioSource() = default;
  TAudioSource(const TAudioSource&) = delete;
  TAudioSource& operator=(const TAudioSource&) = delete;

  // Copies the address record.
  virtual void SetUrl(const TRUrl& url) { url_ = url; }
  const TRUrl& Url() const { return url_; }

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

  TRUrl url_;
  std::unique_ptr<TAudioFileInfo> info_;
};

}  // namespace zova
