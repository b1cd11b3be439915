#pragma once

#include "media/AudioFileTrackerSong.h"
#include "media/Mod_XM.h"

namespace zova {

// A FastTracker 2 module (".xm"): the module name as title.
class TAfiXM : public TAudioFileTrackerSong {
 public:
  TAfiXM() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kFastTracker2; }
  bool IsValid() const override { return xm_.valid; }
  std::string GetChannelMode() const override;
  std::string GetTitle() const override { return xm_.moduleName; }

  bool LoadFromSource(TByteSource& source) override;
  // Through the reader, which does not read the same file name twice.
  bool LoadFromFile(const std::string& fileName) override {
    xm_.ReadFromFile(fileName);
    return xm_.valid;
  }
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  const TMod_XM& Reader() const { return xm_; }

 private:
  TMod_XM xm_;
};

}  // namespace zova
