/*
 * Gives the display text of an audio type and answers two questions about an information class:
 * whether it descends from another class, by walking its base chain, and what object its factory
 * creates.
 */
#include "media/AfiClass.h"

#include "media/AudioFileInfo.h"

namespace zova {

const char* AudioTypeText(TAudioType type) {
  switch (type) {
    case TAudioType::Generic:
      return "Audio generique";
    case TAudioType::Sample:
      return "Audio sample";
    case TAudioType::TrackerSong:
      return "Tracker song";
    case TAudioType::PlayList:
      return "Playlist";
    case TAudioType::Net:
      return "Http file";
    case TAudioType::Radio:
      return "Radio";
  }
  // A value outside the enum gives an empty string.
  return "";
}

bool TAfiClass::InheritsFrom(const TAfiClass& ancestor) const {
  // The walk starts at this class, so every class inherits from itself.
  for (const TAfiClass* c = this; c != nullptr; c = c->base_)
    if (c == &ancestor) return true;
  return false;
}

std::unique_ptr<TAudioFileInfo> TAfiClass::Create() const {
  // Abstract classes have no factory and give null.
  return create_ ? create_() : nullptr;
}

}  // namespace zova
