#pragma once

#include <string>

#include "engine/backends/AudioReader.h"

namespace zova {

// A reader that is given its file by name. No reader of either family is
// one; a channel hands a file name over only to a reader of this kind.
class TARFile : public TAudioReader {
 public:
  // When the name differs: Close, then store it.
  virtual void SetFileName(const std::string& name);
  virtual std::string GetFileName() const { return fileName_; }

 private:
  std::string fileName_;
};

}  // namespace zova
