#pragma once

#include "engine/backends/bass/ARBassStream.h"

namespace zova {

// Plays an HTTP stream. It cannot seek: SETPOS answers AE_READER_UNSUPPORTED.
class TARBassNet : public TARBassStream {
 public:
  static const TReaderClass& Class();

  using TARBassStream::TARBassStream;
  ~TARBassNet() override;

  const char* ClassName() const override { return "TARBassNet"; }
  uint16_t GetCaps() override { return kCapsNetStream; }
  // AE_READER_OPEN_REFUSED unless closed with a source; the stream of the
  // source's whole address; AE_STREAM_FAILED when the library makes no
  // stream.
  TAEResult Open() override;
  void SetPosition(int64_t) override {}
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;
  uint32_t GetCreateFlags() override { return 0; }
  // Besides the end notification, the library's title notification, which
  // posts the title event (T) for the reader's id.
  void SetCallBack() override;
  void RemoveCallBack() override;
  // The title event: the stream's title goes to the source's information
  // and the channel hears T when it changed.
  void Notify(uint8_t code) override;

  static void TitleCallback(HSYNC sync, uint32_t channel, uint32_t data, void* user);

 private:
  HSYNC titleSync_ = 0;
};

}  // namespace zova
