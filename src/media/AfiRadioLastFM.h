#pragma once

#include "media/AudioNetRadio.h"

namespace zova {

// A Last.fm station ("lastfm:" address). Always valid; loading reads nothing.
class TAfiRadioLastFM : public TAudioNetRadio {
 public:
  TAfiRadioLastFM() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kLastFm; }
  bool IsValid() const override { return true; }
  bool LoadFromFile(const std::string&) override { return true; }
  bool LoadFromSource(TByteSource&) override { return true; }
};

}  // namespace zova
