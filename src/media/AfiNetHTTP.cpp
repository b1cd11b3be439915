/*
 * Holds the state of an HTTP stream that a reader thread updates while other code reads it. Every
 * getter and setter of the format fields and the title takes mutex_. The info and display methods
 * are built on those getters. The setters compare before writing and return true only on a real
 * change.
 */
#include "media/AfiNetHTTP.h"

#include <algorithm>

#include "common/FunLib.h"

namespace zova {

const TAfiClass& TAfiNetHTTP::Class() {
  static const TAfiClass cls("TAfiNetHTTP", &TAudioFileNet::Class(),
                             &MakeAudioFileInfo<TAfiNetHTTP>);
  return cls;
}

std::string TAfiNetHTTP::GetChannelMode() const {
  std::lock_guard lock(mutex_);
  if (channels_ == 1) return "Mono";
  if (channels_ == 2) return "Stereo";
  // A count of zero or below gives empty text; 5 gives "5 channels".
  return channels_ > 2 ? std::to_string(channels_) + " channels" : std::string();
}

uint32_t TAfiNetHTTP::GetSampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

uint32_t TAfiNetHTTP::GetBitRate() const {
  std::lock_guard lock(mutex_);
  return bitRate_;
}

double TAfiNetHTTP::GetDuration() const {
  std::lock_guard lock(mutex_);
  // Converts milliseconds to seconds: 183500 ms gives 183.5.
  return static_cast<double>(lengthMs_) / 1000;
}

bool TAfiNetHTTP::SetStreamFormat(uint32_t sampleRate, int channels, uint32_t bitRate,
                                  int64_t lengthMs) {
  std::lock_guard lock(mutex_);
  // Clamping before the comparison makes -1 and 0 the same "no length" value.
  lengthMs = std::max<int64_t>(lengthMs, 0);
  if (sampleRate == sampleRate_ && channels == channels_ && bitRate == bitRate_ &&
      lengthMs == lengthMs_)
    return false;
  sampleRate_ = sampleRate;
  channels_ = channels;
  bitRate_ = bitRate;
  lengthMs_ = lengthMs;
  return true;
}

void TAfiNetHTTP::AddTechnicalInfo(TInfoLines& list, bool clearFirst) const {
  // Every line is built here from the getters. Each getter locks on its own, so this method must
  // not hold the non-recursive mutex_.
  if (clearFirst) list.clear();
  AddInfoLine(list, "Channel mode", GetChannelMode());
  AddInfoLine(list, "Sample rate", std::to_string(GetSampleRate()), "hz");
  AddInfoLine(list, "Bit rate", std::to_string(GetBitRate()), "kbps");
  if (const double seconds = GetDuration(); seconds > 0)
    AddInfoLine(list, "Duration", FormatDuration(seconds));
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
