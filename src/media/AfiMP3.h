#pragma once

#include "media/AudioFileSample.h"
#include "media/MPEGaudio.h"

namespace zova {

// An MPEG audio file (".mp3"). Each tag field is the first non-empty value
// among the APE tag, the ID3v2 tag and the ID3v1 tag (TagKind 0); the kinds
// 2, 3 and 4 take one tag alone.
class TAfiMP3 : public TAudioFileSample {
 public:
  TAfiMP3() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kMpegAuto; }
  bool IsValid() const override { return mpeg_.IsValid(); }
  std::string GetChannelMode() const override;
  double GetDuration() const override { return mpeg_.Duration(); }
  uint32_t GetSampleRate() const override { return mpeg_.SampleRate(); }
  uint32_t GetBitRate() const override { return mpeg_.BitRate(); }
  bool HasTags() const override { return mpeg_.id3v1.exists || mpeg_.id3v2.exists; }
  int GetTrack() const override;
  std::string GetTitle() const override;
  std::string GetArtist() const override;
  std::string GetAlbum() const override;
  std::string GetYear() const override;
  std::string GetGenre() const override;
  std::string GetComment() const override;

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

  const TMPEGaudio& Reader() const { return mpeg_; }

 private:
  enum class TField { Title, Artist, Album, Year, Genre, Comment };
  std::string Choose(TField field) const;

  TMPEGaudio mpeg_;
};

}  // namespace zova
