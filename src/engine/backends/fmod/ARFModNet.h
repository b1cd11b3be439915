#pragma once

#include <string>

#include "engine/backends/fmod/ARFModStream.h"

namespace zova {

// Plays an HTTP stream through the FMOD library. The stream is opened without
// blocking; Open then waits for it in a bounded loop, telling the channel
// "B" while connecting and "N" while buffering (each once per change), and
// gives up after the open time-out: the stream is closed and Open answers
// AE_STREAM_FAILED. The wait runs no engine ticks, so nothing re-enters the
// reader.
class TARFModNet : public TARFModStream {
 public:
  static const TReaderClass& Class();
  static constexpr unsigned int kModeNonBlocking = 0x1000000;
  static constexpr std::chrono::milliseconds kDefaultOpenTimeout{20000};

  using TARFModStream::TARFModStream;

  const char* ClassName() const override { return "TARFModNet"; }

  TAEResult Open() override;
  int64_t GetLength() override { return 0; }
  int64_t GetPosition() override { return 0; }
  int64_t GetLengthMs() override { return GetPositionMs(); }
  void SetPosition(int64_t) override {}
  uint16_t GetCaps() override { return kCapsNetStream; }
  // SETPOS answers AE_READER_UNSUPPORTED.
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;

  void SetOpenTimeout(std::chrono::milliseconds timeout) { openTimeout_ = timeout; }
  std::chrono::milliseconds OpenTimeout() const { return openTimeout_; }

  // The stream address as the library gets it: blanks, control characters,
  // bytes >= 0x80 and "%" percent-encoded; the characters that give an
  // address its structure ("/", "?", "&", "=", ":", "@" ...) kept.
  static std::string EncodeAddress(const std::string& address);

  // Besides the end callback, the library's title callback, which posts the
  // title event (T) for the reader's id.
  void SetCallBack() override;
  void RemoveCallBack() override;
  // The title event: the stream's title goes to the source's information
  // and the channel hears T when it changed.
  void Notify(uint8_t code) override;
  static void TitleCallback(FSOUND_STREAM* stream, const char* title, void* user);

 protected:
  std::string StreamName() const override;
  unsigned int StreamMode() const override { return kModeNormal | kModeNonBlocking; }
  // Waits until the library says the stream is ready or failed, or the open
  // time-out passes; true when ready.
  bool AwaitStream() override;

 private:
  std::chrono::milliseconds openTimeout_ = kDefaultOpenTimeout;
};

}  // namespace zova
