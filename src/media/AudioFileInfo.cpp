/*
 * Gives every information class its shared behaviour: the base class descriptor, the display
 * title, loading a named file through a byte source, and the "Label=value unit" lines. AddAllInfo
 * calls AddTechnicalInfo and AddTagInfo, which read the virtual getters that format classes
 * override, and AddInfoLine drops each empty value.
 */
#include "media/AudioFileInfo.h"

#include "common/FunLib.h"
#include "media/FileByteSource.h"
#include "media/MemoryByteSource.h"

namespace zova {

const TAfiClass& TAudioFileInfo::Class() {
  static const TAfiClass cls("TAudioFileInfo", nullptr, TAudioType::Generic);
  return cls;
}

std::string TAudioFileInfo::GetDisplayTitle() const {
  if (!playlistTitle_.empty()) return playlistTitle_ + "+";
  return GetTitle();
}

bool TAudioFileInfo::LoadFromFile(const std::string& fileName) {
  TFileByteSource file;
  if (file.Open(fileName)) return LoadFromSource(file);
  // The file could not be opened, but an empty source still passes through LoadFromSource so the
  // format resets to its defaults; false is returned whatever it answers.
  TMemoryByteSource nothing(fileName, std::string());
  LoadFromSource(nothing);
  return false;
}

void TAudioFileInfo::AddInfoLine(TInfoLines& list, std::string_view label, std::string_view value,
                                 std::string_view unit) {
  if (value.empty()) return;
  std::string line;
  line.reserve(label.size() + value.size() + unit.size() + 2);
  line.append(label).append("=").append(value).append(" ").append(unit);
  list.push_back(std::move(line));
}

void TAudioFileInfo::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  if (clearFirst) list.clear();
  AddInfoLine(list, "Channel mode", GetChannelMode());
  // Numbers never become empty text ("0" for an unknown rate), so these lines always appear; with
  // no unit a line ends in a blank, e.g. "Channel mode=Stereo ".
  AddInfoLine(list, "Sample rate", std::to_string(GetSampleRate()), "hz");
  AddInfoLine(list, "Bit rate", std::to_string(GetBitRate()), "kbps");
  AddInfoLine(list, "Duration", FormatDuration(GetDuration()));
}

void TAudioFileInfo::AddTagInfo(TInfoLines& list, bool clearFirst) const {
  if (clearFirst) list.clear();
  if (!HasTags()) return;
  AddInfoLine(list, "Title", GetDisplayTitle());
  AddInfoLine(list, "Artist", GetArtist());
  AddInfoLine(list, "Album", GetAlbum());
  AddInfoLine(list, "Track", std::to_string(GetTrack()));
  AddInfoLine(list, "Year", GetYear());
  AddInfoLine(list, "Genre", GetGenre());
  AddInfoLine(list, "Comment", GetComment());
}

void TAudioFileInfo::AddAllInfo(TInfoLines& list) const {
  AddInfoLine(list, "Audio type", AudioTypeText(AudioType()));
  bool valid = IsValid();
  AddInfoLine(list, "Valid", valid ? "True" : "False");
  if (!valid) return;
  AddTechnicalInfo(list, false);
  AddTagInfo(list, false);
}

}  // namespace zova
