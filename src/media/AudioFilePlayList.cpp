/*
 * Gives playlists their class record and the default ways to hand over entries and to list them as
 * technical information. Both are built only on the three virtual accessors GetFileCount,
 * GetFileName and GetFileTitle.
 */
#include "media/AudioFilePlayList.h"

namespace zova {

const TAfiClass& TAudioFilePlayList::Class() {
  static const TAfiClass cls("TAudioFilePlayList", &TAudioFileInfo::Class(), TAudioType::PlayList);
  return cls;
}

// Copies each index's name and title in list order. A subclass that holds its entries directly can
// override this to move them out.
std::vector<TPlaylistEntry> TAudioFilePlayList::TakeEntries() {
  std::vector<TPlaylistEntry> entries;
  int count = GetFileCount();
  entries.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) entries.push_back({GetFileName(i), GetFileTitle(i)});
  return entries;
}

// The base class's lines come first (clearFirst is passed on to it), then the count and one line
// per entry numbered from 1: three entries give "Filename 1" to "Filename 3".
void TAudioFilePlayList::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  TAudioFileInfo::AddTechnicalInfo(list, clearFirst);
  int count = GetFileCount();
  AddInfoLine(list, "Number of file", std::to_string(count));
  for (int i = 0; i < count; ++i)
    AddInfoLine(list, "Filename " + std::to_string(i + 1), GetFileName(i));
}

}  // namespace zova
