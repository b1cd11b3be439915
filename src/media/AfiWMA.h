/*
 * Adapts a TWMAfile reader to the sample-file interface. LoadFromSource fills wma_, and the
 * getters read its plain fields, including a duration and bit rate that are stored directly rather
 * than computed. It adds no technical lines of its own.
 */
#pragma once

#include "media/AudioFileSample.h"
#include "media/WMAfile.h"

namespace zova {

// An ASF file (".asf"): Windows Media audio; tags from the content
// descriptions.
class TAfiWMA : public TAudioFileSample {
 public:
  TAfiWMA() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kAsf; }
  bool IsValid() const override { return wma_.valid; }
  std::string GetChannelMode() const override { return wma_.ChannelModeName(); }
  double GetDuration() const override { return wma_.duration; }
  uint32_t GetSampleRate() const override { return wma_.sampleRate; }
  uint32_t GetBitRate() const override { return wma_.bitRate; }
  // Tags are reported as present regardless of what the reader found.
  bool HasTags() const override { return true; }
  // The track is cut to its low byte before widening, so the result lies in 0..255; a wider value
  // such as 258 gives 2.
  int GetTrack() const override { return static_cast<uint8_t>(wma_.track); }
  std::string GetTitle() const override { return wma_.title; }
  std::string GetArtist() const override { return wma_.artist; }
  std::string GetAlbum() const override { return wma_.album; }
  std::string GetYear() const override { return wma_.year; }
  std::string GetGenre() const override { return wma_.genre; }
  std::string GetComment() const override { return wma_.comment; }

  bool LoadFromSource(TByteSource& source) override;

  const TWMAfile& Reader() const { return wma_; }

 private:
  TWMAfile wma_;
};

}  // namespace zova
