#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/AfiClass.h"

namespace zova {

class TByteSource;

// Which tags an information class reads (`TagKind`).
namespace tag_kind {
inline constexpr uint8_t kMpegAuto = 0;  // MPEG file, tag chosen field by field
inline constexpr uint8_t kNone = 1;      // no specific tag (the default)
inline constexpr uint8_t kId3v1 = 2;
inline constexpr uint8_t kId3v2 = 3;
inline constexpr uint8_t kApe = 4;
inline constexpr uint8_t kAsf = 5;  // ASF content description
inline constexpr uint8_t kVorbisComment = 6;
inline constexpr uint8_t kMod = 7;
inline constexpr uint8_t kImpulseTracker = 8;
inline constexpr uint8_t kFastTracker2 = 9;
inline constexpr uint8_t kHttp = 10;
inline constexpr uint8_t kLastFm = 11;
inline constexpr uint8_t kMp4 = 12;  // MP4 iTunes-style items
}  // namespace tag_kind

// Information for display: "Label=value unit" lines.
using TInfoLines = std::vector<std::string>;

// The uniform description of anything playable: a local audio file, a
// playlist, a folder, an HTTP stream or a radio address. One class per
// format; the format registry (TFormatRegistry) maps extensions to them and
// the classifier (ClassifyName) picks the class for any name.
//
// Writing a format class (the readers plug in here):
//  - derive from the family base: TAudioFileSample (sampled audio),
//    TAudioFileTrackerSong (modules), TAudioFilePlayList (playlists);
//  - give it its TAfiClass (see AfiClass.h) and register its extension in
//    RegisterStandardFormats (StandardFormats.cpp);
//  - own the format reader as a member; override `LoadFromSource`, which
//    reads everything through the TByteSource it is given (a file or a
//    memory buffer) and answers whether the data is valid; it must reset all
//    earlier state first, never raise for damaged data, and leave every
//    getter at its default when nothing was found;
//  - override `IsValid`, the getters the format knows, `TagKind`, and
//    `AddTechnicalInfo` (calling the base first) for format-specific lines.
// `LoadFromFile` opens the file and calls `LoadFromSource`; only classes that
// do not read a file (folders, addresses) override it.
class TAudioFileInfo {
 public:
  virtual ~TAudioFileInfo() = default;
  TAudioFileInfo(const TAudioFileInfo&) = delete;
  TAudioFileInfo& operator=(const TAudioFileInfo&) = delete;

  static const TAfiClass& Class();
  virtual const TAfiClass& GetClass() const { return Class(); }
  TAudioType AudioType() const { return GetClass().AudioType(); }

  virtual uint8_t TagKind() const { return tag_kind::kNone; }
  virtual bool IsValid() const = 0;
  virtual std::string GetChannelMode() const { return {}; }
  virtual double GetDuration() const { return 0; }      // seconds
  virtual uint32_t GetSampleRate() const { return 0; }  // Hz
  virtual uint32_t GetBitRate() const { return 0; }     // kbit/s
  virtual bool HasTags() const { return false; }
  virtual int GetTrack() const { return 0; }
  virtual std::string GetTitle() const { return {}; }
  virtual std::string GetArtist() const { return {}; }
  virtual std::string GetAlbum() const { return {}; }
  virtual std::string GetYear() const { return {}; }
  virtual std::string GetGenre() const { return {}; }
  virtual std::string GetComment() const { return {}; }
  // The playlist title followed by "+" when one is set, else `GetTitle`.
  virtual std::string GetDisplayTitle() const;

  // Reads the file `fileName`. A file that cannot be opened resets the
  // object through an empty source and answers false.
  virtual bool LoadFromFile(const std::string& fileName);
  // Reads the description from `source`; answers whether it is valid.
  virtual bool LoadFromSource(TByteSource& source) = 0;

  // Lines for display (see TInfoLines): "Channel mode", "Sample rate",
  // "Bit rate", "Duration", then what the format adds.
  virtual void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const;
  // "Title", "Artist", "Album", "Track", "Year", "Genre", "Comment" when the
  // object has tags; nothing otherwise.
  virtual void AddTagInfo(TInfoLines& list, bool clearFirst) const;
  // "Audio type", "Valid", then, when valid, the technical and tag lines.
  virtual void AddAllInfo(TInfoLines& list) const;

  // The title of the playlist entry this file was added from (empty when it
  // came from no playlist or the entry had none).
  const std::string& PlaylistTitle() const { return playlistTitle_; }
  void SetPlaylistTitle(std::string title) { playlistTitle_ = std::move(title); }

  // Appends "label=value unit" unless `value` is empty.
  static void AddInfoLine(TInfoLines& list, std::string_view label, std::string_view value,
                          std::string_view unit = {});

 protected:
  TAudioFileInfo() = default;

 private:
  std::string playlistTitle_;
};

}  // namespace zova
