#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audiolib/ZovaBass.h"
#include "engine/backends/AudioReader.h"

namespace zova {

class TADBass;
class TAEBass;
class zoBassDriver;

// Base of the BASS readers: one stream or module of a BASS driver's library
// instance. It borrows the driver's binding and record, so it is closed and
// freed before the driver (a channel does that, its audio group frees the
// channels first).
//
// Volume and panning given while the reader is closed are kept and applied
// when it opens, so a reader always plays at its channel's values.
class TARBass : public TAudioReader {
 public:
  static constexpr const char* kSetVolRange = "TBassChannel.SetVol : Valeur hors limite (0/255)";
  static constexpr const char* kSetPanRange = "TBassChannel.SetPan : Valeur hors limite (0/255)";

  explicit TARBass(TADBass& driver);
  ~TARBass() override;

  int GetVol() override;
  int GetPan() override;
  void SetVol(int volume) override;
  void SetPan(int pan) override;
  uint32_t GetLevel() override;
  void SetPosition(int64_t position) override;
  void SetCallBack() override;
  void RemoveCallBack() override;
  TAEResult Play() override;
  TAEResult Pause() override;
  TAEResult Stop() override;
  // AE_READER_NOT_OPEN when closed; otherwise removes the notification, frees the stream
  // or module, clears the cached lengths and returns to tcInit.
  TAEResult Close() override;

  uint32_t Handle() const { return handle_; }

  // The library's end notification, run on a library thread: posts the end
  // event for the reader id given as user value, nothing else.
  static void EndCallback(HSYNC sync, uint32_t channel, uint32_t data, void* user);

 protected:
  // Library position unit: BASS_POS_BYTE or BASS_POS_MUSIC_ORDER.
  virtual uint32_t PositionMode() const = 0;
  // The parameter given with the end synchronisation.
  virtual uint64_t SyncParam() { return 0; }
  // Frees the library handle (stream or module).
  virtual void FreeHandle() = 0;
  // After a handle was made: tcOpen, channel information, notification,
  // and the volume and panning kept while closed.
  TAEResult Opened(uint32_t handle);
  // Close when open (the concrete readers' destructors call it).
  void CloseIfOpen();
  // The local path of the source's address; empty when there is none.
  std::string SourcePath() const;

  TAEBass& lib_;
  zoBassDriver& config_;
  uint32_t handle_ = 0;
  HSYNC sync_ = 0;
  uint32_t id_ = 0;
  int keptVol_ = -1;  // -1: never given
  int keptPan_ = -1;
};

// A library value 0..1 as 0..255, truncated. A tiny allowance keeps a value
// stored as v / 255 in single precision reading back as v.
int BassToByteScale(double value);

}  // namespace zova
