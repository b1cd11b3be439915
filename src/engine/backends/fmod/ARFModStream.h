#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "audiolib/ZovaFmod.h"
#include "engine/backends/fmod/ARFMod.h"

namespace zova {

// Plays a local WAV, MP3 or Ogg Vorbis file through the FMOD library. The
// stream holds a channel number from Open (the paused channel the open made)
// and takes a new one on every Play from tcOpen; volume and panning are kept
// by the reader while a channel number is held.
class TARFModStream : public TARFMod {
 public:
  static const TReaderClass& Class();
  // The mode of file streams: 16-bit signed, played once.
  static constexpr unsigned int kModeNormal = 0x131;
  static constexpr unsigned int kModeAccurate = 0x20000;
  // Told to the channel while a network stream opens.
  static constexpr uint8_t kEventBuffering = 'N';   // open state -5
  static constexpr uint8_t kEventConnecting = 'B';  // open state -4

  using TARFMod::TARFMod;
  ~TARFModStream() override;

  const char* ClassName() const override { return "TARFModStream"; }

  void ReadChannelInfo() override;
  // Registers with the reader event queue and installs the end callback;
  // raises EZovaError when the library refuses it.
  void SetCallBack() override;
  void RemoveCallBack() override;

  int64_t GetLength() override;
  int64_t GetPosition() override;
  int64_t GetLengthMs() override;
  int64_t GetPositionMs() override;
  uint16_t GetCaps() override { return kCapsFileStream; }
  void SetVol(int volume) override;
  void SetPan(int pan) override;
  void SetPosition(int64_t position) override;
  // Left side in the low 16 bits, right side in the high 16 bits.
  uint32_t GetLevel() override;

  TAEResult Play() override;
  TAEResult Pause() override;
  TAEResult Stop() override;
  TAEResult Open() override;
  TAEResult Close() override;
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;

  int16_t BitsPerFrame() const { return bitsPerFrame_; }
  int Channel() const { return channel_; }

 protected:
  // The library's end callback: posts the end event for the reader whose id
  // is the user value.
  static signed char EndCallback(FSOUND_STREAM* stream, void* buffer, int length, void* user);

  // What Open passes to the library; empty when the source has no local path.
  virtual std::string StreamName() const;
  virtual unsigned int StreamMode() const;
  // Called between creating the stream and taking its paused channel (the
  // network readers wait for the stream there); false when the stream is not
  // usable.
  virtual bool AwaitStream() { return true; }
  // The common end of Open once the library stream exists: the paused
  // channel, the channel information and the end callback. Frees the stream
  // and answers AE_STREAM_FAILED when no channel can be had; frees it before raising when
  // the end callback is refused.
  TAEResult FinishOpen();
  // Polls the open state of a stream opened without blocking until it is
  // ready (true) or failed, or `timeout` passed (false); tells the channel
  // "B" while connecting and "N" while buffering, each once per change.
  bool WaitForStream(std::chrono::milliseconds timeout);
  // Frees the library stream and forgets everything about it.
  void FreeStream();

  FSOUND_STREAM* stream_ = nullptr;
  int channel_ = -1;
  int16_t bitsPerFrame_ = 0;
};

}  // namespace zova
