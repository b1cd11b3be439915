/*
 * Adapts a TFLACfile reader to the TAudioFileSample interface. LoadFromSource fills flac_, and
 * every getter then reads one of its fields or methods, so the values only mean something after a
 * load. The tag getters read flac_.tags, and HasTags reports the reader's own hasTags flag.
 * Class() supplies the shared descriptor that GetClass returns for every instance.
 */
#pragma once

#include "media/AudioFileSample.h"
#include "media/FLACfile.h"

namespace zova {

// A FLAC file (".flac"); tags from its Vorbis comment.
class TAfiFLAC : public TAudioFileSample {
 public:
  TAfiFLAC() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kVorbisComment; }
  bool IsValid() const override { return flac_.IsValid(); }
  std::string GetChannelMode() const override { return flac_.ChannelModeName(); }
  double GetDuration() const override { return flac_.Duration(); }
  uint32_t GetSampleRate() const override { return flac_.sampleRate; }
  uint32_t GetBitRate() const override { return flac_.BitRate(); }
  bool HasTags() const override { return flac_.hasTags; }
  int GetTrack() const override { return flac_.tags.track; }
  std::string GetTitle() const override { return flac_.tags.title; }
  std::string GetArtist() const override { return flac_.tags.artist; }
  std::string GetAlbum() const override { return flac_.tags.album; }
  std::string GetYear() const override { return flac_.tags.date; }
  std::string GetGenre() const override { return flac_.tags.genre; }
  std::string GetComment() const override { return flac_.tags.comment; }

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  // Exposes the reader for callers that need fields the getters don't pass through; the reference
  // is valid only while this object lives.
  const TFLACfile& Reader() const { return flac_; }

 private:
  TFLACfile flac_;
};

}  // namespace zova
