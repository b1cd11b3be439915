/*
 * Wraps a TMP4file reader behind the TAudioFileSample getters. LoadFromSource fills mp4_, and each
 * getter then reads a reader field or method directly, so the values only mean something after a
 * load. The tags and track come from flat reader fields. HasTags mirrors the reader's hasTags flag
 * instead of returning a fixed answer.
 */
#pragma once

#include "media/AudioFileSample.h"
#include "media/MP4file.h"

namespace zova {

// MP4 audio (".m4a": AAC or ALAC); tags from its iTunes-style items.
class TAfiM4A : public TAudioFileSample {
 public:
  TAfiM4A() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kMp4; }
  bool IsValid() const override { return mp4_.IsValid(); }
  std::string GetChannelMode() const override { return mp4_.ChannelModeName(); }
  double GetDuration() const override { return mp4_.Duration(); }
  uint32_t GetSampleRate() const override { return mp4_.sampleRate; }
  uint32_t GetBitRate() const override { return mp4_.BitRate(); }
  bool HasTags() const override { return mp4_.hasTags; }
  int GetTrack() const override { return mp4_.track; }
  std::string GetTitle() const override { return mp4_.title; }
  std::string GetArtist() const override { return mp4_.artist; }
  std::string GetAlbum() const override { return mp4_.album; }
  std::string GetYear() const override { return mp4_.year; }
  std::string GetGenre() const override { return mp4_.genre; }
  std::string GetComment() const override { return mp4_.comment; }

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  // Gives access to reader fields the getters leave out, such as the codec and sample depth shown
  // in the technical lines.
  const TMP4file& Reader() const { return mp4_; }

 private:
  TMP4file mp4_;
};

}  // namespace zova
