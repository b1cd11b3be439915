#pragma once

#include <string>

#include "media/AudioSource.h"

namespace zova {

// A source opened by name (a local path or an address).
class TASLocalFile : public TAudioSource {
 public:
  // 0 when the address has a path and opening it succeeded, else 1. A "file:"
  // address is opened as its local path.
  int OpenUrl() override;
  virtual bool Open(const std::string& name) = 0;

 protected:
  TASLocalFile() = default;
};

}  // namespace zova
