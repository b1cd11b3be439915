#pragma once

#include "engine/backends/ReaderClass.h"
#include "engine/backends/bass/ARBass.h"

namespace zova {

// Plays a local sample file (WAV, MP3, Ogg Vorbis) as a BASS stream.
// Positions and lengths count bytes.
class TARBassStream : public TARBass {
 public:
  static const TReaderClass& Class();

  explicit TARBassStream(TADBass& driver) : TARBass(driver) {}
  ~TARBassStream() override;

  const char* ClassName() const override { return "TARBassStream"; }
  // In tcOpen: channel count and bits per frame from the library; in tcInit 0.
  void ReadChannelInfo() override;
  int64_t GetLength() override;
  int64_t GetPosition() override;
  int64_t GetLengthMs() override;
  int64_t GetPositionMs() override;
  uint16_t GetCaps() override { return kCapsFileStream; }
  // AE_READER_OPEN_REFUSED unless closed with a source; AE_STREAM_FAILED when
  // the library makes no stream.
  TAEResult Open() override;
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;

  // 0x20000 (scan the file first for an exact length and seeking) when the
  // driver record asks for high position resolution, else 0.
  virtual uint32_t GetCreateFlags();
  int16_t BitsPerFrame() const { return bitsPerFrame_; }

 protected:
  uint32_t PositionMode() const override { return BASS_POS_BYTE; }
  // The stream's length in bytes less 500.
  uint64_t SyncParam() override;
  void FreeHandle() override;
  // Milliseconds of a byte count, truncated; 0 when the library cannot tell.
  int64_t BytesToMs(int64_t bytes) const;

  int16_t bitsPerFrame_ = 0;
};

}  // namespace zova
