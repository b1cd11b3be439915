/*
 * Adapts a TOggVorbis reader to the sample-file interface. LoadFromSource fills ogg_, and the
 * getters then read its flat fields, with the Vorbis date serving as the year.
 */
#pragma once

#include "media/AudioFileSample.h"
#include "media/OggVorbis.h"

namespace zova {

// An Ogg Vorbis file (".ogg"); tags from its Vorbis comment.
class TAfiOGG : public TAudioFileSample {
 public:
  TAfiOGG() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kVorbisComment; }
  bool IsValid() const override { return ogg_.IsValid(); }
  std::string GetChannelMode() const override { return ogg_.ChannelModeName(); }
  double GetDuration() const override { return ogg_.Duration(); }
  uint32_t GetSampleRate() const override { return ogg_.sampleRate; }
  uint32_t GetBitRate() const override { return ogg_.BitRate(); }
  // Reports tags without consulting the reader, unlike the FLAC wrapper.
  bool HasTags() const override { return true; }
  int GetTrack() const override { return ogg_.track; }
  std::string GetTitle() const override { return ogg_.title; }
  std::string GetArtist() const override { return ogg_.artist; }
  std::string GetAlbum() const override { return ogg_.album; }
  std::string GetYear() const override { return ogg_.date; }
  std::string GetGenre() const override { return ogg_.genre; }
  std::string GetComment() const override { return ogg_.comment; }

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  // Exposes reader fields the getters don't cover.
  const TOggVorbis& Reader() const { return ogg_; }

 private:
  TOggVorbis ogg_;
};

}  // namespace zova
