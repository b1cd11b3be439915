/*
 * Supplies a test audio driver family whose readers are plain in-memory state machines.
 * TFakeDriver::Make builds a driver for a group, and SupportedFormats pairs HTTP addresses with
 * TFakeReader and Last.fm stations with TFakeRadioReader. A reader's Open moves it from tcInit to
 * tcOpen and registers it with the reader event queue under the id that EndFromLibraryThread posts
 * to; Close undoes both. Each reader shares its driver's alive flag, so a reader destroyed after
 * its driver is recorded in TFakeCounts.
 */
#pragma once

// A driver family that needs no output library: its readers keep their state
// in memory, record what they were asked, and can post end-of-stream events
// through the real reader event queue from a thread of their own, as the
// libraries do.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Error.h"
#include "engine/backends/ADSupportedAF.h"
#include "engine/backends/AudioDriver.h"
#include "engine/backends/AudioReader.h"
#include "engine/backends/ReaderClass.h"
#include "engine/backends/ReaderEventQueue.h"
#include "media/AfiNetHTTP.h"
#include "media/AfiRadioLastFM.h"

namespace zova::test {

class TFakeDriver;

// Counts of live objects, so tests see what was freed and in which order.
struct TFakeCounts {
  // Constructors increment and destructors decrement these, so zero means none is alive.
  static inline std::atomic<int> drivers{0};
  static inline std::atomic<int> readers{0};
  // Set when a reader outlived its driver.
  static inline std::atomic<bool> readerAfterDriver{false};
  // What the next driver's Open does: 0 succeed, 1 raise.
  static inline int openFault = 0;
};

class TFakeReader : public TAudioReader {
 public:
  explicit TFakeReader(TFakeDriver& driver);
  ~TFakeReader() override;
  const char* ClassName() const override { return "TFakeReader"; }
  // Open calls this after SetState(tcOpen), so an opened reader reports 2 channels.
  void ReadChannelInfo() override { channelCount_ = state_ == tcInit ? 0 : 2; }
  // The id returned here is the one EndFromLibraryThread posts under; RemoveCallBack sets it back
  // to 0.
  void SetCallBack() override { id = TReaderEventQueue::Instance().RegisterReader(this); }
  void RemoveCallBack() override {
    TReaderEventQueue::Instance().UnregisterReader(this);
    id = 0;
  }
  int GetVol() override { return state_ == tcInit ? 0 : vol; }
  int GetPan() override { return state_ == tcInit ? 0 : pan; }
  int64_t GetLength() override { return state_ == tcInit ? 0 : 4000; }
  int64_t GetPosition() override { return state_ == tcInit ? 0 : position; }
  int64_t GetLengthMs() override { return state_ == tcInit ? 0 : 1000; }
  // The length is 4000 units for 1000 ms, so a position of 2000 reports 500 ms.
  int64_t GetPositionMs() override { return GetPosition() / 4; }
  uint16_t GetCaps() override { return kCapsFileStream; }
  void SetVol(int v) override {
    // Accepts 0 to 255 inclusive; the throw leaves vol unchanged.
    if (v < 0 || v > 255) throw EZovaError("TFakeChannel.SetVol : Valeur hors limite (0/255)");
    vol = v;
  }
  void SetPan(int v) override {
    if (v < 0 || v > 255) throw EZovaError("TFakeChannel.SetPan : Valeur hors limite (0/255)");
    pan = v;
  }
  void SetPosition(int64_t p) override {
    // Ignored while closed or at or past the length: 3999 is stored, 4000 is not.
    if (state_ != tcInit && p < GetLength()) position = p;
  }
  uint32_t GetLevel() override { return state_ == tcPlaying ? 0x20001000u : 0; }
  TAEResult Play() override {
    if (state_ == tcOpen || state_ == tcPaused) SetState(tcPlaying);
    return AE_OK;
  }
  TAEResult Pause() override {
    if (state_ == tcOpen || state_ == tcPlaying) SetState(tcPaused);
    return AE_OK;
  }
  TAEResult Stop() override {
    if (state_ == tcPlaying || state_ == tcPaused) SetState(tcOpen);
    return AE_OK;
  }
  // A second Open without Close, or one without a source, is refused; opens counts only successful
  // opens.
  TAEResult Open() override {
    if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
    ++opens;
    SetState(tcOpen);
    ReadChannelInfo();
    SetCallBack();
    return AE_OK;
  }
  // Unregisters first, then rewinds, so a reopened reader starts at 0; Stop keeps the position.
  TAEResult Close() override {
    if (state_ == tcInit) return AE_READER_NOT_OPEN;
    RemoveCallBack();
    position = 0;
    SetState(tcInit);
    return AE_OK;
  }
  // ExecuteStandard sets handled for the tokens it serves; the rest go to the base class.
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override {
    bool handled = false;
    const TAEResult r = ExecuteStandard(token, args, true, handled);
    return handled ? r : TAudioReader::Execute(token, args);
  }
  // What a library does at the end of a stream: post from its own thread.
  void EndFromLibraryThread() {
    // The id is copied so the thread touches no reader member, and join ensures the event is
    // queued before this returns.
    const uint32_t user = id;
    std::thread([user] {
      TReaderEventQueue::Instance().PostReaderEvent(user, kReaderEventEnd);
    }).join();
  }

  TFakeDriver& driver;
  // Shares the driver's alive flag, so it stays readable after the driver is gone.
  std::shared_ptr<bool> driverAlive;
  int vol = -1, pan = -1, opens = 0;
  int64_t position = 0;
  uint32_t id = 0;
};

// Differs only in name and caps, so ClassName shows which reader kind a source picked.
class TFakeRadioReader : public TFakeReader {
 public:
  using TFakeReader::TFakeReader;
  const char* ClassName() const override { return "TFakeRadioReader"; }
  uint16_t GetCaps() override { return kCapsLastFM; }
};

class TFakeDriver : public TAudioDriver {
 public:
  TFakeDriver() { ++TFakeCounts::drivers; }
  // Cleared before the count drops; readers still holding the flag see false in their destructor.
  ~TFakeDriver() override {
    *alive = false;
    --TFakeCounts::drivers;
  }
  bool Open() override {
    // Checked before opened_, so Open raises while openFault is 1; any other value opens, and a
    // second Open returns false.
    if (TFakeCounts::openFault == 1)
      throw EZovaError("TFakeEngine : Erreur lors de l'initialisation !");
    if (opened_) return false;
    opened_ = true;
    return true;
  }
  double GetVersion() override { return 1.5; }
  std::string GetName() override { return "FAKE 1.50"; }
  int GetDevice() override { return 0; }
  uint8_t GetDriverFlags() override { return 5; }
  int GetVolume() override { return volume; }
  void SetVolume(int v) override { volume = v; }

  static const TReaderClass& StreamClass() {
    // A function-local static gives each reader kind one TReaderClass at a fixed address, which
    // the format table stores.
    static const TReaderClass cls{"TFakeReader", &MakeReader<TFakeReader, TFakeDriver>};
    return cls;
  }
  static const TReaderClass& RadioClass() {
    static const TReaderClass cls{"TFakeRadioReader", &MakeReader<TFakeRadioReader, TFakeDriver>};
    return cls;
  }
  static std::unique_ptr<TAudioDriver> Make(const std::string& groupPath) {
    auto driver = std::make_unique<TFakeDriver>();
    // For a group path "/g" the config path is "/g/zoFakeDriver".
    driver->SetConfigPath(groupPath + "/zoFakeDriver");
    return driver;
  }

  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  int volume = 200;

 protected:
  const TADSupportedAF* SupportedFormats() const override {
    // Built on the first call and shared by every driver afterwards.
    static const TADSupportedAF table = [] {
      TADSupportedAF t;
      t.Add(&StreamClass(), &TAfiNetHTTP::Class());
      t.Add(&RadioClass(), &TAfiRadioLastFM::Class());
      return t;
    }();
    return &table;
  }
};

// Defined after TFakeDriver because it reads d.alive, which needs the complete type.
inline TFakeReader::TFakeReader(TFakeDriver& d) : driver(d), driverAlive(d.alive) {
  ++TFakeCounts::readers;
}

inline TFakeReader::~TFakeReader() {
  // Checked before anything else; an open reader is then closed, which unregisters it before the
  // count drops.
  if (!*driverAlive) TFakeCounts::readerAfterDriver = true;
  if (state_ != tcInit) Close();
  --TFakeCounts::readers;
}

}  // namespace zova::test
