#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/ReaderState.h"
#include "engine/core/ResultCodes.h"

namespace zova {

class TAudioSource;
class TAudioFile;

// One playable stream or tracker module opened through a driver's library
// instance. Created by its driver, owned by one channel, pointed at a new
// source as often as needed (SetSource closes first). A reader borrows its
// driver's library binding and configuration record, so it is closed and
// destroyed before its driver.
//
// Reader operations run on the engine's thread; the library's end
// notification only posts to the reader event queue, whose dispatcher calls
// Notify (and so OnEvent) on its own thread.
class TAudioReader {
 public:
  using TEventHandler = std::function<void(uint8_t code)>;

  TAudioReader() = default;
  virtual ~TAudioReader();
  TAudioReader(const TAudioReader&) = delete;
  TAudioReader& operator=(const TAudioReader&) = delete;

  virtual const char* ClassName() const = 0;

  // Only in tcOpen: read the channel count (and the bits per frame) from the
  // library; in tcInit reset them to 0.
  virtual void ReadChannelInfo() = 0;
  // Register with the reader event queue and install the library's end
  // notification with the reader's id as its user value.
  virtual void SetCallBack() = 0;
  // Remove the library notification and leave the reader event queue.
  virtual void RemoveCallBack() = 0;
  virtual void SetState(uint8_t state) { state_ = state; }
  // Calls OnEvent with the code when one is assigned.
  virtual void Notify(uint8_t code);

  virtual int GetVol() = 0;
  virtual int GetPan() = 0;
  virtual int64_t GetLength() = 0;
  virtual int64_t GetPosition() = 0;
  virtual int64_t GetLengthMs() = 0;
  virtual int64_t GetPositionMs() = 0;
  virtual uint16_t GetCaps() = 0;
  // 0..255, else an EZovaError with the family's fixed text.
  virtual void SetVol(int volume) = 0;
  virtual void SetPan(int pan) = 0;
  // Seek in library units; ignored when not below the length.
  virtual void SetPosition(int64_t position) = 0;
  // Left side in the low 16 bits, right side in the high 16 bits; 0 unless playing.
  virtual uint32_t GetLevel() = 0;
  // Close, then remember the source (kept alive while the reader holds it).
  virtual void SetSource(std::shared_ptr<TAudioSource> source);
  virtual void SetAudioFile(std::shared_ptr<TAudioFile> file);

  virtual TAEResult Play() = 0;
  virtual TAEResult Pause() = 0;
  virtual TAEResult Stop() = 0;
  // From tcInit with a source: AE_OK, AE_READER_OPEN_REFUSED (refused),
  // AE_STREAM_FAILED (the library failed).
  virtual TAEResult Open() = 0;
  // From an open state: AE_OK; AE_READER_NOT_OPEN when closed.
  virtual TAEResult Close() = 0;
  virtual TAEResult Release() { return Close(); }
  // An instruction the channel did not handle. The base answers
  // AE_READER_UNSUPPORTED.
  virtual TAEResult Execute(uint8_t token, const std::vector<std::string>& args);

  uint8_t State() const { return state_; }
  int16_t ChannelCount() const { return channelCount_; }
  const std::shared_ptr<TAudioSource>& Source() const { return source_; }
  void SetOnEvent(TEventHandler handler) { onEvent_ = std::move(handler); }
  // Why the last Open failed, for people ("connection refused", "not a valid
  // file"); empty after a success or when nothing is known.
  const std::string& OpenError() const { return openError_; }

 protected:
  // The commands every reader shares: PLAY, STOP, PAUSE, SETVOL, SETPAN and,
  // when `acceptsSetPos`, SETPOS. Sets `handled` false for other tokens.
  TAEResult ExecuteStandard(uint8_t token, const std::vector<std::string>& args, bool acceptsSetPos,
                            bool& handled);
  // Gives a radio stream's new title to the source's information (an HTTP
  // stream's), where the player reads it; false when it did not change.
  bool TakeStreamTitle(const std::string& title);
  // Gives an HTTP stream's format, as its decoder found it when the stream
  // opened, to the source's information (the windows show it).
  void TakeStreamFormat(uint32_t sampleRate, int channels, uint32_t bitRate, int64_t lengthMs);
  // A number argument: text that does not parse counts as -1.
  static int64_t ArgumentNumber(const std::string& text);

  uint8_t state_ = tcInit;
  int16_t channelCount_ = 0;
  int64_t cachedLength_ = 0;
  int64_t cachedLengthMs_ = 0;
  std::shared_ptr<TAudioSource> source_;
  std::string openError_;

 private:
  TEventHandler onEvent_;
};

}  // namespace zova
