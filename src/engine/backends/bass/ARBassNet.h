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
};

}  // namespace zova
