/*
 * Runs one audio engine: TAudioCore owns the output sink, the mixer and a map from id to
 * TMixStream, all guarded by state_.mutex. Init opens a sink for the chosen device and starts the
 * mixer. Create builds a stream's source and decoder without holding the lock, then files it under
 * a fresh id. Most other methods lock, look the id up and act on that stream, calling
 * TakeBackAhead when a change must be heard at once and Wake to let the mixer go on. Free stops
 * the mixer first, then moves the streams and sink out and destroys them after the lock is
 * released.
 */
#include "audiolib/core/AudioCore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "audiolib/core/MixStream.h"
#include "audiolib/decoders/NetStream.h"
#include "audiolib/sinks/Sink.h"
#include "audiolib/sources/FileByteSource.h"
#include "audiolib/sources/MemoryByteSource.h"

namespace zova::audiolib {
namespace {

// Memory requests need data, a positive length and a non-negative offset, else IllegalParam; a
// request length or offset above INT64_MAX arrives here negative from the C interface and is
// refused. Any other request is opened as a path, and a failed open sets FileOpen while Open may
// fill detail with the reason. Url requests never come here, because Create handles them first.
std::unique_ptr<TByteSource> OpenSource(const TCreateRequest& request, TAudioError& error,
                                        std::string* detail) {
  if (request.from == TCreateRequest::TFrom::Memory) {
    if (!request.data || request.length <= 0 || request.offset < 0) {
      error = TAudioError::IllegalParam;
      return nullptr;
    }
    return std::make_unique<TMemoryByteSource>(
        static_cast<const char*>(request.data) + request.offset, request.length);
  }
  auto file = TFileByteSource::Open(request.path, request.offset, request.length, detail);
  if (!file) error = TAudioError::FileOpen;
  return file;
}

}  // namespace

// The first id is 0x1000 plus a random value below 0x70000000, so it lies between 0x1000 and
// 0x70000FFF; later ids count up from there.
TAudioCore::TAudioCore(std::string name) : name_(std::move(name)) {
  std::random_device random;
  nextId_ = 0x1000 + random() % 0x70000000u;
}

// Free returns NotInit at once when the core was never initialised, so destroying an unused core
// does nothing more.
TAudioCore::~TAudioCore() {
  Free();
}

TCoreConfig TAudioCore::Config() const {
  TAnnotatedLock lock(state_.mutex);
  return config_;
}

void TAudioCore::SetConfig(const TCoreConfig& config) {
  TAnnotatedLock lock(state_.mutex);
  config_ = config;
}

// The list is enumerated again only on a refresh or on first use. Two refreshes at the same time
// both enumerate, and the one that takes the lock last is the list kept.
std::vector<TDeviceInfo> TAudioCore::Devices(bool refresh) {
  {
    TAnnotatedLock lock(state_.mutex);
    if (devicesRead_ && !refresh) return devices_;
  }
  auto devices = TDeviceList::Enumerate();  // may talk to a sound server: not under the lock
  TAnnotatedLock lock(state_.mutex);
  devices_ = devices;
  devicesRead_ = true;
  return devices_;
}

// Device -1 means device 1. Devices 0 and 1 are built here, so only a higher index enumerates. The
// buffer is clamped to 20..5000 ms and the period to 5 ms..buffer. initialised_ is checked again
// after the sink opens, because that happens outside the lock; if another Init won, the new sink
// is dropped on return. The period in frames is rate * periodMs / 1000 with a floor of 64: 48000
// Hz at 10 ms gives 480, and 4000 Hz at 5 ms gives 20, raised to 64.
TAudioError TAudioCore::Init(int device, int rate) {
  if (device == -1) device = 1;
  if (rate < 4000 || rate > 192000) return TAudioError::IllegalParam;
  {
    TAnnotatedLock lock(state_.mutex);
    if (initialised_) return TAudioError::Already;
  }
  // The first two devices are always there: no need to ask a sound server.
  std::vector<TDeviceInfo> devices = {{TDeviceKind::NoSound, "No sound", ""},
                                      {TDeviceKind::DefaultOutput, "Default output", ""}};
  if (device > 1) devices = Devices(true);
  if (device < 0 || device >= static_cast<int>(devices.size())) return TAudioError::Device;
  TCoreConfig config = Config();
  TSinkSettings settings;
  settings.rate = rate;
  settings.bufferMs = std::clamp(config.bufferMs, 20, 5000);
  settings.periodMs = std::clamp(config.periodMs, 5, settings.bufferMs);
  settings.wavName = name_ + ".wav";
  settings.clientName = "ZOVA";
  std::string warning;
  auto sink = TDeviceList::OpenSink(devices[static_cast<size_t>(device)], settings, warning);
  if (!warning.empty())
    std::fprintf(stderr, "zova audio (%s): %s\n", name_.c_str(), warning.c_str());
  if (!sink) return TAudioError::Device;

  TAnnotatedLock lock(state_.mutex);
  if (initialised_) return TAudioError::Already;
  initialised_ = true;
  // Creates that began before this Init see a different generation and discard their stream.
  ++generation_;
  state_.quit = false;
  device_ = device;
  state_.rate = rate;
  state_.period = std::max(64, rate * settings.periodMs / 1000);
  state_.sink = std::move(sink);
  mixer_.Start();
  return TAudioError::None;
}

// quit is set under the lock, but the mixer is joined without it. The streams and sink are then
// taken out together, so no later call finds a stream without a sink.
TAudioError TAudioCore::Free() {
  std::map<uint32_t, std::unique_ptr<TMixStream>> streams;
  std::unique_ptr<TSink> sink;
  {
    TAnnotatedLock lock(state_.mutex);
    if (!initialised_) return TAudioError::NotInit;
    // A notification cannot free the instance it runs in.
    if (mixer_.OnItsThreads()) return TAudioError::Unknown;
    state_.quit = true;
    // The mixer may be waiting on its sink (ahead of a steady clock, for
    // seconds): it ends now, not when that wait is over.
    if (state_.sink) state_.sink->Interrupt();
  }
  mixer_.Join();
  {
    TAnnotatedLock lock(state_.mutex);
    streams.swap(state_.streams);
    sink = std::move(state_.sink);
    initialised_ = false;
    device_ = -1;
  }
  streams.clear();  // joins network and opening threads, outside the lock
  sink.reset();
  return TAudioError::None;
}

bool TAudioCore::Initialised() const {
  TAnnotatedLock lock(state_.mutex);
  return initialised_;
}

int TAudioCore::Device() const {
  TAnnotatedLock lock(state_.mutex);
  return initialised_ ? device_ : -1;
}

int TAudioCore::MixRate() const {
  TAnnotatedLock lock(state_.mutex);
  return initialised_ ? state_.rate : 0;
}

void TAudioCore::SetMasterVolume(float volume) {
  TAnnotatedLock lock(state_.mutex);
  state_.master = std::clamp(volume, 0.0f, 1.0f);
}

float TAudioCore::MasterVolume() const {
  TAnnotatedLock lock(state_.mutex);
  return state_.master;
}

// The mixer runs only while initialised, so mixed-ahead audio is taken back only then; the streams
// are stopped either way.
void TAudioCore::StopAll() {
  TAnnotatedLock lock(state_.mutex);
  if (initialised_) mixer_.TakeBackAhead();
  for (auto& [id, stream] : state_.streams) stream->Stop();
}

// --- streams ---

uint32_t TAudioCore::Create(const TCreateRequest& request, TAudioError& error,
                            std::string* detail) {
  // The generation, rate, config and id are read under the lock and used later, when the slow
  // opening runs without it. The id loop skips 0 and any live id, and nextId_ wraps around at
  // 2^32. On an early return the stream is destroyed, and no id is filed.
  error = TAudioError::None;
  uint64_t generation;
  int rate;
  TCoreConfig config;
  uint32_t id;
  {
    TAnnotatedLock lock(state_.mutex);
    if (!initialised_) {
      error = TAudioError::NotInit;
      return 0;
    }
    generation = generation_;
    rate = state_.rate;
    config = config_;
    // Ids are never given twice, so a stale handle can never reach another stream.
    do {
      id = nextId_++;
    } while (id == 0 || state_.streams.count(id));
  }
  std::string path = request.from == TCreateRequest::TFrom::Memory ? std::string() : request.path;
  auto stream = std::make_unique<TMixStream>(id, request.module, request.userFlags, path);
  stream->SetLoop(request.loop);

  if (request.from == TCreateRequest::TFrom::Url) {
    // A module cannot come from a URL, so this fails with FileOpen.
    if (request.module) {
      error = TAudioError::FileOpen;
      return 0;
    }
    TNetSettings net;
    // The timeout is at least 100 ms and the net buffer is clamped to 500..60000 ms. accurate is
    // turned off for network streams.
    net.timeoutMs = std::max(100, config.netTimeoutMs);
    net.bufferMs = std::clamp(config.netBufferMs, 500, 60000);
    net.prebufPercent = config.netPrebufPercent;
    net.onTitle = request.onTitle;
    TStreamOptions options = request.stream;
    options.accurate = false;
    auto netStream = std::make_unique<TNetStream>(request.path, net, options);
    netStream->Start();
    // A background request does not wait. Otherwise a stream that never becomes ready fails with
    // its own error and text, or with FileForm if it reports none.
    if (!request.background && !netStream->WaitReady()) {
      error = netStream->Error();
      if (detail != nullptr) *detail = netStream->ErrorText();
      if (error == TAudioError::None) error = TAudioError::FileForm;
      return 0;
    }
    stream->SetNetStream(std::move(netStream));
  } else {
    auto source = OpenSource(request, error, detail);
    if (!source) return 0;
    if (request.module) {
      TModuleOptions options = request.moduleOptions;
      // A rate of 0 or less from the caller means the mix rate read under the lock above.
      if (options.rate <= 0) options.rate = rate;
      options.loop = request.loop;
      auto decoder = TModuleDecoder::Open(*source, options, error);
      if (!decoder) return 0;
      stream->SetDecoder(std::move(decoder));
    } else if (request.background) {
      TStreamOptions options = request.stream;
      // The decoder is opened later from a copy of the options; until then FindReady reports the
      // stream as NotReady.
      stream->OpenInBackground(std::move(source),
                               [options](std::unique_ptr<TByteSource> src, TAudioError& err) {
                                 return TFormatProbe::OpenStream(std::move(src), options, err);
                               });
    } else {
      auto decoder = TFormatProbe::OpenStream(std::move(source), request.stream, error);
      if (!decoder) return 0;
      stream->SetDecoder(std::move(decoder));
    }
  }

  // dropped is declared before the lock, so the lock is released first and the stream is destroyed
  // after it.
  std::unique_ptr<TMixStream> dropped;
  TAnnotatedLock lock(state_.mutex);
  if (!initialised_ || generation_ != generation) {
    error = TAudioError::NotInit;
    dropped = std::move(stream);  // destroyed after the lock is released
    return 0;
  }
  state_.streams[id] = std::move(stream);
  return id;
}

// The caller holds the lock. A stream that is not Ready at the mix rate is still opening
// (NotReady) or has failed (FileForm).
TMixStream* TAudioCore::FindReady(uint32_t id, TAudioError& error) const {
  TMixStream* stream = state_.Find(id);
  if (!stream) {
    error = TAudioError::Handle;
    return nullptr;
  }
  if (!stream->Ready(state_.rate)) {
    error =
        stream->OpenState() == TOpenState::Failed ? TAudioError::FileForm : TAudioError::NotReady;
    return nullptr;
  }
  error = TAudioError::None;
  return stream;
}

// The output is 16-bit, so a frame is channels * 2 bytes: 4 for stereo.
int TAudioCore::BytesPerFrame(TMixStream& stream) const {
  return stream.Decoder()->Format().channels * 2;
}

// The module flag must match the stream's kind, so freeing a module as a stream gives Handle. Its
// pending notices are dropped and any running notification is awaited before the stream is
// destroyed outside the lock.
TAudioError TAudioCore::Release(uint32_t id, bool module) {
  std::unique_ptr<TMixStream> doomed;
  {
    TAnnotatedLock lock(state_.mutex);
    auto it = state_.streams.find(id);
    if (it == state_.streams.end() || it->second->IsModule() != module) return TAudioError::Handle;
    doomed = std::move(it->second);
    state_.streams.erase(it);
    mixer_.ForgetNotices(id);
    // Its notification may be running on the notification thread: wait for it
    // to return, unless this call comes from that very notification.
    mixer_.AwaitNotification(id, lock);
  }
  doomed.reset();  // joins its threads outside the lock
  return TAudioError::None;
}

bool TAudioCore::Exists(uint32_t id, bool module) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  return stream && stream->IsModule() == module;
}

// A stream that says Ready but is not Ready at the mix rate is reported as Opening, which matches
// what FindReady does.
TOpenState TAudioCore::OpenState(uint32_t id) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TOpenState::Invalid;
  TOpenState state = stream->OpenState();
  if (state == TOpenState::Ready && !stream->Ready(state_.rate)) return TOpenState::Opening;
  return state;
}

TAudioError TAudioCore::OpenError(uint32_t id) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  return stream ? stream->OpenError() : TAudioError::Handle;
}

// A fresh start or a restart takes back what was mixed ahead for all streams, while a paused start
// takes back only this stream's. Wake runs after the lock is released.
TAudioError TAudioCore::Play(uint32_t id, bool restart, bool paused) {
  TAudioError error;
  {
    TAnnotatedLock lock(state_.mutex);
    TMixStream* stream = FindReady(id, error);
    if (!stream) return error;
    // A start takes effect now, not after what was mixed ahead; so does a
    // pause through a paused start.
    if (!paused && (restart || !stream->Playing()))
      mixer_.TakeBackAhead();
    else if (paused)
      mixer_.TakeBackAhead(stream);
    stream->Play(restart, paused);
  }
  mixer_.Wake();
  return TAudioError::None;
}

TAudioError TAudioCore::Ended(uint32_t id, bool& ended) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  ended = stream->AtEnd();
  return TAudioError::None;
}

// TakeBackAhead runs before the Playing check because it may find that the end was already heard;
// then the call returns NoPlay.
TAudioError TAudioCore::Pause(uint32_t id) {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  mixer_.TakeBackAhead(stream);  // may find that its end was heard already
  if (!stream->Playing()) return TAudioError::NoPlay;
  stream->Pause();
  return TAudioError::None;
}

TAudioError TAudioCore::Stop(uint32_t id) {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  mixer_.TakeBackAhead(stream);
  stream->Stop();
  return TAudioError::None;
}

TAudioError TAudioCore::State(uint32_t id, TChannelState& state) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  state = stream->State();
  return TAudioError::None;
}

TAudioError TAudioCore::PlaySerial(uint32_t id, uint32_t& serial) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  serial = stream->PlaySerial();
  return TAudioError::None;
}

// The handle is checked before the range, and NaN fails the range test.
TAudioError TAudioCore::SetVolume(uint32_t id, float volume) {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  if (!(volume >= 0.0f && volume <= 1.0f)) return TAudioError::IllegalParam;
  stream->SetVolume(volume);
  return TAudioError::None;
}

TAudioError TAudioCore::Volume(uint32_t id, float& volume) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  volume = stream->Volume();
  return TAudioError::None;
}

TAudioError TAudioCore::SetPan(uint32_t id, float pan) {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  if (!(pan >= -1.0f && pan <= 1.0f)) return TAudioError::IllegalParam;
  stream->SetPan(pan);
  return TAudioError::None;
}

TAudioError TAudioCore::Pan(uint32_t id, float& pan) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  pan = stream->Pan();
  return TAudioError::None;
}

TAudioError TAudioCore::SetLoop(uint32_t id, bool loop) {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  // Mixed ahead, its end may be there already: it loops from now on.
  if (loop && !stream->Loop() && stream->Playing()) mixer_.TakeBackAhead();
  stream->SetLoop(loop);
  return TAudioError::None;
}

// Only a ready stream has a decoder to read, hence FindReady rather than Find.
TAudioError TAudioCore::Info(uint32_t id, TStreamInfo& info) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TDecoder* decoder = stream->Decoder();
  info.rate = decoder->Format().rate;
  info.channels = decoder->Format().channels;
  info.bitRate = decoder->BitRate();
  info.kind = decoder->Kind();
  info.module = stream->IsModule();
  info.userFlags = stream->UserFlags();
  info.path = stream->Path();
  return TAudioError::None;
}

TAudioError TAudioCore::Format(uint32_t id, int& rate, int& channels) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  rate = stream->Decoder()->Format().rate;
  channels = stream->Decoder()->Format().channels;
  return TAudioError::None;
}

// Orders are counted only for modules. A negative frame count means the length is unknown
// (NotAvail). Bytes are frames * channels * 2: 1000 stereo frames give 4000.
TAudioError TAudioCore::Length(uint32_t id, TPosUnit unit, int64_t& value) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TDecoder* decoder = stream->Decoder();
  if (unit == TPosUnit::Orders) {
    if (!decoder->AsModule()) return TAudioError::NotAvail;
    value = decoder->AsModule()->NumOrders();
    return TAudioError::None;
  }
  int64_t frames = decoder->LengthFrames();
  if (frames < 0) return TAudioError::NotAvail;
  value = unit == TPosUnit::Bytes ? frames * BytesPerFrame(*stream) : frames;
  return TAudioError::None;
}

// Frame positions come from the stream, given the sink's played-frame count. A negative current
// order is reported as 0.
TAudioError TAudioCore::Position(uint32_t id, TPosUnit unit, int64_t& value) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  if (unit == TPosUnit::Orders) {
    TModuleDecoder* module = stream->Decoder()->AsModule();
    if (!module) return TAudioError::NotAvail;
    value = std::max(0, module->CurrentOrder());
    return TAudioError::None;
  }
  int64_t frames = stream->PositionFrames(state_.sink->PlayedFrames());
  value = unit == TPosUnit::Bytes ? frames * BytesPerFrame(*stream) : frames;
  return TAudioError::None;
}

// The order form packs the order in the low 16 bits and the row above them: 0x00050003 gives order
// 3, row 5. Bytes are divided down to whole frames, so 4001 bytes of stereo give frame 1000. A
// frame at or past a known length is refused. A failed seek gives NotAvail when the length is
// unknown and Position when it is known. The stream is then told the frame reached and the mixer
// is woken.
TAudioError TAudioCore::SetPosition(uint32_t id, TPosUnit unit, int64_t value) {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TDecoder* decoder = stream->Decoder();
  if (value < 0) return TAudioError::Position;
  int64_t reached;
  if (unit == TPosUnit::Orders) {
    TModuleDecoder* module = decoder->AsModule();
    if (!module) return TAudioError::NotAvail;
    reached = module->SetOrder(static_cast<int>(value & 0xFFFF), static_cast<int>(value >> 16));
    if (reached < 0) return TAudioError::Position;
  } else {
    int64_t frame = unit == TPosUnit::Bytes ? value / BytesPerFrame(*stream) : value;
    int64_t length = decoder->LengthFrames();
    if (length >= 0 && frame >= length) return TAudioError::Position;
    if (stream->Playing()) mixer_.TakeBackAhead();  // the new position is heard now
    reached = decoder->Seek(frame);
    if (reached < 0) return length < 0 ? TAudioError::NotAvail : TAudioError::Position;
  }
  stream->Repositioned(reached);
  mixer_.Wake();
  return TAudioError::None;
}

// Both levels are zeroed first, so a NoPlay result leaves them at 0. Only Playing and Stalled
// streams are measured.
TAudioError TAudioCore::Level(uint32_t id, float& left, float& right) const {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  left = right = 0;
  if (stream->State() != TChannelState::Playing && stream->State() != TChannelState::Stalled)
    return TAudioError::NoPlay;
  stream->Level(state_.sink->PlayedFrames(), state_.rate, state_.sink->Discards(), left, right);
  return TAudioError::None;
}

// Unlike playback calls, this needs only an existing stream, not a ready one.
uint32_t TAudioCore::AddEndSync(uint32_t id, bool oneTime, TCallback callback, TAudioError& error) {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) {
    error = TAudioError::Handle;
    return 0;
  }
  error = TAudioError::None;
  return stream->AddSync(oneTime, std::move(callback));
}

TAudioError TAudioCore::RemoveSync(uint32_t id, uint32_t sync) {
  TAnnotatedLock lock(state_.mutex);
  TMixStream* stream = state_.Find(id);
  if (!stream) return TAudioError::Handle;
  return stream->RemoveSync(sync) ? TAudioError::None : TAudioError::Handle;
}

TAudioError TAudioCore::NumPatterns(uint32_t id, int& count) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  count = module->NumPatterns();
  return TAudioError::None;
}

// A negative row count from the module means the order was out of range and becomes IllegalParam.
TAudioError TAudioCore::PatternRows(uint32_t id, int order, int& rows) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  rows = module->PatternRows(order);
  return rows < 0 ? TAudioError::IllegalParam : TAudioError::None;
}

TAudioError TAudioCore::Tempo(uint32_t id, double& bpm) const {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  bpm = module->Tempo();
  return TAudioError::None;
}

// The module decides which tempos it accepts; a refusal becomes IllegalParam.
TAudioError TAudioCore::SetTempo(uint32_t id, double bpm) {
  TAnnotatedLock lock(state_.mutex);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  return module->SetTempo(bpm) ? TAudioError::None : TAudioError::IllegalParam;
}

}  // namespace zova::audiolib
