/*
 * Adapts a TOggOpus reader to the sample-file interface. LoadFromSource fills opus_, and the
 * getters read its fields and nested tags, with the Vorbis date serving as the year. The sample
 * rate is always the constant TOggOpus::kRate, never a rate read from the file.
 */
#pragma once

#include "media/AudioFileSample.h"
#include "media/OggOpus.h"

namespace zova {

// An Ogg Opus file (".opus"); tags from its Vorbis comment. Opus plays at 48 kHz
// whatever the rate the encoder was given.
class TAfiOpus : public TAudioFileSample {
 public:
  TAfiOpus() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kVorbisComment; }
  bool IsValid() const override { return opus_.IsValid(); }
  std::string GetChannelMode() const override { return opus_.ChannelModeName(); }
  double GetDuration() const override { return opus_.Duration(); }
  uint32_t GetSampleRate() const override { return TOggOpus::kRate; }
  uint32_t GetBitRate() const override { return opus_.BitRate(); }
  // Tags are reported as present without consulting the reader.
  bool HasTags() const override { return true; }
  int GetTrack() const override { return opus_.tags.track; }
  std::string GetTitle() const override { return opus_.tags.title; }
  std::string GetArtist() const override { return opus_.tags.artist; }
  std::string GetAlbum() const override { return opus_.tags.album; }
  std::string GetYear() const override { return opus_.tags.date; }
  std::string GetGenre() const override { return opus_.tags.genre; }
  std::string GetComment() const override { return opus_.tags.comment; }

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  // Exposes fields such as pre-skip and the input sample rate, which the getters leave out.
  const TOggOpus& Reader() const { return opus_; }

 private:
  TOggOpus opus_;
};

}  // namespace zova
