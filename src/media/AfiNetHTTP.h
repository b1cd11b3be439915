#pragma once

#include "media/AudioFileNet.h"

namespace zova {

// An HTTP stream ("http:" address). Always valid; loading reads nothing.
class TAfiNetHTTP : public TAudioFileNet {
 public:
  TAfiNetHTTP() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kHttp; }
  bool IsValid() const override { return true; }
  bool LoadFromFile(const std::string&) override { return true; }
  bool LoadFromSource(TByteSource&) override { return true; }
};

}  // namespace zova
