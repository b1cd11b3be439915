/*
 * Adapts a TMODFile reader to the tracker-song interface. Once LoadFromSource has filled mod_,
 * validity, title and tag kind are read straight from it, and the channel mode is formatted in the
 * .cpp.
 */
#pragma once

#include "media/AudioFileTrackerSong.h"
#include "media/MODFile.h"

namespace zova {

// A ProTracker-style module (".mod"): the module name as title.
class TAfiMOD : public TAudioFileTrackerSong {
 public:
  TAfiMOD() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kMod; }
  bool IsValid() const override { return mod_.valid; }
  std::string GetChannelMode() const override;
  std::string GetTitle() const override { return mod_.moduleName; }

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  const TMODFile& Reader() const { return mod_; }

 private:
  TMODFile mod_;
};

}  // namespace zova
