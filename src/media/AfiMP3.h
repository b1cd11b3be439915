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
  bool IsValid() const override { return summary_.valid; }
  std::string GetChannelMode() const override;
  double GetDuration() const override { return summary_.duration; }
  uint32_t GetSampleRate() const override { return summary_.sampleRate; }
  uint32_t GetBitRate() const override { return summary_.bitRate; }
  bool HasTags() const override { return hasTags_; }
  int GetTrack() const override { return track_; }
  std::string GetTitle() const override { return Tag(kTitle); }
  std::string GetArtist() const override { return Tag(kArtist); }
  std::string GetAlbum() const override { return Tag(kAlbum); }
  std::string GetYear() const override { return Tag(kYear); }
  std::string GetGenre() const override { return Tag(kGenre); }
  std::string GetComment() const override { return Tag(kComment); }

  bool LoadFromSource(TByteSource& source) override;
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

 private:
  // What TMPEGaudio found, kept as the values shown: a playlist holds many of
  // these objects, so neither the readers nor their tags are kept.
  struct TSummary {
    double duration = 0;
    double compressionRatio = 0;
    uint32_t sampleRate = 0;
    uint32_t frames = 0;
    uint32_t samples = 0;
    uint16_t bitRate = 0;
    uint8_t version = 1, layer = 0, emphasis = 2, channelMode = 4, encoderId = 0;
    bool valid = false;
    std::string encoderName;
  };

  enum TField { kTitle, kArtist, kAlbum, kYear, kGenre, kComment, kFieldCount };
  std::string Choose(const TMPEGaudio& mpeg, TField field) const;
  int ChooseTrack(const TMPEGaudio& mpeg) const;
  std::string Tag(TField field) const;

  TSummary summary_;
  // The chosen values one after the other; tagEnd_[i] is where value i ends.
  std::string tags_;
  uint32_t tagEnd_[kFieldCount] = {};
  int track_ = 0;
  bool hasTags_ = false;
};

}  // namespace zova
