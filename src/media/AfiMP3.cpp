/*
 * Reduces an MPEG audio file to compact display values. LoadFromSource runs a temporary
 * TMPEGaudio, copies its stream figures into summary_, and uses Choose and ChooseTrack to pick one
 * value per tag field according to TagKind. The chosen strings are packed end to end in tags_,
 * with their end offsets in tagEnd_, and Tag slices them out again.
 */
#include "media/AfiMP3.h"

#include <algorithm>

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiMP3::Class() {
  static const TAfiClass cls("TAfiMP3", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiMP3>);
  return cls;
}

bool TAfiMP3::LoadFromSource(TByteSource& source) {
  // This reader is local and is gone when the load returns, so every value the getters need is
  // copied before then.
  TMPEGaudio mpeg;
  mpeg.ReadFromSource(source);
  summary_.duration = mpeg.Duration();
  summary_.compressionRatio = mpeg.CompressionRatio();
  summary_.sampleRate = mpeg.SampleRate();
  summary_.frames = mpeg.Frames();
  summary_.samples = mpeg.Samples();
  summary_.bitRate = mpeg.BitRate();
  summary_.version = mpeg.frame.version;
  summary_.layer = mpeg.frame.layer;
  summary_.emphasis = mpeg.frame.emphasis;
  summary_.channelMode = mpeg.frame.channelMode;
  summary_.encoderId = mpeg.EncoderId();
  summary_.encoderName = mpeg.EncoderName();
  summary_.valid = mpeg.IsValid();
  // Clearing makes a second load start its offsets at 0 again, which matches where Tag starts the
  // first field.
  tags_.clear();
  for (int field = 0; field < kFieldCount; ++field) {
    tags_ += Choose(mpeg, static_cast<TField>(field));
    // The ends are cumulative: title "Song" then artist "Band" give 4 then 8, so the artist is the
    // slice from 4 to 8.
    tagEnd_[field] = static_cast<uint32_t>(tags_.size());
  }
  tags_.shrink_to_fit();
  track_ = ChooseTrack(mpeg);
  hasTags_ = mpeg.id3v1.exists || mpeg.id3v2.exists;
  return summary_.valid;
}

std::string TAfiMP3::Tag(TField field) const {
  const uint32_t begin = field == 0 ? 0 : tagEnd_[field - 1];
  return tags_.substr(begin, tagEnd_[field] - begin);
}

std::string TAfiMP3::GetChannelMode() const {
  return TMPEGStream::ChannelModeText(summary_.channelMode);
}

std::string TAfiMP3::Choose(const TMPEGaudio& mpeg, TField field) const {
  const TAPEtag& ape = mpeg.ape;
  const TID3v2& v2 = mpeg.id3v2;
  const TID3v1& v1 = mpeg.id3v1;
  // The slots are in priority order APE, ID3v2, ID3v1; each single-tag kind below reads one slot.
  const std::string* values[3] = {nullptr, nullptr, nullptr};
  std::string v1Genre;
  switch (field) {
    case kTitle:
      values[0] = &ape.title, values[1] = &v2.title, values[2] = &v1.title;
      break;
    case kArtist:
      values[0] = &ape.artist, values[1] = &v2.artist, values[2] = &v1.artist;
      break;
    case kAlbum:
      values[0] = &ape.album, values[1] = &v2.album, values[2] = &v1.album;
      break;
    case kYear:
      values[0] = &ape.year, values[1] = &v2.year, values[2] = &v1.year;
      break;
    case kGenre:
      // The ID3v1 genre name is built here and kept in a local so its pointer stays valid until
      // the copy on return; it is empty when there is no ID3v1 tag.
      v1Genre = v1.exists ? v1.GenreName() : std::string();
      values[0] = &ape.genre, values[1] = &v2.genre, values[2] = &v1Genre;
      break;
    case kComment:
      values[0] = &ape.comment, values[1] = &v2.comment, values[2] = &v1.comment;
      break;
    default:
      return {};
  }
  switch (TagKind()) {
    case tag_kind::kMpegAuto:
      // For example, an empty APE title and an ID3v2 title "X" yield "X".
      for (const std::string* v : values)
        if (!v->empty()) return *v;
      return {};
    case tag_kind::kApe:
      return *values[0];
    case tag_kind::kId3v2:
      return *values[1];
    case tag_kind::kId3v1:
      return *values[2];
    default:
      return {};
  }
}

// The track of the tag the kind names; automatically the first non-zero
// track among the APE tag, the ID3v2 "TRCK" frame and the ID3v1.1 track
// byte, in the order of the other fields.
int TAfiMP3::ChooseTrack(const TMPEGaudio& mpeg) const {
  const int ape = mpeg.ape.track;
  // Negative ID3v2 tracks count as absent.
  const int v2 = std::max(mpeg.id3v2.track, 0);
  const int v1 = mpeg.id3v1.exists ? mpeg.id3v1.track : 0;
  switch (TagKind()) {
    case tag_kind::kMpegAuto:
      // APE 0, ID3v2 5 and ID3v1 3 give 5.
      return ape ? ape : v2 ? v2 : v1;
    case tag_kind::kApe:
      return ape;
    case tag_kind::kId3v2:
      return v2;
    case tag_kind::kId3v1:
      return v1;
    default:
      return 0;
  }
}

void TAfiMP3::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "MPEG version", TMPEGStream::VersionText(summary_.version));
  AddInfoLine(list, "MPEG layer", TMPEGStream::LayerText(summary_.layer));
  AddInfoLine(list, "MPEG Emphasis", TMPEGStream::EmphasisText(summary_.emphasis));
  AddInfoLine(list, "Frames", std::to_string(summary_.frames));
  AddInfoLine(list, "Encoder",
              std::to_string(summary_.encoderId) + " (" + summary_.encoderName + ")");
  AddInfoLine(list, "Samples", std::to_string(summary_.samples));
  AddInfoLine(list, "Compression ratio", FormatDouble(summary_.compressionRatio, 2), "%");
}

}  // namespace zova
