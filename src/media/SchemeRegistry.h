#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zova {

class TAudioSource;

// Which kind of source opens the addresses of a scheme ("file:", "http:").
// One process-wide instance, created on first use with the schemes the
// system opens: "file:", "http:", "https:" and "lastfm:", all for
// TAudioFile. Schemes compare without regard to case; registering a scheme
// already present changes nothing.
class TSchemeRegistry {
 public:
  using Factory = std::unique_ptr<TAudioSource> (*)();

  static TSchemeRegistry& Instance();

  void Register(std::string_view scheme, Factory create);
  bool IsRegistered(std::string_view scheme) const;
  // A new source for `scheme`; none when the scheme is not registered.
  std::unique_ptr<TAudioSource> Create(std::string_view scheme) const;

 private:
  TSchemeRegistry();

  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Factory>> schemes_;
};

}  // namespace zova
