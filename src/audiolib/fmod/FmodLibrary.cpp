// libzova-fmod.so: the "fmod" family's C interface over the audio core. All
// of the library's state belongs to this loaded copy: its TAudioCore and its
// channel table.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audiolib/ZovaFmod.h"
#include "audiolib/core/AudioCore.h"
#include "audiolib/core/LastError.h"
#include "audiolib/core/LibraryInstance.h"

namespace zova::audiolib {
namespace {

// A channel number packs a slot index in its low 12 bits and the slot's generation above them, so
// at most 4096 slots can be addressed.
constexpr int kIndexBits = 12;
constexpr int kMaxChannels = 1 << kIndexBits;
// 0x7FFFF has 19 bits, and 19 + 12 = 31, so (generation << 12) | index never sets the sign bit.
// For example, generation 3 at index 5 gives 3 * 4096 + 5 = 12293.
constexpr uint32_t kGenerationMask = 0x7FFFF;  // channel numbers stay positive

// A channel: the stream it plays and which start of that stream.
struct TSlot {
  // A value of 0 marks an empty slot, and Live returns false for it.
  uint32_t stream = 0;
  // The core's play serial recorded when this slot started the stream; Live treats the slot as
  // finished once the core reports a different serial.
  uint32_t serial = 0;
  // The upper part of the channel number handed out; Resolve rejects a number whose generation
  // differs from this one.
  uint32_t generation = 0;
};

// Everything this copy of the library holds: its core, the driver names it has
// handed out (see LibraryInstance.h), and its channel table.
struct TInstance : TLibraryInstance {
  using TLibraryInstance::TLibraryInstance;

  std::mutex mutex;  // what follows; taken before the core's lock, never inside it
  // Chosen by FSOUND_SetOutput before Init; FSOUND_OUTPUT_NOSOUND makes Init open device 0.
  int output = FSOUND_OUTPUT_SYSTEM;
  // The device Init opens; FSOUND_SetDriver maps -1 to this same default of 1.
  int driver = 1;
  // Resized and emptied by FSOUND_Init and cleared by a successful FSOUND_Close.
  std::vector<TSlot> slots;
  // The last generation handed out; FSOUND_Stream_PlayEx wraps it within kGenerationMask and skips
  // 0.
  uint32_t generation = 0;
  std::map<uint32_t, uint32_t> endSyncs;    // stream -> its end callback's sync
  std::map<uint32_t, uint32_t> titleSyncs;  // stream -> its title callback's sync
};

TInstanceHolder<TInstance> g_instance;

TInstance& Instance() {
  return g_instance.Get(reinterpret_cast<const void*>(&FSOUND_GetVersion), "libzova-fmod");
}

TAudioCore& Core() {
  return Instance().core;
}

// FSOUND_GetDriverName returns this pointer rather than one into its temporary device list, which
// is gone once that call returns.
const char* Keep(const std::string& text) {
  return Instance().Keep(text);
}

// Frees the instance when the copy is unloaded (or the process ends) without
// FSOUND_Close, so that no thread runs code that is no longer mapped.
__attribute__((destructor)) void Unload() {
  g_instance.Destroy();
}

// The family's error codes, and the calling thread's last one.
struct TFmodCodes {
  static constexpr int kOk = FMOD_ERR_NONE;
  static int Code(TAudioError error);
};
using TError = TLastError<TFmodCodes>;

int TFmodCodes::Code(TAudioError error) {
  // Several core errors share one family code: Already and Device both give FMOD_ERR_INIT; Handle,
  // IllegalParam, NotAvail and Position all give FMOD_ERR_INVALID_PARAM.
  switch (error) {
    case TAudioError::None:
      return FMOD_ERR_NONE;
    case TAudioError::NotInit:
      return FMOD_ERR_UNINITIALIZED;
    case TAudioError::Already:
      return FMOD_ERR_INIT;
    case TAudioError::Device:
      return FMOD_ERR_INIT;
    case TAudioError::Handle:
      return FMOD_ERR_INVALID_PARAM;
    case TAudioError::FileOpen:
      return FMOD_ERR_FILE_NOTFOUND;
    case TAudioError::FileForm:
      return FMOD_ERR_FILE_FORMAT;
    case TAudioError::Memory:
      return FMOD_ERR_MEMORY;
    case TAudioError::IllegalParam:
      return FMOD_ERR_INVALID_PARAM;
    case TAudioError::NotAvail:
      return FMOD_ERR_INVALID_PARAM;
    case TAudioError::NoPlay:
      return FMOD_ERR_PLAY;
    case TAudioError::Position:
      return FMOD_ERR_INVALID_PARAM;
    case TAudioError::Timeout:
      return FMOD_ERR_NET_TIMEOUT;
    case TAudioError::Network:
      return FMOD_ERR_NET;
    case TAudioError::NotReady:
      return FMOD_ERR_NOT_READY;
    case TAudioError::NoChannel:
      return FMOD_ERR_CHANNEL_ALLOC;
    case TAudioError::Unknown:
      return FMOD_ERR_BUSY;
  }
  // Any value outside the listed enumerators is reported as FMOD_ERR_BUSY, the same code as
  // Unknown.
  return FMOD_ERR_BUSY;
}

signed char Ok(TAudioError error) {
  // Passes the error to TError::Done together with 1 for None and 0 for anything else.
  return TError::Done(error, static_cast<signed char>(error == TAudioError::None ? 1 : 0));
}

uint32_t IdOf(const void* handle) {
  auto value = reinterpret_cast<uintptr_t>(handle);
  // A handle is the stream id stored as a pointer value; a value above 32 bits maps to 0, which no
  // stream uses.
  return value <= 0xFFFFFFFFu ? static_cast<uint32_t>(value) : 0;
}

FSOUND_STREAM* StreamOf(uint32_t id) {
  return reinterpret_cast<FSOUND_STREAM*>(static_cast<uintptr_t>(id));
}

// True when the slot's stream still plays (or is paused) on that channel.
bool Live(TAudioCore& core, const TSlot& slot) {
  if (!slot.stream) return false;
  uint32_t serial = 0;
  TChannelState state;
  // A failed serial lookup, or a serial that differs from the recorded one, means the stream was
  // released or restarted since this slot started it.
  if (core.PlaySerial(slot.stream, serial) != TAudioError::None || serial != slot.serial)
    return false;
  // A paused stream still counts as live; only Stopped frees the slot.
  return core.State(slot.stream, state) == TAudioError::None && state != TChannelState::Stopped;
}

// The stream a channel number plays, 0 for a stale or bad number (with the instance mutex held).
uint32_t Resolve(TAudioCore& core, int channel) {
  // A negative channel number never resolves.
  if (channel < 0) return 0;
  auto index = static_cast<size_t>(channel & (kMaxChannels - 1));
  // For example, 12293 splits into index 12293 & 4095 = 5 and generation 12293 >> 12 = 3.
  uint32_t generation = static_cast<uint32_t>(channel) >> kIndexBits;
  // A number from before a re-Init that left fewer slots falls outside the table and resolves to
  // 0.
  if (index >= Instance().slots.size()) return 0;
  TSlot& slot = Instance().slots[index];
  // A bare index such as 5 carries generation 0, which no slot gets after a play, so it never
  // resolves here.
  if (slot.generation != generation || !Live(core, slot)) return 0;
  return slot.stream;
}

// Every live channel's stream, or the one `channel` names (FSOUND_ALL: all).
std::vector<uint32_t> Targets(TAudioCore& core, int channel) {
  std::vector<uint32_t> streams;
  // With FSOUND_ALL the result may be empty, and callers accept that case only for FSOUND_ALL.
  if (channel == FSOUND_ALL) {
    for (auto& slot : Instance().slots)
      if (Live(core, slot)) streams.push_back(slot.stream);
  } else if (uint32_t stream = Resolve(core, channel)) {
    streams.push_back(stream);
  }
  return streams;
}

bool IsUrl(const char* name) {
  // The prefixes are compared case-sensitively; any other name is opened as a file path.
  return !std::strncmp(name, "http://", 7) || !std::strncmp(name, "https://", 8);
}

}  // namespace
}  // namespace zova::audiolib

using namespace zova::audiolib;

extern "C" {

float FSOUND_GetVersion(void) {
  TError::Set(FMOD_ERR_NONE);
  return FMOD_VERSION;
}

int FSOUND_GetError(void) {
  return TError::Get();
}

signed char FSOUND_SetOutput(int outputtype) {
  TAudioCore& core = Core();
  std::lock_guard lock(Instance().mutex);
  // The output can be changed only before FSOUND_Init.
  if (core.Initialised()) return TError::Set(FMOD_ERR_INIT, static_cast<signed char>(0));
  // FSOUND_OUTPUT_AUTODETECT and FSOUND_OUTPUT_SYSTEM are stored alike; any other output type is
  // refused.
  if (outputtype == FSOUND_OUTPUT_NOSOUND)
    Instance().output = FSOUND_OUTPUT_NOSOUND;
  else if (outputtype == FSOUND_OUTPUT_SYSTEM || outputtype == FSOUND_OUTPUT_AUTODETECT)
    Instance().output = FSOUND_OUTPUT_SYSTEM;
  else
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_SetDriver(int driver) {
  TAudioCore& core = Core();
  if (driver == -1) driver = 1;
  // The range check uses the same Devices(false) list as FSOUND_GetDriverName and
  // FSOUND_GetDriverCaps, while FSOUND_GetNumDrivers counts Devices(true).
  auto count = static_cast<int>(core.Devices(false).size());
  std::lock_guard lock(Instance().mutex);
  if (core.Initialised()) return TError::Set(FMOD_ERR_INIT, static_cast<signed char>(0));
  if (driver < 0 || driver >= count)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  Instance().driver = driver;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_SetMixer(int mixer) {
  // Mixer values from 0 to 8 are accepted and have no other effect.
  if (mixer < 0 || mixer > 8)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_SetHWND(void*) {
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int) {
  TAudioCore& core = Core();
  std::lock_guard lock(Instance().mutex);
  if (maxsoftwarechannels < 0)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  int device = Instance().output == FSOUND_OUTPUT_NOSOUND ? 0 : Instance().driver;
  TAudioError error = core.Init(device, mixrate);
  // An IllegalParam from the core becomes FMOD_ERR_INVALID_PARAM, and any other failure becomes
  // FMOD_ERR_INIT.
  if (error == TAudioError::IllegalParam)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  if (error != TAudioError::None) return TError::Set(FMOD_ERR_INIT, static_cast<signed char>(0));
  // Resets every slot to empty; for example, 0 channels gives 1 slot and 10000 gives 4096.
  Instance().slots.assign(static_cast<size_t>(std::clamp(maxsoftwarechannels, 1, kMaxChannels)),
                          TSlot{});
  Instance().endSyncs.clear();
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

void FSOUND_Close(void) {
  TAudioCore& core = Core();
  // The core is freed before the instance mutex is taken, and the tables are cleared only when the
  // core reports success.
  TAudioError error = core.Free();
  if (error == TAudioError::None) Instance().titles.ForgetAll();
  std::lock_guard lock(Instance().mutex);
  if (error == TAudioError::None) {
    Instance().slots.clear();
    Instance().endSyncs.clear();
    Instance().titleSyncs.clear();
  }
  // Only Unknown is reported, as FMOD_ERR_BUSY; any other failure from Free still leaves
  // FMOD_ERR_NONE.
  TError::Set(error == TAudioError::Unknown ? FMOD_ERR_BUSY : FMOD_ERR_NONE);
}

int FSOUND_GetDriver(void) {
  TAudioCore& core = Core();
  std::lock_guard lock(Instance().mutex);
  TError::Set(FMOD_ERR_NONE);
  int device = core.Device();
  // A negative core device falls back to the driver stored by FSOUND_SetDriver.
  return device >= 0 ? device : Instance().driver;
}

int FSOUND_GetNumDrivers(void) {
  TError::Set(FMOD_ERR_NONE);
  return static_cast<int>(Core().Devices(true).size());
}

const char* FSOUND_GetDriverName(int id) {
  auto devices = Core().Devices(false);
  if (id < 0 || id >= static_cast<int>(devices.size()))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<const char*>(nullptr));
  TError::Set(FMOD_ERR_NONE);
  return Keep(devices[static_cast<size_t>(id)].name);
}

signed char FSOUND_GetDriverCaps(int id, unsigned int* caps) {
  auto devices = Core().Devices(false);
  if (!caps || id < 0 || id >= static_cast<int>(devices.size()))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  *caps = 0;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

void FSOUND_SetSFXMasterVolume(int volume) {
  // Maps 0 to 255 onto 0 to 1; for example, 128 gives about 0.502.
  Core().SetMasterVolume(static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f);
  TError::Set(FMOD_ERR_NONE);
}

int FSOUND_GetSFXMasterVolume(void) {
  TError::Set(FMOD_ERR_NONE);
  // Rounds back to 0 to 255, so 0.502 * 255 gives 128 again and the pair round-trips.
  return static_cast<int>(std::lround(Core().MasterVolume() * 255.0f));
}

FSOUND_STREAM* FSOUND_Stream_Open(const char* name_or_data, unsigned int mode, int offset,
                                  int length) {
  if (!name_or_data || offset < 0 || length < 0)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<FSOUND_STREAM*>(nullptr));
  TCreateRequest request;
  request.loop = (mode & FSOUND_LOOP_NORMAL) != 0;
  request.background = (mode & FSOUND_NONBLOCKING) != 0;
  request.stream.accurate = (mode & FSOUND_MPEGACCURATE) != 0;
  request.userFlags = mode;
  request.offset = offset;
  request.length = length;
  // In memory mode, name_or_data points to the data and length must be positive.
  if (mode & FSOUND_LOADMEMORY) {
    if (length <= 0)
      return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<FSOUND_STREAM*>(nullptr));
    request.from = TCreateRequest::TFrom::Memory;
    request.data = name_or_data;
  } else if (IsUrl(name_or_data)) {
    request.from = TCreateRequest::TFrom::Url;
    request.path = name_or_data;
    // URL streams ignore the offset and length given by the caller.
    request.offset = request.length = 0;
  } else {
    request.from = TCreateRequest::TFrom::File;
    request.path = name_or_data;
  }
  std::shared_ptr<TRadioTitles::TState> titles;
  // The title state is prepared from the request before Create and attached to the id afterwards,
  // because the id exists only once Create returns.
  if (request.from == TCreateRequest::TFrom::Url) titles = Instance().titles.Prepare(request);
  TAudioError error;
  uint32_t id = Core().Create(request, error);
  if (titles) Instance().titles.Attach(id, std::move(titles));
  // The returned handle is the id stored as a pointer value, or null when Create gave id 0.
  return TError::Done(error, id ? StreamOf(id) : nullptr);
}

int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(stream);
  if (!core.Exists(id, false)) return TError::Set(FMOD_ERR_INVALID_PARAM, FSOUND_OPENSTATE_INVALID);
  // The core's open state is returned as its integer value, the same numbers TNetStream documents
  // (0 ready, -3 failed, -4 connecting, -5 buffering); only the failed state takes its error from
  // OpenError.
  auto state = static_cast<int>(core.OpenState(id));
  if (state == FSOUND_OPENSTATE_FAILED) return TError::Done(core.OpenError(id), state);
  return TError::Set(FMOD_ERR_NONE, state);
}

int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT*,
                         signed char startpaused) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(stream);
  std::lock_guard lock(Instance().mutex);
  if (!core.Exists(id, false)) return TError::Set(FMOD_ERR_INVALID_PARAM, -1);
  // A stream already on a channel keeps it.
  for (size_t i = 0; i < Instance().slots.size(); ++i) {
    if (Instance().slots[i].stream != id || !Live(core, Instance().slots[i])) continue;
    TAudioError error = startpaused ? core.Pause(id) : core.Play(id, false);
    if (error != TAudioError::None && error != TAudioError::NoPlay) return TError::Done(error, -1);
    return TError::Set(FMOD_ERR_NONE,
                       static_cast<int>((Instance().slots[i].generation << kIndexBits) | i));
  }
  size_t index = Instance().slots.size();
  // FSOUND_FREE takes the first slot that is not live.
  if (channel == FSOUND_FREE) {
    for (size_t i = 0; i < Instance().slots.size(); ++i)
      if (!Live(core, Instance().slots[i])) {
        index = i;
        break;
      }
    if (index == Instance().slots.size()) {
      // An empty slot table means Init has not run, which is reported in place of a channel
      // shortage.
      if (!core.Initialised()) return TError::Set(FMOD_ERR_UNINITIALIZED, -1);
      return TError::Set(FMOD_ERR_CHANNEL_ALLOC, -1);
    }
  } else {
    // An explicit channel is a bare slot index, not a generation-tagged number, and whatever is
    // live there is stopped first.
    if (channel < 0 || channel >= static_cast<int>(Instance().slots.size()))
      return TError::Set(FMOD_ERR_INVALID_PARAM, -1);
    index = static_cast<size_t>(channel);
    if (Live(core, Instance().slots[index])) core.Stop(Instance().slots[index].stream);
  }
  // Each new start resets the stream to full volume and a centred pan.
  core.SetVolume(id, 1.0f);
  core.SetPan(id, 0.0f);
  TAudioError error = core.Play(id, false, startpaused != 0);
  if (error != TAudioError::None) return TError::Done(error, -1);
  TSlot& slot = Instance().slots[index];
  slot.stream = id;
  // The serial is read after Play so that Live matches this particular start.
  core.PlaySerial(id, slot.serial);
  // The generation counter wraps and skips 0; for example, 0x7FFFF + 1 masks to 0 and becomes 1.
  // Each start therefore changes the slot's number, and numbers from its earlier starts stop
  // resolving.
  Instance().generation = (Instance().generation + 1) & kGenerationMask;
  if (Instance().generation == 0) Instance().generation = 1;
  slot.generation = Instance().generation;
  return TError::Set(FMOD_ERR_NONE, static_cast<int>((slot.generation << kIndexBits) | index));
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
  return FSOUND_Stream_PlayEx(channel, stream, nullptr, 0);
}

signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(stream);
  if (!core.Exists(id, false))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  TAudioError error = core.Stop(id);
  if (error != TAudioError::None) return Ok(error);
  // Rewinds to byte 0 after stopping; the result of this call is not checked.
  core.SetPosition(id, TPosUnit::Bytes, 0);  // a network stream stays where it is
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
  uint32_t id = IdOf(stream);
  TAudioError error = Core().Release(id, false);
  if (error == TAudioError::None) {
    // The title state and the stored syncs are dropped only when the release succeeded.
    Instance().titles.Forget(id);
    std::lock_guard lock(Instance().mutex);
    Instance().endSyncs.erase(id);
    Instance().titleSyncs.erase(id);
  }
  return Ok(error);
}

unsigned int FSOUND_Stream_GetMode(FSOUND_STREAM* stream) {
  TStreamInfo info;
  TAudioError error = Core().Info(IdOf(stream), info);
  // A module handle yields 0.
  if (error != TAudioError::None || info.module) return TError::Done(error, 0u);
  // Always 16-bit signed, mono or stereo from the channel count, with the loop flag and the
  // memory, accurate and non-blocking flags echoed from the mode given at open.
  unsigned int mode = FSOUND_16BITS | FSOUND_SIGNED;
  mode |= info.channels == 1 ? FSOUND_MONO : FSOUND_STEREO;
  mode |= (info.userFlags & FSOUND_LOOP_NORMAL) ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
  mode |= info.userFlags & (FSOUND_LOADMEMORY | FSOUND_MPEGACCURATE | FSOUND_NONBLOCKING);
  return TError::Set(FMOD_ERR_NONE, mode);
}

signed char FSOUND_Stream_GetFormat(FSOUND_STREAM* stream, int* rate, int* channels, int* kbps) {
  TStreamInfo info;
  TAudioError error = Core().Info(IdOf(stream), info);
  // Modules have no stream format to report, so they fail with NotAvail; null output pointers are
  // skipped.
  if (error == TAudioError::None && info.module) error = TAudioError::NotAvail;
  if (error != TAudioError::None) return TError::Done(error, static_cast<signed char>(0));
  if (rate) *rate = info.rate;
  if (channels) *channels = info.channels;
  if (kbps) *kbps = info.bitRate;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

int FSOUND_Stream_GetLength(FSOUND_STREAM* stream) {
  int64_t bytes = 0;
  TAudioError error = Core().Length(IdOf(stream), TPosUnit::Bytes, bytes);
  if (error != TAudioError::None) return TError::Done(error, 0);
  // Byte lengths above INT_MAX are clamped to INT_MAX.
  return TError::Set(FMOD_ERR_NONE, static_cast<int>(std::min<int64_t>(bytes, INT_MAX)));
}

int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(stream);
  int64_t frames = 0;
  int rate = 0, channels = 0;
  TAudioError error = core.Length(id, TPosUnit::Frames, frames);
  if (error == TAudioError::None) error = core.Format(id, rate, channels);
  if (error != TAudioError::None) return TError::Done(error, 0);
  // For example, 441000 frames at 44100 Hz give 441000 * 1000 / 44100 = 10000 ms.
  return TError::Set(FMOD_ERR_NONE, static_cast<int>(std::min<int64_t>(frames * 1000 / rate, INT_MAX)));
}

unsigned int FSOUND_Stream_GetPosition(FSOUND_STREAM* stream) {
  int64_t bytes = 0;
  TAudioError error = Core().Position(IdOf(stream), TPosUnit::Bytes, bytes);
  if (error != TAudioError::None) return TError::Done(error, 0u);
  // Byte positions above UINT_MAX are clamped to UINT_MAX.
  return TError::Set(FMOD_ERR_NONE, static_cast<unsigned int>(std::min<int64_t>(bytes, UINT_MAX)));
}

signed char FSOUND_Stream_SetPosition(FSOUND_STREAM* stream, unsigned int position) {
  return Ok(Core().SetPosition(IdOf(stream), TPosUnit::Bytes, position));
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* stream) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(stream);
  int64_t frames = 0;
  int rate = 0, channels = 0;
  TAudioError error = core.Position(id, TPosUnit::Frames, frames);
  if (error == TAudioError::None) error = core.Format(id, rate, channels);
  if (error != TAudioError::None) return TError::Done(error, 0);
  // Converts the frame position to milliseconds in the same way as FSOUND_Stream_GetLengthMs.
  return TError::Set(FMOD_ERR_NONE, static_cast<int>(std::min<int64_t>(frames * 1000 / rate, INT_MAX)));
}

signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                         void* userdata) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(stream);
  std::lock_guard lock(Instance().mutex);
  if (!core.Exists(id, false))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  // Any previous callback is removed first, so that each stream has at most one end sync.
  if (auto it = Instance().endSyncs.find(id); it != Instance().endSyncs.end()) {
    core.RemoveSync(id, it->second);
    Instance().endSyncs.erase(it);
  }
  // A null callback only removes the existing one.
  if (!callback) return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
  TAudioError error;
  uint32_t sync = core.AddEndSync(
      id, false,
      [callback, userdata, id](uint32_t) { callback(StreamOf(id), nullptr, 0, userdata); }, error);
  if (!sync) return Ok(error);
  Instance().endSyncs[id] = sync;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

int FSOUND_Stream_Net_GetTitle(FSOUND_STREAM* stream, char* buffer, int size) {
  std::string title;
  // Title returns false for a stream that has no title state, which includes file and memory
  // streams.
  if (!Instance().titles.Title(IdOf(stream), title) || size < 0)
    return TError::Set(FMOD_ERR_INVALID_PARAM, -1);
  if (buffer && size > 0) {
    size_t n = std::min<size_t>(title.size(), static_cast<size_t>(size) - 1);
    while (n > 0 && n < title.size() && (static_cast<unsigned char>(title[n]) & 0xC0) == 0x80) --n;
    std::copy_n(title.data(), n, buffer);
    buffer[n] = '\0';
  }
  // Returns the full title length whatever was copied, so a caller can compare it with size to
  // detect truncation.
  return TError::Set(FMOD_ERR_NONE, static_cast<int>(std::min<size_t>(title.size(), INT_MAX)));
}

signed char FSOUND_Stream_Net_SetTitleCallback(FSOUND_STREAM* stream, FSOUND_TITLECALLBACK callback,
                                               void* userdata) {
  const uint32_t id = IdOf(stream);
  std::string title;
  // This check confirms the stream has title state before any callback is registered.
  if (!Instance().titles.Title(id, title))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  std::lock_guard lock(Instance().mutex);
  if (auto it = Instance().titleSyncs.find(id); it != Instance().titleSyncs.end()) {
    Instance().titles.RemoveSync(id, it->second);
    Instance().titleSyncs.erase(it);
  }
  if (!callback) return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
  uint32_t sync =
      Instance().titles.AddSync(id, [callback, userdata, id](uint32_t, const std::string& text) {
        callback(StreamOf(id), text.c_str(), userdata);
      });
  // AddSync returning 0 is reported as an invalid parameter.
  if (!sync) return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  Instance().titleSyncs[id] = sync;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
  TAudioCore& core = Core();
  std::lock_guard lock(Instance().mutex);
  auto targets = Targets(core, channel);
  // FSOUND_ALL with no live channels succeeds and does nothing.
  if (targets.empty() && channel != FSOUND_ALL)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  for (uint32_t stream : targets) {
    TAudioError error = paused ? core.Pause(stream) : core.Play(stream, false);
    // The first error other than NoPlay stops the loop, leaving channels handled earlier already
    // changed.
    if (error != TAudioError::None && error != TAudioError::NoPlay) return Ok(error);
  }
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_SetVolume(int channel, int volume) {
  TAudioCore& core = Core();
  if (volume < 0 || volume > 255)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  std::lock_guard lock(Instance().mutex);
  auto targets = Targets(core, channel);
  if (targets.empty() && channel != FSOUND_ALL)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  // Maps 0 to 255 onto 0 to 1, as the master volume does.
  for (uint32_t stream : targets) core.SetVolume(stream, static_cast<float>(volume) / 255.0f);
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_SetPan(int channel, int pan) {
  TAudioCore& core = Core();
  if (pan < FSOUND_STEREOPAN || pan > 255)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  // FSOUND_STEREOPAN centres the pan; otherwise 0 gives -128 / 127, clamped to -1, while 128 gives
  // 0 and 255 gives 1.
  float value = pan == FSOUND_STEREOPAN
                    ? 0.0f
                    : std::clamp(static_cast<float>(pan - 128) / 127.0f, -1.0f, 1.0f);
  std::lock_guard lock(Instance().mutex);
  auto targets = Targets(core, channel);
  if (targets.empty() && channel != FSOUND_ALL)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  for (uint32_t stream : targets) core.SetPan(stream, value);
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

signed char FSOUND_GetCurrentLevels(int channel, float* l, float* r) {
  TAudioCore& core = Core();
  if (!l || !r) return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  std::lock_guard lock(Instance().mutex);
  uint32_t stream = Resolve(core, channel);
  // Levels are read for one resolvable channel only.
  if (!stream) return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  float left = 0, right = 0;
  core.Level(stream, left, right);
  *l = left;
  *r = right;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1));
}

// Modules load from a file or from memory only; URLs are not handled, and the last two arguments
// are ignored.
FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* name_or_data, int offset, int length,
                                 unsigned int mode, const int*, int) {
  if (!name_or_data || offset < 0 || length < 0)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<FMUSIC_MODULE*>(nullptr));
  TCreateRequest request;
  request.module = true;
  request.loop = (mode & FSOUND_LOOP_NORMAL) != 0;
  request.userFlags = mode;
  request.offset = offset;
  request.length = length;
  if (mode & FSOUND_LOADMEMORY) {
    if (length <= 0)
      return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<FMUSIC_MODULE*>(nullptr));
    request.from = TCreateRequest::TFrom::Memory;
    request.data = name_or_data;
  } else {
    request.from = TCreateRequest::TFrom::File;
    request.path = name_or_data;
  }
  TAudioError error;
  uint32_t id = Core().Create(request, error);
  return TError::Done(error,
                      id ? reinterpret_cast<FMUSIC_MODULE*>(static_cast<uintptr_t>(id)) : nullptr);
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* mod) {
  return Ok(Core().Release(IdOf(mod), true));
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  if (!core.Exists(id, true))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return Ok(core.Play(id, true));
}

signed char FMUSIC_StopSong(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  if (!core.Exists(id, true))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return Ok(core.Stop(id));
}

signed char FMUSIC_SetPaused(FMUSIC_MODULE* mod, signed char pause) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  TChannelState state;
  if (!core.Exists(id, true) || core.State(id, state) != TAudioError::None)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  // A stopped module cannot be paused or resumed.
  if (state == TChannelState::Stopped)
    return TError::Set(FMOD_ERR_PLAY, static_cast<signed char>(0));
  if (pause)
    return state == TChannelState::Paused ? TError::Set(FMOD_ERR_NONE, static_cast<signed char>(1))
                                          : Ok(core.Pause(id));
  return Ok(core.Play(id, false));
}

signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE* mod, int volume) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  if (!core.Exists(id, true))
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  // Module volume runs from 0 to 256 and is divided by 256, unlike the 0 to 255 range used for
  // channels.
  if (volume < 0 || volume > 256)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return Ok(core.SetVolume(id, static_cast<float>(volume) / 256.0f));
}

int FMUSIC_GetNumOrders(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  int64_t orders = 0;
  if (!core.Exists(id, true)) return TError::Set(FMOD_ERR_INVALID_PARAM, 0);
  TAudioError error = core.Length(id, TPosUnit::Orders, orders);
  return TError::Done(error, error == TAudioError::None ? static_cast<int>(orders) : 0);
}

int FMUSIC_GetOrder(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  int64_t order = 0;
  if (!core.Exists(id, true)) return TError::Set(FMOD_ERR_INVALID_PARAM, -1);
  TAudioError error = core.Position(id, TPosUnit::Orders, order);
  return TError::Done(error, error == TAudioError::None ? static_cast<int>(order) : -1);
}

signed char FMUSIC_SetOrder(FMUSIC_MODULE* mod, int order) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  // Orders are limited to the range 0 to 0xFFFF before they reach the core.
  if (!core.Exists(id, true) || order < 0 || order > 0xFFFF)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return Ok(core.SetPosition(id, TPosUnit::Orders, order));
}

int FMUSIC_GetPatternLength(FMUSIC_MODULE* mod, int orderno) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  int rows = -1;
  if (!core.Exists(id, true)) return TError::Set(FMOD_ERR_INVALID_PARAM, -1);
  TAudioError error = core.PatternRows(id, orderno, rows);
  return TError::Done(error, error == TAudioError::None ? rows : -1);
}

int FMUSIC_GetNumPatterns(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  int count = 0;
  if (!core.Exists(id, true)) return TError::Set(FMOD_ERR_INVALID_PARAM, 0);
  TAudioError error = core.NumPatterns(id, count);
  return TError::Done(error, error == TAudioError::None ? count : 0);
}

signed char FMUSIC_IsPlaying(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  TChannelState state;
  if (!core.Exists(id, true) || core.State(id, state) != TAudioError::None)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  // A stalled module counts as playing, while a paused one does not.
  bool playing = state == TChannelState::Playing || state == TChannelState::Stalled;
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(playing ? 1 : 0));
}

signed char FMUSIC_IsFinished(FMUSIC_MODULE* mod) {
  TAudioCore& core = Core();
  uint32_t id = IdOf(mod);
  bool ended = false;
  if (!core.Exists(id, true) || core.Ended(id, ended) != TAudioError::None)
    return TError::Set(FMOD_ERR_INVALID_PARAM, static_cast<signed char>(0));
  return TError::Set(FMOD_ERR_NONE, static_cast<signed char>(ended ? 1 : 0));
}

}  // extern "C"
