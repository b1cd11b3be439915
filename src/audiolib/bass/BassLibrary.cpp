// libzova-bass.so: the "bass" family's C interface over the audio core. All
// of the library's state is the one TAudioCore of this loaded copy.

#include <algorithm>
#include <cmath>
#include <string>

#include "audiolib/ZovaBass.h"
#include "audiolib/core/AudioCore.h"
#include "audiolib/core/LastError.h"
#include "audiolib/core/LibraryInstance.h"

namespace zova::audiolib {
namespace {

// Everything this copy of the library holds: its core and the names it has
// handed out (see LibraryInstance.h).
TInstanceHolder<TLibraryInstance> g_instance;

// The holder is given an address inside this copy (BASS_GetVersion) and the library's name, and it
// returns this copy's one instance.
TLibraryInstance& Instance() {
  return g_instance.Get(reinterpret_cast<const void*>(&BASS_GetVersion), "libzova-bass");
}

TAudioCore& Core() {
  return Instance().core;
}

// Strings given to C callers (device names, file names) must outlive the local std::string, so
// they are kept by the instance and the returned pointer refers to its copy.
const char* Keep(const std::string& text) {
  return Instance().Keep(text);
}

// Frees the instance when the copy is unloaded (or the process ends) without
// BASS_Free, so that no thread runs code that is no longer mapped.
__attribute__((destructor)) void Unload() {
  g_instance.Destroy();
}

// The family's error codes, and the calling thread's last one.
struct TBassCodes {
  // TLastError<TBassCodes> takes its success code and its mapping from core errors from this
  // struct.
  static constexpr int kOk = BASS_OK;
  static int Code(TAudioError error);
};
using TError = TLastError<TBassCodes>;

// NotReady and NoChannel share BASS_ERROR_NOTAVAIL with NotAvail, so callers cannot tell the three
// apart. The final return covers values outside the listed enumerators.
int TBassCodes::Code(TAudioError error) {
  switch (error) {
    case TAudioError::None:
      return BASS_OK;
    case TAudioError::NotInit:
      return BASS_ERROR_INIT;
    case TAudioError::Already:
      return BASS_ERROR_ALREADY;
    case TAudioError::Device:
      return BASS_ERROR_DEVICE;
    case TAudioError::Handle:
      return BASS_ERROR_HANDLE;
    case TAudioError::FileOpen:
      return BASS_ERROR_FILEOPEN;
    case TAudioError::FileForm:
      return BASS_ERROR_FILEFORM;
    case TAudioError::Memory:
      return BASS_ERROR_MEM;
    case TAudioError::IllegalParam:
      return BASS_ERROR_ILLPARAM;
    case TAudioError::NotAvail:
      return BASS_ERROR_NOTAVAIL;
    case TAudioError::NoPlay:
      return BASS_ERROR_NOPLAY;
    case TAudioError::Position:
      return BASS_ERROR_POSITION;
    case TAudioError::Timeout:
      return BASS_ERROR_TIMEOUT;
    case TAudioError::Network:
      return BASS_ERROR_NONET;
    case TAudioError::NotReady:
      return BASS_ERROR_NOTAVAIL;
    case TAudioError::NoChannel:
      return BASS_ERROR_NOTAVAIL;
    case TAudioError::Unknown:
      return BASS_ERROR_UNKNOWN;
  }
  return BASS_ERROR_UNKNOWN;
}

// Returns 1 when error is None and 0 otherwise, recording the error as the thread's last one:
// Ok(TAudioError::Handle) returns 0.
int Ok(TAudioError error) {
  return TError::Done(error, error == TAudioError::None ? 1 : 0);
}

// Asf is reported as WMA. Any kind not listed here is reported as MUSIC_OTHER.
uint32_t CType(TStreamKind kind) {
  switch (kind) {
    case TStreamKind::Wav:
      return BASS_CTYPE_STREAM_WAV;
    case TStreamKind::Mp3:
      return BASS_CTYPE_STREAM_MP3;
    case TStreamKind::Ogg:
      return BASS_CTYPE_STREAM_OGG;
    case TStreamKind::Flac:
      return BASS_CTYPE_STREAM_FLAC;
    case TStreamKind::Opus:
      return BASS_CTYPE_STREAM_OPUS;
    case TStreamKind::Mp4:
      return BASS_CTYPE_STREAM_MP4;
    case TStreamKind::Asf:
      return BASS_CTYPE_STREAM_WMA;
    case TStreamKind::Mod:
      return BASS_CTYPE_MUSIC_MOD;
    case TStreamKind::Xm:
      return BASS_CTYPE_MUSIC_XM;
    case TStreamKind::It:
      return BASS_CTYPE_MUSIC_IT;
    case TStreamKind::S3m:
      return BASS_CTYPE_MUSIC_S3M;
    default:
      return BASS_CTYPE_MUSIC_OTHER;
  }
}

// Only the exact byte or music-order mode is accepted, so a mode with other bits set fails. unit
// is left untouched on false.
bool PosUnit(uint32_t mode, TPosUnit& unit) {
  if (mode == BASS_POS_BYTE) {
    unit = TPosUnit::Bytes;
    return true;
  }
  if (mode == BASS_POS_MUSIC_ORDER) {
    unit = TPosUnit::Orders;
    return true;
  }
  return false;
}

// Shared by StreamCreateFile and MusicLoad. A nonzero mem makes file a pointer to data, otherwise
// a NUL-terminated path. Offsets or lengths above INT64_MAX turn negative in the casts, and the
// core refuses them for memory. detail is handed to Done along with the core error.
uint32_t Create(TCreateRequest& request, int mem, const void* file, uint64_t offset,
                uint64_t length) {
  if (!file) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
  if (mem) {
    request.from = TCreateRequest::TFrom::Memory;
    request.data = file;
  } else {
    request.from = TCreateRequest::TFrom::File;
    request.path = static_cast<const char*>(file);
  }
  request.offset = static_cast<int64_t>(offset);
  request.length = static_cast<int64_t>(length);
  TAudioError error;
  std::string detail;  // why a file could not be opened
  uint32_t handle = Core().Create(request, error, &detail);
  return TError::Done(error, handle, std::move(detail));
}

}  // namespace
}  // namespace zova::audiolib

using namespace zova::audiolib;

extern "C" {

uint32_t BASS_GetVersion(void) {
  TError::Set(BASS_OK);
  // The family's high version sits in the upper 16 bits with 0x0001 below it.
  return (BASS_VERSION_HIGH << 16) | 0x0001;
}

int BASS_ErrorGetCode(void) {
  return TError::Get();
}

const char* BASS_ErrorGetText(void) {
  return TError::Text().c_str();
}

// Device 0 makes the core enumerate devices again, while other indices use the cached list. Every
// listed device is marked enabled. INIT is set only for the device the core is initialised on,
// since Device returns -1 otherwise.
int BASS_GetDeviceInfo(uint32_t device, BASS_DEVICEINFO* info) {
  if (!info) return TError::Set(BASS_ERROR_ILLPARAM, 0);
  TAudioCore& core = Core();
  auto devices = core.Devices(device == 0);
  if (device >= devices.size()) return TError::Set(BASS_ERROR_DEVICE, 0);
  const TDeviceInfo& d = devices[device];
  info->name = Keep(d.name);
  info->driver = Keep(d.driver);
  info->flags = BASS_DEVICE_ENABLED;
  if (d.kind == TDeviceKind::DefaultOutput) info->flags |= BASS_DEVICE_DEFAULT;
  if (core.Device() == static_cast<int>(device)) info->flags |= BASS_DEVICE_INIT;
  return TError::Set(BASS_OK, 1);
}

// The whole config is read, one field changed and all of it written back. The value is capped at
// 2^30 so the int cast stays positive: 0xFFFFFFFF becomes 1073741824. A prebuffer above 100
// percent is refused, and an unknown option leaves the config untouched.
int BASS_SetConfig(uint32_t option, uint32_t value) {
  TAudioCore& core = Core();
  TCoreConfig config = core.Config();
  int v = static_cast<int>(std::min<uint32_t>(value, 1u << 30));
  switch (option) {
    case BASS_CONFIG_BUFFER:
      config.bufferMs = v;
      break;
    case BASS_CONFIG_UPDATEPERIOD:
      config.periodMs = v;
      break;
    case BASS_CONFIG_NET_TIMEOUT:
      config.netTimeoutMs = v;
      break;
    case BASS_CONFIG_NET_BUFFER:
      config.netBufferMs = v;
      break;
    case BASS_CONFIG_NET_PREBUF:
      if (v > 100) return TError::Set(BASS_ERROR_ILLPARAM, 0);
      config.netPrebufPercent = v;
      break;
    default:
      return TError::Set(BASS_ERROR_ILLTYPE, 0);
  }
  core.SetConfig(config);
  return TError::Set(BASS_OK, 1);
}

// An unknown option returns 0xFFFFFFFF with ILLTYPE.
uint32_t BASS_GetConfig(uint32_t option) {
  TCoreConfig config = Core().Config();
  switch (option) {
    case BASS_CONFIG_BUFFER:
      return TError::Set(BASS_OK, static_cast<uint32_t>(config.bufferMs));
    case BASS_CONFIG_UPDATEPERIOD:
      return TError::Set(BASS_OK, static_cast<uint32_t>(config.periodMs));
    case BASS_CONFIG_NET_TIMEOUT:
      return TError::Set(BASS_OK, static_cast<uint32_t>(config.netTimeoutMs));
    case BASS_CONFIG_NET_BUFFER:
      return TError::Set(BASS_OK, static_cast<uint32_t>(config.netBufferMs));
    case BASS_CONFIG_NET_PREBUF:
      return TError::Set(BASS_OK, static_cast<uint32_t>(config.netPrebufPercent));
    default:
      return TError::Set(BASS_ERROR_ILLTYPE, 0xFFFFFFFFu);
  }
}

// Flags, window and class arguments are ignored. Rates above 1,000,000 are refused here, and the
// core accepts only 4000..192000.
int BASS_Init(int device, uint32_t freq, uint32_t, void*, const void*) {
  if (freq > 1000000) return TError::Set(BASS_ERROR_ILLPARAM, 0);
  return Ok(Core().Init(device, static_cast<int>(freq)));
}

// The call succeeds only when the core is already initialised on that device. Another valid device
// gives INIT and an index past the cached list gives DEVICE.
int BASS_SetDevice(uint32_t device) {
  TAudioCore& core = Core();
  if (core.Initialised() && core.Device() == static_cast<int>(device))
    return TError::Set(BASS_OK, 1);
  if (device >= core.Devices(false).size()) return TError::Set(BASS_ERROR_DEVICE, 0);
  return TError::Set(BASS_ERROR_INIT, 0);
}

uint32_t BASS_GetDevice(void) {
  int device = Core().Device();
  if (device < 0) return TError::Set(BASS_ERROR_INIT, 0xFFFFFFFFu);
  return TError::Set(BASS_OK, static_cast<uint32_t>(device));
}

// Titles are forgotten only when the core really freed itself. Unknown from Free means the call
// came from a notification, reported as BUSY.
int BASS_Free(void) {
  TAudioError error = Core().Free();
  if (error == TAudioError::None) Instance().titles.ForgetAll();
  if (error == TAudioError::Unknown) return TError::Set(BASS_ERROR_BUSY, 0);  // from a notification
  return Ok(error);
}

int BASS_Stop(void) {
  TAudioCore& core = Core();
  if (!core.Initialised()) return TError::Set(BASS_ERROR_INIT, 0);
  core.StopAll();
  return TError::Set(BASS_OK, 1);
}

int BASS_SetVolume(float volume) {
  TAudioCore& core = Core();
  if (!core.Initialised()) return TError::Set(BASS_ERROR_INIT, 0);
  // NaN fails both comparisons and is refused.
  if (!(volume >= 0.0f && volume <= 1.0f)) return TError::Set(BASS_ERROR_ILLPARAM, 0);
  core.SetMasterVolume(volume);
  return TError::Set(BASS_OK, 1);
}

float BASS_GetVolume(void) {
  TAudioCore& core = Core();
  if (!core.Initialised()) return TError::Set(BASS_ERROR_INIT, -1.0f);
  return TError::Set(BASS_OK, core.MasterVolume());
}

// PRESCAN asks for accurate decoding. The 8-bit and float bits are removed from the flags later
// reported by BASS_ChannelGetInfo. A memory stream of length 0 is refused before anything is
// created.
HSTREAM BASS_StreamCreateFile(int mem, const void* file, uint64_t offset, uint64_t length,
                              uint32_t flags) {
  TCreateRequest request;
  request.stream.accurate = (flags & BASS_STREAM_PRESCAN) != 0;
  request.stream.mono = (flags & BASS_SAMPLE_MONO) != 0;
  request.loop = (flags & BASS_SAMPLE_LOOP) != 0;
  request.userFlags = flags & ~(BASS_SAMPLE_8BITS | BASS_SAMPLE_FLOAT);
  if (mem && length == 0) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
  return Create(request, mem, file, offset, length);
}

HSTREAM BASS_StreamCreateURL(const char* url, uint32_t offset, uint32_t flags,
                             BASS_DOWNLOADPROC* proc, void*) {
  // Offsets and download callbacks are not supported and are refused.
  if (!url || offset != 0 || proc) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
  TCreateRequest request;
  request.from = TCreateRequest::TFrom::Url;
  request.path = url;
  request.stream.mono = (flags & BASS_SAMPLE_MONO) != 0;
  // URL streams never loop, and LOOP is also removed from the reported flags.
  request.loop = false;
  request.userFlags = flags & ~(BASS_SAMPLE_8BITS | BASS_SAMPLE_FLOAT | BASS_SAMPLE_LOOP);
  // The title keeper sees the request before the core does, and it is tied to the handle once
  // Create returns.
  auto titles = Instance().titles.Prepare(request);
  TAudioError error;
  std::string detail;
  uint32_t handle = Core().Create(request, error, &detail);
  Instance().titles.Attach(handle, std::move(titles));
  return TError::Done(error, handle, std::move(detail));
}

HMUSIC BASS_MusicLoad(int mem, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                      uint32_t freq) {
  // A freq of 0 lets the core use the mix rate; any other value must be 4000..192000.
  if (freq != 0 && (freq < 4000 || freq > 192000)) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
  if (mem && length == 0) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
  TCreateRequest request;
  request.module = true;
  request.loop = (flags & BASS_SAMPLE_LOOP) != 0;
  request.userFlags = flags & ~(BASS_SAMPLE_8BITS | BASS_SAMPLE_FLOAT);
  TModuleOptions& options = request.moduleOptions;
  options.rate = static_cast<int>(freq);
  options.mono = (flags & BASS_SAMPLE_MONO) != 0;
  options.stopBack = (flags & BASS_MUSIC_STOPBACK) != 0;
  // The later test wins when both flags are set: RAMPS over RAMP, PT1MOD over FT2MOD, SURROUND2
  // over SURROUND.
  if (flags & BASS_MUSIC_RAMP) options.rampStrength = 2;
  if (flags & BASS_MUSIC_RAMPS) options.rampStrength = 5;
  if (flags & BASS_MUSIC_FT2MOD) options.amigaResampler = 0;
  if (flags & BASS_MUSIC_PT1MOD) options.amigaResampler = 1;
  if (flags & BASS_MUSIC_SURROUND) options.stereoSeparation = 150;
  if (flags & BASS_MUSIC_SURROUND2) options.stereoSeparation = 200;
  return Create(request, mem, file, offset, length);
}

// Only non-module channels are released, and titles are forgotten only on success.
int BASS_StreamFree(HSTREAM handle) {
  TAudioError error = Core().Release(handle, false);
  if (error == TAudioError::None) Instance().titles.Forget(handle);
  return Ok(error);
}

// A stream handle passed here fails with a handle error, as the core requires a module.
int BASS_MusicFree(HMUSIC handle) {
  return Ok(Core().Release(handle, true));
}

int BASS_ChannelPlay(uint32_t handle, int restart) {
  return Ok(Core().Play(handle, restart != 0));
}

int BASS_ChannelStop(uint32_t handle) {
  return Ok(Core().Stop(handle));
}

int BASS_ChannelPause(uint32_t handle) {
  return Ok(Core().Pause(handle));
}

uint32_t BASS_ChannelIsActive(uint32_t handle) {
  TChannelState state = TChannelState::Stopped;
  TAudioError error = Core().State(handle, state);
  // On error the stopped state is returned with the error recorded.
  if (error != TAudioError::None)
    return TError::Done(error, static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
  switch (state) {
    case TChannelState::Playing:
      return TError::Set(BASS_OK, static_cast<uint32_t>(BASS_ACTIVE_PLAYING));
    case TChannelState::Stalled:
      return TError::Set(BASS_OK, static_cast<uint32_t>(BASS_ACTIVE_STALLED));
    case TChannelState::Paused:
      return TError::Set(BASS_OK, static_cast<uint32_t>(BASS_ACTIVE_PAUSED));
    case TChannelState::Stopped:
      break;
  }
  return TError::Set(BASS_OK, static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
}

int BASS_ChannelSetAttribute(uint32_t handle, uint32_t attrib, float value) {
  TAudioCore& core = Core();
  switch (attrib) {
    case BASS_ATTRIB_VOL:
      return Ok(core.SetVolume(handle, value));
    case BASS_ATTRIB_PAN:
      return Ok(core.SetPan(handle, value));
    // The tempo is only for modules: an existing stream gives ILLTYPE and an unknown handle gives
    // HANDLE. A value in (0,1] is scaled by 255 and rounded: 0.5 gives 127.5, stored as 128.
    case BASS_ATTRIB_MUSIC_BPM: {
      if (!core.Exists(handle, true))
        return TError::Set(core.Exists(handle, false) ? BASS_ERROR_ILLTYPE : BASS_ERROR_HANDLE, 0);
      if (!(value > 0.0f && value <= 1.0f)) return TError::Set(BASS_ERROR_ILLPARAM, 0);
      return Ok(core.SetTempo(handle, std::round(value * 255.0)));
    }
    // Frequency and bitrate are read-only, so any existing channel gets ILLTYPE.
    case BASS_ATTRIB_FREQ:
    case BASS_ATTRIB_BITRATE:
      return TError::Set(core.Exists(handle, false) || core.Exists(handle, true)
                             ? BASS_ERROR_ILLTYPE
                             : BASS_ERROR_HANDLE,
                         0);
    default:
      return TError::Set(BASS_ERROR_ILLTYPE, 0);
  }
}

int BASS_ChannelGetAttribute(uint32_t handle, uint32_t attrib, float* value) {
  if (!value) return TError::Set(BASS_ERROR_ILLPARAM, 0);
  TAudioCore& core = Core();
  TAudioError error;
  switch (attrib) {
    case BASS_ATTRIB_VOL:
      error = core.Volume(handle, *value);
      break;
    case BASS_ATTRIB_PAN:
      error = core.Pan(handle, *value);
      break;
    // The stored tempo is divided back by 255, so 128 reads as about 0.502. A channel that is not
    // a module (NotAvail) gets ILLTYPE.
    case BASS_ATTRIB_MUSIC_BPM: {
      double bpm = 0;
      error = core.Tempo(handle, bpm);
      if (error == TAudioError::NotAvail) return TError::Set(BASS_ERROR_ILLTYPE, 0);
      if (error == TAudioError::None) *value = static_cast<float>(bpm / 255.0);
      break;
    }
    case BASS_ATTRIB_FREQ:
    case BASS_ATTRIB_BITRATE: {
      TStreamInfo info;
      // Both attributes need a ready channel; *value is written only on success.
      error = core.Info(handle, info);
      if (error == TAudioError::None)
        *value = static_cast<float>(attrib == BASS_ATTRIB_FREQ ? info.rate : info.bitRate);
      break;
    }
    default:
      return TError::Set(BASS_ERROR_ILLTYPE, 0);
  }
  return Ok(error);
}

int BASS_ChannelGetInfo(uint32_t handle, BASS_CHANNELINFO* info) {
  if (!info) return TError::Set(BASS_ERROR_ILLPARAM, 0);
  TStreamInfo stream;
  TAudioError error = Core().Info(handle, stream);
  if (error != TAudioError::None) return Ok(error);
  info->freq = static_cast<uint32_t>(stream.rate);
  info->chans = static_cast<uint32_t>(stream.channels);
  info->flags = stream.userFlags;
  info->ctype = CType(stream.kind);
  // The original resolution is always reported as 16. The filename is empty for memory channels,
  // as the core stores no path for them.
  info->origres = 16;
  info->filename = Keep(stream.path);
  return TError::Set(BASS_OK, 1);
}

uint64_t BASS_ChannelGetLength(uint32_t handle, uint32_t mode) {
  TPosUnit unit;
  if (!PosUnit(mode, unit)) return TError::Set(BASS_ERROR_ILLTYPE, ~0ull);
  int64_t value = 0;
  TAudioError error = Core().Length(handle, unit, value);
  // Any failure returns all bits set.
  if (error != TAudioError::None) return TError::Done(error, ~0ull);
  return TError::Set(BASS_OK, static_cast<uint64_t>(value));
}

uint64_t BASS_ChannelGetPosition(uint32_t handle, uint32_t mode) {
  TPosUnit unit;
  if (!PosUnit(mode, unit)) return TError::Set(BASS_ERROR_ILLTYPE, ~0ull);
  int64_t value = 0;
  TAudioError error = Core().Position(handle, unit, value);
  if (error != TAudioError::None) return TError::Done(error, ~0ull);
  return TError::Set(BASS_OK, static_cast<uint64_t>(value));
}

int BASS_ChannelSetPosition(uint32_t handle, uint64_t pos, uint32_t mode) {
  TPosUnit unit;
  if (!PosUnit(mode, unit)) return TError::Set(BASS_ERROR_ILLTYPE, 0);
  // Positions above 2^62 are refused so that the int64 cast stays non-negative.
  if (pos > (1ull << 62)) return TError::Set(BASS_ERROR_POSITION, 0);
  return Ok(Core().SetPosition(handle, unit, static_cast<int64_t>(pos)));
}

double BASS_ChannelBytes2Seconds(uint32_t handle, uint64_t pos) {
  int rate = 0, channels = 0;
  TAudioError error = Core().Format(handle, rate, channels);
  if (error != TAudioError::None) return TError::Done(error, -1.0);
  // Samples are taken as 16-bit: 44100 Hz stereo is 176400 bytes a second, so 352800 bytes gives
  // 2.0 s.
  double bytesPerSecond = static_cast<double>(rate) * channels * 2;
  return TError::Set(BASS_OK, static_cast<double>(pos) / bytesPerSecond);
}

uint64_t BASS_ChannelSeconds2Bytes(uint32_t handle, double seconds) {
  int rate = 0, channels = 0;
  TAudioError error = Core().Format(handle, rate, channels);
  if (error != TAudioError::None) return TError::Done(error, ~0ull);
  // NaN and negative seconds are refused.
  if (!(seconds >= 0)) return TError::Set(BASS_ERROR_ILLPARAM, ~0ull);
  // Frames are truncated before the multiply, so the result is whole frames: 1.5 s at 44100 Hz
  // stereo gives 66150 frames, 264600 bytes.
  auto frames = static_cast<uint64_t>(seconds * rate);
  return TError::Set(BASS_OK, frames * static_cast<uint64_t>(channels) * 2);
}

uint32_t BASS_ChannelGetLevel(uint32_t handle) {
  float left = 0, right = 0;
  TAudioError error = Core().Level(handle, left, right);
  // A channel that is not playing gives 0 rather than the all-ones error value.
  if (error == TAudioError::NoPlay) return TError::Set(BASS_ERROR_NOPLAY, 0u);
  if (error != TAudioError::None) return TError::Done(error, 0xFFFFFFFFu);
  // Each side is scaled by 32768 and rounded, left in the low 16 bits and right above: full scale
  // gives 0x8000 on each side.
  auto l = static_cast<uint32_t>(std::lround(left * 32768.0f));
  auto r = static_cast<uint32_t>(std::lround(right * 32768.0f));
  return TError::Set(BASS_OK, l | (r << 16));
}

HSYNC BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t, BASS_SYNCPROC* proc,
                          void* user) {
  // Title syncs live in the title keeper, so only channels it holds a title for accept them;
  // another existing channel gives ILLTYPE. Each callback gets data 0 and the channel's own
  // handle.
  if (type == BASS_SYNC_META) {
    if (!proc) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
    std::string title;
    if (!Instance().titles.Title(handle, title))
      return TError::Set(Core().Exists(handle, false) ? BASS_ERROR_ILLTYPE : BASS_ERROR_HANDLE, 0u);
    HSYNC sync = Instance().titles.AddSync(
        handle,
        [proc, user, handle](uint32_t id, const std::string&) { proc(id, handle, 0, user); });
    return sync ? TError::Set(BASS_OK, sync) : TError::Set(BASS_ERROR_HANDLE, 0u);
  }
  // Apart from the title sync, only END syncs are accepted, optionally ONETIME. The position
  // argument is ignored.
  if ((type & ~BASS_SYNC_ONETIME) != BASS_SYNC_END) return TError::Set(BASS_ERROR_ILLTYPE, 0u);
  if (!proc) return TError::Set(BASS_ERROR_ILLPARAM, 0u);
  TAudioError error;
  HSYNC sync = Core().AddEndSync(
      handle, (type & BASS_SYNC_ONETIME) != 0,
      [proc, user, handle](uint32_t id) { proc(id, handle, 0, user); }, error);
  return TError::Done(error, sync);
}

int BASS_ChannelRemoveSync(uint32_t handle, HSYNC sync) {
  // Title-sync ids carry kSyncBit, which routes their removal to the title keeper instead of the
  // core.
  if (sync & TRadioTitles::kSyncBit)
    return Instance().titles.RemoveSync(handle, sync) ? TError::Set(BASS_OK, 1)
                                                      : TError::Set(BASS_ERROR_HANDLE, 0);
  return Ok(Core().RemoveSync(handle, sync));
}

int BASS_ChannelGetStreamTitle(uint32_t handle, char* buffer, uint32_t size) {
  std::string title;
  if (!Instance().titles.Title(handle, title)) return TError::Set(BASS_ERROR_HANDLE, -1);
  // A null buffer or size 0 only asks for the length. At most size-1 bytes are copied.
  if (buffer && size > 0) {
    size_t n = std::min<size_t>(title.size(), size - 1);
    // Not inside a character.
    while (n > 0 && n < title.size() && (static_cast<unsigned char>(title[n]) & 0xC0) == 0x80) --n;
    std::copy_n(title.data(), n, buffer);
    buffer[n] = '\0';
  }
  // The full title length is returned, not the count copied (capped at INT32_MAX), so a caller can
  // see the cut.
  return TError::Set(BASS_OK, static_cast<int>(std::min<size_t>(title.size(), INT32_MAX)));
}

}  // extern "C"
