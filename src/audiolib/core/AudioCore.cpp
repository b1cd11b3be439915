#include "audiolib/core/AudioCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "audiolib/core/MixStream.h"
#include "audiolib/decoders/NetStream.h"
#include "audiolib/sinks/NullSink.h"
#include "audiolib/sinks/Sink.h"
#include "audiolib/sources/FileByteSource.h"
#include "audiolib/sources/MemoryByteSource.h"

namespace zova::audiolib {
namespace {

std::string WavFolder() {
  if (const char* dir = std::getenv("ZOVA_WAV_DIR"); dir && *dir) return dir;
  std::error_code ec;
  auto temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : temp.string();
}

std::unique_ptr<TByteSource> OpenSource(const TCreateRequest& request, TAudioError& error) {
  if (request.from == TCreateRequest::TFrom::Memory) {
    if (!request.data || request.length <= 0 || request.offset < 0) {
      error = TAudioError::IllegalParam;
      return nullptr;
    }
    return std::make_unique<TMemoryByteSource>(
        static_cast<const char*>(request.data) + request.offset, request.length);
  }
  auto file = TFileByteSource::Open(request.path, request.offset, request.length);
  if (!file) error = TAudioError::FileOpen;
  return file;
}

}  // namespace

TAudioCore::TAudioCore(std::string name) : name_(std::move(name)) {
  std::random_device random;
  nextId_ = 0x1000 + random() % 0x70000000u;
}

TAudioCore::~TAudioCore() {
  Free();
}

TCoreConfig TAudioCore::Config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

void TAudioCore::SetConfig(const TCoreConfig& config) {
  std::lock_guard lock(mutex_);
  config_ = config;
}

std::vector<TDeviceInfo> TAudioCore::Devices(bool refresh) {
  {
    std::lock_guard lock(mutex_);
    if (devicesRead_ && !refresh) return devices_;
  }
  auto devices = TDeviceList::Enumerate();  // may talk to a sound server: not under the lock
  std::lock_guard lock(mutex_);
  devices_ = devices;
  devicesRead_ = true;
  return devices_;
}

TAudioError TAudioCore::Init(int device, int rate) {
  if (device == -1) device = 1;
  if (rate < 4000 || rate > 192000) return TAudioError::IllegalParam;
  {
    std::lock_guard lock(mutex_);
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
  settings.wavPath = (std::filesystem::path(WavFolder()) / (name_ + ".wav")).string();
  settings.clientName = "ZOVA";
  std::string warning;
  auto sink = TDeviceList::OpenSink(devices[static_cast<size_t>(device)], settings, warning);
  if (!sink) return TAudioError::Device;
  if (!warning.empty())
    std::fprintf(stderr, "zova audio (%s): %s\n", name_.c_str(), warning.c_str());

  std::lock_guard lock(mutex_);
  if (initialised_) return TAudioError::Already;
  initialised_ = true;
  ++generation_;
  quit_ = false;
  device_ = device;
  rate_ = rate;
  period_ = std::max(64, rate * settings.periodMs / 1000);
  sink_ = std::move(sink);
  mixer_ = std::thread([this] { MixerLoop(); });
  notifier_ = std::thread([this] { NotifierLoop(); });
  return TAudioError::None;
}

TAudioError TAudioCore::Free() {
  std::map<uint32_t, std::unique_ptr<TMixStream>> streams;
  std::unique_ptr<TSink> sink;
  {
    std::unique_lock lock(mutex_);
    if (!initialised_) return TAudioError::NotInit;
    // A notification cannot free the instance it runs in.
    if (std::this_thread::get_id() == notifier_.get_id() ||
        std::this_thread::get_id() == mixer_.get_id())
      return TAudioError::Unknown;
    quit_ = true;
    // The mixer may be waiting on its sink (ahead of a steady clock, for
    // seconds): it ends now, not when that wait is over.
    if (sink_) sink_->Interrupt();
  }
  mixerWake_.notify_all();
  notifierWake_.notify_all();
  mixer_.join();
  notifier_.join();
  {
    std::lock_guard lock(mutex_);
    streams.swap(streams_);
    sink = std::move(sink_);
    notices_.clear();
    initialised_ = false;
    device_ = -1;
  }
  streams.clear();  // joins network and opening threads, outside the lock
  sink.reset();
  return TAudioError::None;
}

bool TAudioCore::Initialised() const {
  std::lock_guard lock(mutex_);
  return initialised_;
}

int TAudioCore::Device() const {
  std::lock_guard lock(mutex_);
  return initialised_ ? device_ : -1;
}

int TAudioCore::MixRate() const {
  std::lock_guard lock(mutex_);
  return initialised_ ? rate_ : 0;
}

void TAudioCore::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

float TAudioCore::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void TAudioCore::StopAll() {
  std::lock_guard lock(mutex_);
  if (initialised_) TakeBackAhead();
  for (auto& [id, stream] : streams_) stream->Stop();
}

void TAudioCore::Wake() {
  mixerWake_.notify_all();
}

// --- streams ---

uint32_t TAudioCore::Create(const TCreateRequest& request, TAudioError& error,
                            std::string* detail) {
  error = TAudioError::None;
  uint64_t generation;
  int rate;
  TCoreConfig config;
  uint32_t id;
  {
    std::lock_guard lock(mutex_);
    if (!initialised_) {
      error = TAudioError::NotInit;
      return 0;
    }
    generation = generation_;
    rate = rate_;
    config = config_;
    // Ids are never given twice, so a stale handle can never reach another stream.
    do {
      id = nextId_++;
    } while (id == 0 || streams_.count(id));
  }
  std::string path = request.from == TCreateRequest::TFrom::Memory ? std::string() : request.path;
  auto stream = std::make_unique<TMixStream>(id, request.module, request.userFlags, path);
  stream->SetLoop(request.loop);

  if (request.from == TCreateRequest::TFrom::Url) {
    if (request.module) {
      error = TAudioError::FileOpen;
      return 0;
    }
    TNetSettings net;
    net.timeoutMs = std::max(100, config.netTimeoutMs);
    net.bufferMs = std::clamp(config.netBufferMs, 500, 60000);
    net.prebufPercent = config.netPrebufPercent;
    TStreamOptions options = request.stream;
    options.accurate = false;
    auto netStream = std::make_unique<TNetStream>(request.path, net, options);
    netStream->Start();
    if (!request.background && !netStream->WaitReady()) {
      error = netStream->Error();
      if (detail != nullptr) *detail = netStream->ErrorText();
      if (error == TAudioError::None) error = TAudioError::FileForm;
      return 0;
    }
    stream->SetNetStream(std::move(netStream));
  } else {
    auto source = OpenSource(request, error);
    if (!source) return 0;
    if (request.module) {
      TModuleOptions options = request.moduleOptions;
      if (options.rate <= 0) options.rate = rate;
      options.loop = request.loop;
      auto decoder = TModuleDecoder::Open(*source, options, error);
      if (!decoder) return 0;
      stream->SetDecoder(std::move(decoder));
    } else if (request.background) {
      TStreamOptions options = request.stream;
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

  std::unique_ptr<TMixStream> dropped;
  std::lock_guard lock(mutex_);
  if (!initialised_ || generation_ != generation) {
    error = TAudioError::NotInit;
    dropped = std::move(stream);  // destroyed after the lock is released
    return 0;
  }
  streams_[id] = std::move(stream);
  return id;
}

TMixStream* TAudioCore::Find(uint32_t id) const {
  auto it = streams_.find(id);
  return it == streams_.end() ? nullptr : it->second.get();
}

TMixStream* TAudioCore::FindReady(uint32_t id, TAudioError& error) const {
  TMixStream* stream = Find(id);
  if (!stream) {
    error = TAudioError::Handle;
    return nullptr;
  }
  if (!stream->Ready(rate_)) {
    error =
        stream->OpenState() == TOpenState::Failed ? TAudioError::FileForm : TAudioError::NotReady;
    return nullptr;
  }
  error = TAudioError::None;
  return stream;
}

int TAudioCore::BytesPerFrame(TMixStream& stream) const {
  return stream.Decoder()->Format().channels * 2;
}

TAudioError TAudioCore::Release(uint32_t id, bool module) {
  std::unique_ptr<TMixStream> doomed;
  {
    std::unique_lock lock(mutex_);
    auto it = streams_.find(id);
    if (it == streams_.end() || it->second->IsModule() != module) return TAudioError::Handle;
    doomed = std::move(it->second);
    streams_.erase(it);
    std::erase_if(notices_, [&](const TNotice& n) { return n.stream == id; });
    // Its notification may be running on the notification thread: wait for it
    // to return, unless this call comes from that very notification.
    if (std::this_thread::get_id() != notifier_.get_id())
      callbackDone_.wait(lock, [&] { return callbackStream_ != id; });
  }
  doomed.reset();  // joins its threads outside the lock
  return TAudioError::None;
}

bool TAudioCore::Exists(uint32_t id, bool module) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  return stream && stream->IsModule() == module;
}

TOpenState TAudioCore::OpenState(uint32_t id) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TOpenState::Invalid;
  TOpenState state = stream->OpenState();
  if (state == TOpenState::Ready && !stream->Ready(rate_)) return TOpenState::Opening;
  return state;
}

TAudioError TAudioCore::OpenError(uint32_t id) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  return stream ? stream->OpenError() : TAudioError::Handle;
}

TAudioError TAudioCore::Play(uint32_t id, bool restart, bool paused) {
  TAudioError error;
  {
    std::lock_guard lock(mutex_);
    TMixStream* stream = FindReady(id, error);
    if (!stream) return error;
    // A start takes effect now, not after what was mixed ahead; so does a
    // pause through a paused start.
    if (!paused && (restart || !stream->Playing()))
      TakeBackAhead();
    else if (paused)
      TakeBackAhead(stream);
    stream->Play(restart, paused);
  }
  Wake();
  return TAudioError::None;
}

TAudioError TAudioCore::Ended(uint32_t id, bool& ended) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  ended = stream->AtEnd();
  return TAudioError::None;
}

TAudioError TAudioCore::Pause(uint32_t id) {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TakeBackAhead(stream);  // may find that its end was heard already
  if (!stream->Playing()) return TAudioError::NoPlay;
  stream->Pause();
  return TAudioError::None;
}

TAudioError TAudioCore::Stop(uint32_t id) {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  TakeBackAhead(stream);
  stream->Stop();
  return TAudioError::None;
}

TAudioError TAudioCore::State(uint32_t id, TChannelState& state) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  state = stream->State();
  return TAudioError::None;
}

TAudioError TAudioCore::PlaySerial(uint32_t id, uint32_t& serial) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  serial = stream->PlaySerial();
  return TAudioError::None;
}

TAudioError TAudioCore::SetVolume(uint32_t id, float volume) {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  if (!(volume >= 0.0f && volume <= 1.0f)) return TAudioError::IllegalParam;
  stream->SetVolume(volume);
  return TAudioError::None;
}

TAudioError TAudioCore::Volume(uint32_t id, float& volume) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  volume = stream->Volume();
  return TAudioError::None;
}

TAudioError TAudioCore::SetPan(uint32_t id, float pan) {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  if (!(pan >= -1.0f && pan <= 1.0f)) return TAudioError::IllegalParam;
  stream->SetPan(pan);
  return TAudioError::None;
}

TAudioError TAudioCore::Pan(uint32_t id, float& pan) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  pan = stream->Pan();
  return TAudioError::None;
}

TAudioError TAudioCore::SetLoop(uint32_t id, bool loop) {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  // Mixed ahead, its end may be there already: it loops from now on.
  if (loop && !stream->Loop() && stream->Playing()) TakeBackAhead();
  stream->SetLoop(loop);
  return TAudioError::None;
}

TAudioError TAudioCore::Info(uint32_t id, TStreamInfo& info) const {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TDecoder* decoder = stream->Decoder();
  info.rate = decoder->Format().rate;
  info.channels = decoder->Format().channels;
  info.kind = decoder->Kind();
  info.module = stream->IsModule();
  info.userFlags = stream->UserFlags();
  info.path = stream->Path();
  return TAudioError::None;
}

TAudioError TAudioCore::Format(uint32_t id, int& rate, int& channels) const {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  rate = stream->Decoder()->Format().rate;
  channels = stream->Decoder()->Format().channels;
  return TAudioError::None;
}

TAudioError TAudioCore::Length(uint32_t id, TPosUnit unit, int64_t& value) const {
  std::lock_guard lock(mutex_);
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

TAudioError TAudioCore::Position(uint32_t id, TPosUnit unit, int64_t& value) const {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  if (unit == TPosUnit::Orders) {
    TModuleDecoder* module = stream->Decoder()->AsModule();
    if (!module) return TAudioError::NotAvail;
    value = std::max(0, module->CurrentOrder());
    return TAudioError::None;
  }
  int64_t frames = stream->PositionFrames(sink_->PlayedFrames());
  value = unit == TPosUnit::Bytes ? frames * BytesPerFrame(*stream) : frames;
  return TAudioError::None;
}

TAudioError TAudioCore::SetPosition(uint32_t id, TPosUnit unit, int64_t value) {
  std::lock_guard lock(mutex_);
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
    if (stream->Playing()) TakeBackAhead();  // the new position is heard now
    reached = decoder->Seek(frame);
    if (reached < 0) return length < 0 ? TAudioError::NotAvail : TAudioError::Position;
  }
  stream->Repositioned(reached);
  Wake();
  return TAudioError::None;
}

TAudioError TAudioCore::Level(uint32_t id, float& left, float& right) const {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  left = right = 0;
  if (stream->State() != TChannelState::Playing && stream->State() != TChannelState::Stalled)
    return TAudioError::NoPlay;
  stream->Level(sink_->PlayedFrames(), rate_, sink_->Discards(), left, right);
  return TAudioError::None;
}

uint32_t TAudioCore::AddEndSync(uint32_t id, bool oneTime, TCallback callback, TAudioError& error) {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) {
    error = TAudioError::Handle;
    return 0;
  }
  error = TAudioError::None;
  return stream->AddSync(oneTime, std::move(callback));
}

TAudioError TAudioCore::RemoveSync(uint32_t id, uint32_t sync) {
  std::lock_guard lock(mutex_);
  TMixStream* stream = Find(id);
  if (!stream) return TAudioError::Handle;
  return stream->RemoveSync(sync) ? TAudioError::None : TAudioError::Handle;
}

TAudioError TAudioCore::NumPatterns(uint32_t id, int& count) const {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  count = module->NumPatterns();
  return TAudioError::None;
}

TAudioError TAudioCore::PatternRows(uint32_t id, int order, int& rows) const {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  rows = module->PatternRows(order);
  return rows < 0 ? TAudioError::IllegalParam : TAudioError::None;
}

TAudioError TAudioCore::Tempo(uint32_t id, double& bpm) const {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  bpm = module->Tempo();
  return TAudioError::None;
}

TAudioError TAudioCore::SetTempo(uint32_t id, double bpm) {
  std::lock_guard lock(mutex_);
  TAudioError error;
  TMixStream* stream = FindReady(id, error);
  if (!stream) return error;
  TModuleDecoder* module = stream->Decoder()->AsModule();
  if (!module) return TAudioError::NotAvail;
  return module->SetTempo(bpm) ? TAudioError::None : TAudioError::IllegalParam;
}

// --- the mixer ---

bool TAudioCore::AnyMixing() const {
  for (auto& [id, stream] : streams_)
    if (stream->Playing() && !stream->Draining() && stream->Ready(rate_)) return true;
  return false;
}

int64_t TAudioCore::EarliestMark() const {
  int64_t mark = -1;
  for (auto& [id, stream] : streams_)
    if (stream->Playing() && stream->Draining() && (mark < 0 || stream->EndMark() < mark))
      mark = stream->EndMark();
  return mark;
}

void TAudioCore::FireDueEnds(int64_t played) {
  bool any = false;
  for (auto& [id, stream] : streams_) {
    if (!stream->Playing() || !stream->Draining() || stream->EndMark() > played) continue;
    stream->MarkEnded();
    notices_.push_back({id});
    any = true;
  }
  if (any) notifierWake_.notify_all();
}

int TAudioCore::MixBlock(int frames, int64_t deviceFrame) {
  outBuffer_.resize(static_cast<size_t>(frames) * 2);
  // One stream alone at full volume, and the master volume at full: its
  // samples go out exactly as decoded, with no mixing at all.
  TMixStream* alone = nullptr;
  int playing = 0;
  for (auto& [id, stream] : streams_) {
    if (!stream->Playing() || stream->Draining() || !stream->Ready(rate_)) continue;
    ++playing;
    alone = stream.get();
  }
  if (playing == 1 && master_ == 1.0f && masterApplied_ == 1.0f && alone->CanPassThrough()) {
    TMixStream::TMixResult result = alone->PassThrough(outBuffer_.data(), frames, deviceFrame);
    std::fill(outBuffer_.begin() + 2 * static_cast<size_t>(result.produced), outBuffer_.end(), 0);
    return result.stalled ? frames : result.produced;
  }
  mixBuffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  int audible = 0;
  for (auto& [id, stream] : streams_) {
    if (!stream->Playing() || stream->Draining() || !stream->Ready(rate_)) continue;
    TMixStream::TMixResult result = stream->Mix(mixBuffer_.data(), frames, deviceFrame);
    audible = std::max(audible, result.stalled ? frames : result.produced);
  }
  if (sink_->Discards()) {  // nobody hears the sum
    masterApplied_ = master_;
    return audible;
  }
  // Master volume (ramped from the last block's when it changed), then 16
  // bits, rounded to nearest, with clipping.
  const float from = masterApplied_ * 32768.0f, to = master_ * 32768.0f;
  const float* in = mixBuffer_.data();
  int16_t* out = outBuffer_.data();
  const int samples = 2 * frames;
  if (from == to) {
    for (int i = 0; i < samples; ++i) {
      float v = std::clamp(in[i] * to, -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(v + std::copysign(0.5f, v));
    }
  } else {
    const float step = (to - from) / frames;
    for (int i = 0; i < samples; ++i) {
      float v =
          std::clamp(in[i] * (from + step * static_cast<float>(i / 2 + 1)), -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(v + std::copysign(0.5f, v));
    }
  }
  masterApplied_ = master_;
  return audible;
}

// --- working ahead of the clock ---
//
// On a sink that discards its output ("No sound"), what matters is only what
// the mix tells: positions, levels and ends. The mixer then works ahead of
// the clock in runs that double in length, up to kMaxAheadMs, and sleeps in
// between: a few wake-ups a minute instead of several a second. The records
// of every stream map the device's clock back to its position and level, so
// nothing is seen early, and an end is known before it is heard. A change
// that must be heard at once (a start, a pause, a stop, a seek) takes back
// what was mixed ahead: the streams' decoders go back to the frame heard now,
// and mixing starts again from there with a short run. The runs double from
// one update period, so what a take-back throws away is never more than the
// time since the previous one: frequent changes cost no more than twice the
// decoding. Streams that cannot go back exactly (network streams, modules,
// loops) keep the mixer to blocks of the usual length.

bool TAudioCore::MayWorkAhead() const {
  if (!sink_->Discards()) return false;
  for (auto& [id, stream] : streams_)
    if (stream->Playing() && !stream->CanTakeBack()) return false;
  return true;
}

void TAudioCore::TakeBackAhead(TMixStream* only) {
  if (!sink_ || !sink_->Discards()) return;
  const int64_t played = sink_->PlayedFrames();
  if (sink_->WrittenFrames() <= played) return;
  FireDueEnds(played);  // ends already heard first
  if (only) {
    // One stream leaves the mix: the others go on as mixed.
    if (only->Playing() && only->CanTakeBack()) only->TakeBack(played);
    return;
  }
  // Blocks with a stream that cannot go back are short: they play out.
  if (!MayWorkAhead()) return;
  for (auto& [id, stream] : streams_)
    if (stream->Playing()) stream->TakeBack(played);
  sink_->TakeBack(played);
  aheadLeft_ = 0;
  nextRun_ = 0;
  sink_->Interrupt();
}

void TAudioCore::FallBackToNull(const char* why) {
  std::fprintf(stderr, "zova audio (%s): %s; going on without sound\n", name_.c_str(), why);
  int64_t written = sink_->WrittenFrames();
  sink_ = std::make_unique<TNullSink>(rate_, written);
  aheadLeft_ = 0;
  nextRun_ = 0;
}

void TAudioCore::MixerLoop() {
  std::unique_lock lock(mutex_);
  bool idle = true;
  const int64_t maxAhead = static_cast<int64_t>(rate_) * TMixStream::kMaxAheadMs / 1000;
  while (!quit_) {
    FireDueEnds(sink_->PlayedFrames());
    int64_t mark = EarliestMark();
    if (!AnyMixing()) {
      idle = true;
      aheadLeft_ = 0;
      if (mark >= 0) {
        int64_t left = mark - sink_->PlayedFrames();
        auto wait = std::chrono::microseconds(std::max<int64_t>(left, 1) * 1000000 / rate_);
        // A device's clock is read again at least every 100 ms; the steady
        // clock of a sink that discards needs no such checks.
        if (!sink_->Discards())
          wait = std::min<std::chrono::microseconds>(wait, std::chrono::milliseconds(100));
        mixerWake_.wait_for(lock, wait);
      } else {
        sink_->Idle();
        mixerWake_.wait(lock);
      }
      continue;
    }
    TSink* sink = sink_.get();
    const int block = sink->BlockFrames(period_);
    if (aheadLeft_ <= 0) {
      lock.unlock();
      TSink::TWait wait = sink->WaitWritable(block, mark);
      lock.lock();
      if (quit_) break;
      if (wait == TSink::TWait::Failed) {
        FallBackToNull("the output device is gone");
        continue;
      }
      if (wait == TSink::TWait::Woken) continue;
      if (MayWorkAhead()) {
        aheadLeft_ = nextRun_ > 0 ? nextRun_ : period_;
        nextRun_ = std::min(2 * aheadLeft_, maxAhead);
      } else {
        aheadLeft_ = block;
        nextRun_ = 0;
      }
    }
    // A run ahead goes in blocks of at least 200 ms (one record each).
    const int frames = static_cast<int>(std::min<int64_t>(aheadLeft_, std::max(block, rate_ / 5)));
    aheadLeft_ -= frames;
    // After silence the master volume applies at once; while playing, a
    // change is ramped over one block.
    if (idle) masterApplied_ = master_;
    idle = false;
    int audible = MixBlock(frames, sink->WrittenFrames());
    bool written;
    if (sink->Discards()) {
      // Under the lock: a take-back finds every block mixed counted as written.
      written = sink->Write(outBuffer_.data(), frames, audible);
    } else {
      lock.unlock();
      written = sink->Write(outBuffer_.data(), frames, audible);
      lock.lock();
    }
    if (!written) {
      FallBackToNull("the output device failed");
    } else if (aheadLeft_ > 0) {
      // Between the blocks of a run, callers get the lock: a call never waits
      // for a whole run to be mixed.
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
    }
  }
}

void TAudioCore::NotifierLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    notifierWake_.wait(lock, [this] { return quit_ || !notices_.empty(); });
    if (quit_) break;
    TNotice notice = notices_.front();
    notices_.pop_front();
    TMixStream* stream = Find(notice.stream);
    if (!stream) continue;
    std::vector<uint32_t> ids;
    for (auto& sync : stream->Syncs()) ids.push_back(sync.id);
    for (uint32_t syncId : ids) {
      // Each call checks again: an earlier callback may have freed the stream
      // or removed this notification.
      stream = quit_ ? nullptr : Find(notice.stream);
      if (!stream) break;
      auto& syncs = stream->Syncs();
      auto it = std::find_if(syncs.begin(), syncs.end(),
                             [&](const TMixStream::TSync& s) { return s.id == syncId; });
      if (it == syncs.end()) continue;
      TCallback call = it->callback;
      if (it->oneTime) syncs.erase(it);
      callbackStream_ = notice.stream;
      lock.unlock();
      call(syncId);
      lock.lock();
      callbackStream_ = 0;
      callbackDone_.notify_all();
    }
  }
}

}  // namespace zova::audiolib
