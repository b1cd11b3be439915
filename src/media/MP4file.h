#pragma once

#include <cstdint>
#include <string>

namespace zova {

class TByteSource;

// Describes MP4 audio (".m4a": AAC or ALAC) from its atoms: the movie
// header's and the sound track's media header's time scales and durations
// (an edit list, which hides the encoder's priming samples, gives the length
// heard when there is one), the sample description (codec, channels, rate,
// bits) and the iTunes-style items under moov/udta/meta/ilst. Atom sizes are
// never trusted beyond their parent: an atom that would end past it ends the
// walk of that parent. Reads only; decodes no audio.
class TMP4file {
 public:
  static constexpr size_t kValueBytes = 250;

  uint64_t fileSize = 0;
  bool hasMovie = false;       // a moov atom with a movie header
  bool hasSoundTrack = false;  // a track whose handler is "soun"
  std::string codec;           // "mp4a", "alac"...
  uint8_t channels = 0;
  uint8_t bitsPerSample = 0;
  uint32_t sampleRate = 0;
  uint32_t movieScale = 0;
  uint64_t movieDuration = 0;
  uint32_t mediaScale = 0;
  uint64_t mediaDuration = 0;
  uint64_t editDuration = 0;  // in movie units; 0 without an edit list
  uint64_t mediaBytes = 0;    // the mdat atoms' payload
  std::string title, artist, album, year, genre, comment;
  int track = 0;
  bool hasTags = false;

  void Reset();
  // False when the source cannot be read or is not an MP4 file.
  bool ReadFromSource(TByteSource& source);
  bool ReadFromFile(const std::string& fileName);

  std::string ChannelModeName() const;
  std::string CodecName() const;  // "AAC", "ALAC" or the sample entry's name
  double Duration() const;
  uint32_t BitRate() const;  // kbit/s over the media data
  bool IsValid() const;

 private:
  void Walk(TByteSource& source, uint64_t start, uint64_t end, int depth, const std::string& path);
  void ReadSampleEntry(TByteSource& source, uint64_t start, uint64_t end);
  void ReadItem(TByteSource& source, const std::string& name, uint64_t start, uint64_t end);

  int atoms_ = 0;
  bool inSoundTrack_ = false;
  uint32_t trackScale_ = 0;
  uint64_t trackDuration_ = 0, trackEdit_ = 0;
};

}  // namespace zova
