#include "media/AfiNetHTTP.h"

namespace zova {

const TAfiClass& TAfiNetHTTP::Class() {
  static const TAfiClass cls("TAfiNetHTTP", &TAudioFileNet::Class(),
                             &MakeAudioFileInfo<TAfiNetHTTP>);
  return cls;
}

std::string TAfiNetHTTP::GetTitle() const {
  std::lock_guard lock(mutex_);
  return streamTitle_;
}

std::string TAfiNetHTTP::GetDisplayTitle() const {
  std::string title = GetTitle();
  return title.empty() ? TAudioFileNet::GetDisplayTitle() : title;
}

bool TAfiNetHTTP::SetStreamTitle(const std::string& title) {
  std::lock_guard lock(mutex_);
  if (title == streamTitle_) return false;
  streamTitle_ = title;
  return true;
}

bool TAfiNetHTTP::HasTags() const {
  return !GetTitle().empty();
}

void TAfiNetHTTP::AddTagInfo(TInfoLines& list, bool clearFirst) const {
  if (clearFirst) list.clear();
  const std::string title = GetTitle();
  if (!title.empty()) AddInfoLine(list, "Title", title);
}

}  // namespace zova
