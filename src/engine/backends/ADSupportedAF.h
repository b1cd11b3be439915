#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace zova {

class TAfiClass;
class TAudioSource;
struct TReaderClass;

// A driver family's table of (information class, reader class) pairs: which
// audio file kinds the family plays, and with which reader. One per family,
// filled once at start-up.
class TADSupportedAF {
 public:
  // Adds the pair when both are given.
  void Add(const TReaderClass* reader, const TAfiClass* info);
  // The reader class of the last registered pair whose information class is
  // exactly the class of the source's information object; none otherwise.
  const TReaderClass* FindReaderClass(const TAudioSource& source) const;
  // Appends the information classes, last registered first; returns the
  // list's count.
  int ListFormats(std::vector<const TAfiClass*>& classes) const;
  int Count() const { return static_cast<int>(pairs_.size()); }

  // The process-wide table of a driver family ("bass", "fmod"); none before
  // the family's first registration.
  static TADSupportedAF* Family(std::string_view family);
  // Adds a pair to the family's table, creating the table on first use.
  static void Register(std::string_view family, const TReaderClass* reader, const TAfiClass* info);
  // Frees every family's table (program end).
  static void FreeFamilies();

 private:
  std::vector<std::pair<const TAfiClass*, const TReaderClass*>> pairs_;
};

}  // namespace zova
