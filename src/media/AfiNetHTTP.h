#pragma once

#include <mutex>
#include <string>

#include "media/AudioFileNet.h"

namespace zova {

// An HTTP stream ("http:" address). Always valid; loading reads nothing.
// An internet radio tells the title on air as it plays: the stream's reader
// sets it here (from its own thread), and it is then the title shown.
class TAfiNetHTTP : public TAudioFileNet {
 public:
  TAfiNetHTTP() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kHttp; }
  bool IsValid() const override { return true; }
  bool LoadFromFile(const std::string&) override { return true; }
  bool LoadFromSource(TByteSource&) override { return true; }

  // The radio's title on air; empty until the stream told one.
  std::string GetTitle() const override;
  // The title on air when there is one, else the playlist title with "+".
  std::string GetDisplayTitle() const override;
  // Answers whether the title changed.
  bool SetStreamTitle(const std::string& title);
  // A radio that told its title has one tag: "Title" (the information
  // window shows it).
  bool HasTags() const override;
  void AddTagInfo(TInfoLines& list, bool clearFirst) const override;

 private:
  mutable std::mutex mutex_;
  std::string streamTitle_;
};

}  // namespace zova
