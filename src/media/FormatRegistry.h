#pragma once

#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "media/AfiClass.h"

namespace zova {

// Maps file extensions to information classes and builds the file-open
// dialog filters. One process-wide instance (`Instance()`), created on first
// use with the standard formats of RegisterStandardFormats; separate
// instances serve tests. Later registrations win: lookups go from the last
// registered entry to the first. Safe to use from several threads.
class TFormatRegistry {
 public:
  struct TEntry {
    std::string extension;  // lower-case, without the dot
    std::string description;
    const TAfiClass* infoClass;
  };

  explicit TFormatRegistry(bool withStandardFormats = false);
  TFormatRegistry(const TFormatRegistry&) = delete;
  TFormatRegistry& operator=(const TFormatRegistry&) = delete;

  static TFormatRegistry& Instance();

  // Appends an entry (no duplicate check); the extension is lower-cased.
  void RegisterFormat(std::string_view extension, std::string_view description,
                      const TAfiClass& infoClass);
  // The class of the last entry registered for `extension` (any case).
  const TAfiClass* FindInfoClass(std::string_view extension) const;
  bool IsKnownExtension(std::string_view extension) const;
  // Filters for an open dialog over the entries whose class descends from
  // `baseClass`, last registered first: "Desc (*.ext)|*.ext|..." in
  // `filter`, "*.ext;*.ext..." in `patterns`; with more than one entry the
  // filter starts with "All (patterns)|patterns|".
  void BuildFilter(const TAfiClass& baseClass, std::string& filter, std::string& patterns) const;
  // The description of the last entry whose class has the name of `infoClass`.
  std::string DescribeInfoClass(const TAfiClass& infoClass) const;
  // Clears `list`, then one "extension=description" line per entry, last
  // registered first.
  void ListFormats(std::vector<std::string>& list) const;

  std::vector<TEntry> Entries() const;

 private:
  mutable std::shared_mutex mutex_;
  std::vector<TEntry> entries_;
};

// Registers the formats the system reads, in their fixed order (the order
// decides lookups and the filters). Called once by TFormatRegistry::Instance().
void RegisterStandardFormats(TFormatRegistry& registry);

}  // namespace zova
