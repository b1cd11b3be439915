#pragma once

#include <mutex>
#include <string>

#include "media/AudioFileNet.h"

namespace zova {

// An HTTP stream ("http:" address). Always valid; loading reads nothing.
// An internet radio tells the title on air as it plays: the stream's reader
// sets it here (from its own thread), and it is then the title shown. Its
// rate, channels and bit rate are known once the stream is open: the reader
// sets them too. A stream has no length unless its data told one.
class TAfiNetHTTP : public TAudioFileNet {
 public:
  TAfiNetHTTP() = default;
  static const TAfiClass& Class();
  const TAfiClass& GetClass() const override { return Class(); }

  uint8_t TagKind() const override { return tag_kind::kHttp; }
  bool IsValid() const override { return true; }
  bool LoadFromFile(const std::string&) override { return true; }
  bool LoadFromSource(TByteSource&) override { return true; }

  // What the stream's decoder found; 0 and empty until it was opened.
  std::string GetChannelMode() const override;
  uint32_t GetSampleRate() const override;
  uint32_t GetBitRate() const override;
  double GetDuration() const override;
  // Sets what the decoder found (`lengthMs` 0 for a stream without end);
  // answers whether anything changed.
  bool SetStreamFormat(uint32_t sampleRate, int channels, uint32_t bitRate, int64_t lengthMs);
  // Channel mode, sample rate and bit rate; the duration only when the
  // stream told one (a radio has none).
  void AddTechnicalInfo(TInfoLines& list, bool clearFirst) const override;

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
  uint32_t sampleRate_ = 0, bitRate_ = 0;
  int channels_ = 0;
  int64_t lengthMs_ = 0;
};

}  // namespace zova
