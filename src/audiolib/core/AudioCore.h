#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audiolib/core/AudioTypes.h"
#include "audiolib/core/CoreState.h"
#include "audiolib/core/Mixer.h"
#include "audiolib/core/ThreadAnnotations.h"
#include "audiolib/decoders/FormatProbe.h"
#include "audiolib/decoders/ModuleDecoder.h"
#include "audiolib/sinks/DeviceList.h"

namespace zova::audiolib {

// Settings an instance reads when it opens a device or a network stream.
struct TCoreConfig {
  int bufferMs = 200;         // device buffer (sound servers and ALSA)
  int periodMs = 50;          // the mixer's block
  int netTimeoutMs = 5000;    // connecting and waiting for data
  int netBufferMs = 5000;     // decoded network audio held ahead
  int netPrebufPercent = 10;  // of that buffer before a network stream plays
};

// What to open as a stream or a module.
struct TCreateRequest {
  enum class TFrom { File, Memory, Url };
  TFrom from = TFrom::File;
  std::string path;            // file path or URL
  const void* data = nullptr;  // memory
  int64_t offset = 0;          // into the file or memory
  int64_t length = 0;          // 0: to the end
  bool module = false;
  TStreamOptions stream;         // accurate, mono
  TModuleOptions moduleOptions;  // rate 0: the mixing rate
  bool loop = false;
  bool background = false;  // return at once; the open state tells when it is ready
  uint32_t userFlags = 0;   // reported back by Info
  // URLs: called with each new radio title, on the stream's network thread
  // (never with a lock of the instance held).
  std::function<void(const std::string&)> onTitle;
};

struct TStreamInfo {
  int rate = 0;
  int channels = 0;
  int bitRate = 0;  // kbit/s as coded, 0 when unknown
  TStreamKind kind = TStreamKind::Unknown;
  bool module = false;
  uint32_t userFlags = 0;
  std::string path;
};

// One instance of an output library, as its C facade calls it: its device,
// its master volume, its streams and modules. Every method may be called from
// any thread; each takes the instance's lock (TCoreState) for its work, and
// none holds it while it opens a file, a network stream or a device. The
// mixing and the end notifications run on the instance's own threads
// (TMixer).
class TAudioCore {
 public:
  using TCallback = std::function<void(uint32_t sync)>;

  // `name` names the WAV file of the "WAV file" device (the library copy's name).
  explicit TAudioCore(std::string name);
  ~TAudioCore();
  TAudioCore(const TAudioCore&) = delete;
  TAudioCore& operator=(const TAudioCore&) = delete;

  TCoreConfig Config() const;
  void SetConfig(const TCoreConfig& config);

  // Devices, read again when `refresh` (else the last list, read once).
  std::vector<TDeviceInfo> Devices(bool refresh);
  // device -1: the default output.
  TAudioError Init(int device, int rate);
  TAudioError Free();
  bool Initialised() const;
  int Device() const;  // -1 when none
  int MixRate() const;
  void SetMasterVolume(float volume);  // 0..1
  float MasterVolume() const;
  // Stops every stream and module (no end notification).
  void StopAll();

  // `detail`, when given, receives why a network stream or a file could not
  // be opened ("connection refused", "HTTP status 404", "Permission denied",
  // "not a regular file (named pipe)"...).
  uint32_t Create(const TCreateRequest& request, TAudioError& error, std::string* detail = nullptr);
  // `module`: the handle must be a module (true) or a stream (false).
  TAudioError Release(uint32_t id, bool module);
  bool Exists(uint32_t id, bool module) const;
  TOpenState OpenState(uint32_t id) const;
  TAudioError OpenError(uint32_t id) const;

  // `paused`: a stopped stream starts paused (a new play, nothing heard yet).
  TAudioError Play(uint32_t id, bool restart, bool paused = false);
  // True when the stream stopped because its end was heard.
  TAudioError Ended(uint32_t id, bool& ended) const;
  TAudioError Pause(uint32_t id);
  TAudioError Stop(uint32_t id);
  TAudioError State(uint32_t id, TChannelState& state) const;
  // Counts the starts from stopped: a channel number is valid for one start.
  TAudioError PlaySerial(uint32_t id, uint32_t& serial) const;

  TAudioError SetVolume(uint32_t id, float volume);
  TAudioError Volume(uint32_t id, float& volume) const;
  TAudioError SetPan(uint32_t id, float pan);
  TAudioError Pan(uint32_t id, float& pan) const;
  TAudioError SetLoop(uint32_t id, bool loop);
  TAudioError Info(uint32_t id, TStreamInfo& info) const;
  // The decoded rate and channels alone: what converting between bytes,
  // frames and time needs, without copying the rest of Info.
  TAudioError Format(uint32_t id, int& rate, int& channels) const;

  TAudioError Length(uint32_t id, TPosUnit unit, int64_t& value) const;
  TAudioError Position(uint32_t id, TPosUnit unit, int64_t& value) const;
  // Orders: value = order + row * 65536.
  TAudioError SetPosition(uint32_t id, TPosUnit unit, int64_t value);
  TAudioError Level(uint32_t id, float& left, float& right) const;

  uint32_t AddEndSync(uint32_t id, bool oneTime, TCallback callback, TAudioError& error);
  TAudioError RemoveSync(uint32_t id, uint32_t sync);

  TAudioError NumPatterns(uint32_t id, int& count) const;
  TAudioError PatternRows(uint32_t id, int order, int& rows) const;
  TAudioError Tempo(uint32_t id, double& bpm) const;
  TAudioError SetTempo(uint32_t id, double bpm);

 private:
  TMixStream* FindReady(uint32_t id, TAudioError& error) const ZOVA_REQUIRES(state_.mutex);
  int BytesPerFrame(TMixStream& stream) const;

  const std::string name_;
  TCoreState state_;  // shared with the mixer: the lock and what it guards
  TMixer mixer_{state_, name_};

  // Only the calls touch these; each under the lock.
  TCoreConfig config_ ZOVA_GUARDED_BY(state_.mutex);
  std::vector<TDeviceInfo> devices_ ZOVA_GUARDED_BY(state_.mutex);
  bool devicesRead_ ZOVA_GUARDED_BY(state_.mutex) = false;
  bool initialised_ ZOVA_GUARDED_BY(state_.mutex) = false;
  // Counts Init calls, so a stream opened across Free is dropped.
  uint64_t generation_ ZOVA_GUARDED_BY(state_.mutex) = 0;
  int device_ ZOVA_GUARDED_BY(state_.mutex) = -1;
  uint32_t nextId_ ZOVA_GUARDED_BY(state_.mutex) = 0;
};

}  // namespace zova::audiolib
