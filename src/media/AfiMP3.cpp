#include "media/AfiMP3.h"

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiMP3::Class() {
  static const TAfiClass cls("TAfiMP3", &TAudioFileSample::Class(), &MakeAudioFileInfo<TAfiMP3>);
  return cls;
}

bool TAfiMP3::LoadFromSource(TByteSource& source) {
  mpeg_.ReadFromSource(source);
  return mpeg_.IsValid();
}

std::string TAfiMP3::GetChannelMode() const {
  return mpeg_.ChannelModeName();
}

std::string TAfiMP3::Choose(TField field) const {
  const TAPEtag& ape = mpeg_.ape;
  const TID3v2& v2 = mpeg_.id3v2;
  const TID3v1& v1 = mpeg_.id3v1;
  const std::string* values[3] = {nullptr, nullptr, nullptr};
  std::string v1Genre;
  switch (field) {
    case TField::Title:
      values[0] = &ape.title, values[1] = &v2.title, values[2] = &v1.title;
      break;
    case TField::Artist:
      values[0] = &ape.artist, values[1] = &v2.artist, values[2] = &v1.artist;
      break;
    case TField::Album:
      values[0] = &ape.album, values[1] = &v2.album, values[2] = &v1.album;
      break;
    case TField::Year:
      values[0] = &ape.year, values[1] = &v2.year, values[2] = &v1.year;
      break;
    case TField::Genre:
      v1Genre = v1.exists ? v1.GenreName() : std::string();
      values[0] = &ape.genre, values[1] = &v2.genre, values[2] = &v1Genre;
      break;
    case TField::Comment:
      values[0] = &ape.comment, values[1] = &v2.comment, values[2] = &v1.comment;
      break;
  }
  switch (TagKind()) {
    case tag_kind::kMpegAuto:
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

int TAfiMP3::GetTrack() const {
  switch (TagKind()) {
    case tag_kind::kMpegAuto:
    case tag_kind::kApe:
      return mpeg_.ape.track;
    case tag_kind::kId3v2:
      return mpeg_.id3v2.track;
    default:
      return 0;
  }
}

std::string TAfiMP3::GetTitle() const {
  return Choose(TField::Title);
}
std::string TAfiMP3::GetArtist() const {
  return Choose(TField::Artist);
}
std::string TAfiMP3::GetAlbum() const {
  return Choose(TField::Album);
}
std::string TAfiMP3::GetYear() const {
  return Choose(TField::Year);
}
std::string TAfiMP3::GetGenre() const {
  return Choose(TField::Genre);
}
std::string TAfiMP3::GetComment() const {
  return Choose(TField::Comment);
}

void TAfiMP3::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileSample::AddTechnicalInfo(list, clearFirst);
  AddInfoLine(list, "MPEG version", mpeg_.VersionName());
  AddInfoLine(list, "MPEG layer", mpeg_.LayerName());
  AddInfoLine(list, "MPEG Emphasis", mpeg_.EmphasisName());
  AddInfoLine(list, "Frames", std::to_string(mpeg_.Frames()));
  AddInfoLine(list, "Encoder",
              std::to_string(mpeg_.EncoderId()) + " (" + mpeg_.EncoderName() + ")");
  AddInfoLine(list, "Samples", std::to_string(mpeg_.Samples()));
  AddInfoLine(list, "Compression ratio", FormatDouble(mpeg_.CompressionRatio(), 2), "%");
}

}  // namespace zova
