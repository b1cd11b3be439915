#pragma once

#include "media/AudioFileTrackerSong.h"
#include "media/Mod_IT.h"

namespace zova {

// An Impulse Tracker module (".it"): the song name as title, the song
// message as comment.
class TAfiIT : public TAudioFileTrackerSong {
 public:
  TAfiIT() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kImpulseTracker; }
  bool IsValid() const override { return it_.valid; }
  std::string GetChannelMode() const override { return "? channels"; }
  std::string GetTitle() const override { return it_.SongName(); }
  std::string GetComment() const override { return it_.message; }

  bool LoadFromSource(TByteSource& source) override;
  // Through the reader, which does not read the same file name twice.
  bool LoadFromFile(const std::string& fileName) override {
    it_.ReadFromFile(fileName);
    return it_.valid;
  }
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  const TMod_IT& Reader() const { return it_; }

 private:
  TMod_IT it_;
};

}  // namespace zova
