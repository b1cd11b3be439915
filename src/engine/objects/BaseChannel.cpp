/*
 * Implements the behaviour shared by plain and playlist channels: one reader from the parent
 * group's driver, whose volume, pan, length and position are mirrored into the channel's value,
 * with a letter posted on the channel's path after each reader action. SetFile is the entry point:
 * it keeps or replaces the reader depending on the file's tag kind, reapplies the stored volume
 * and pan, hands over the file through the HandToReader hook, routes the reader's events to
 * ForwardEvent and opens it. Volume and pan are written to the value at once and marked dirty,
 * then read back from the reader by the next getter or tick.
 */
#include "engine/objects/BaseChannel.h"

#include "common/FunLib.h"
#include "engine/backends/AudioReader.h"
#include "engine/core/AEEvtMgr.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/CommandTokens.h"
#include "engine/objects/AudioGroup.h"
#include "media/AudioFile.h"

namespace zova {

namespace {

// A value argument 0..255: -1 when it is not a number or out of range.
int ByteArgument(const std::string& text) {
  long long value = 0;
  // "300", "-5" and "x" all give -1, which callers treat as a bad value.
  if (!ParseInt64(text, value) || value < 0 || value > 255) return -1;
  return static_cast<int>(value);
}

}  // namespace

TBaseChannel::TBaseChannel(std::string name)
    : TSChannel(std::move(name)), value_(std::make_unique<TAEVChannel>()) {}

TBaseChannel::~TBaseChannel() {
  const uint8_t state = GetState();
  // tcNone means there is no reader and tcInit means one that was never opened; only other states
  // have something to close.
  if (state != tcInit && state != tcNone) CloseReader();
  reader_.reset();
}

std::string TBaseChannel::GetPath() const {
  // The first non-empty path is cached in the value, so later calls do not ask the base again.
  if (value_->Path.empty()) value_->Path = TSChannel::GetPath();
  return value_->Path;
}

TAudioGroup* TBaseChannel::Group() const {
  // Null when the parent is missing or is not an audio group; SetFile then cannot create a reader.
  return dynamic_cast<TAudioGroup*>(Parent());
}

void TBaseChannel::Post(char letter) const {
  TAudioEngine::GetEventManager().PostLetter(GetPath(), letter);
}

// --- values ---

int TBaseChannel::GetVolume() {
  // Until a reader is past tcInit the stored value is returned and the flag stays set:
  // SetVolume(100) without a reader reads back as 100, and the first call after opening takes the
  // reader's own figure.
  if (volumeDirty_ && reader_ && reader_->State() != tcInit) {
    value_->Volume = reader_->GetVol();
    volumeDirty_ = false;
  }
  return value_->Volume;
}

int TBaseChannel::GetPan() {
  if (panDirty_ && reader_ && reader_->State() != tcInit) {
    value_->Pan = reader_->GetPan();
    panDirty_ = false;
  }
  return value_->Pan;
}

int64_t TBaseChannel::GetLength() {
  // Length is always re-read and becomes 0 without a reader.
  value_->Length = reader_ ? reader_->GetLength() : 0;
  return value_->Length;
}

int64_t TBaseChannel::GetPosition() {
  // Without a reader the last position is kept, which CloseReader has already zeroed; a reader
  // still in tcInit reports 0.
  if (reader_) value_->Position = reader_->State() == tcInit ? 0 : reader_->GetPosition();
  return value_->Position;
}

uint8_t TBaseChannel::GetState() const {
  return reader_ ? reader_->State() : static_cast<uint8_t>(tcNone);
}

int64_t TBaseChannel::GetLengthMs() {
  value_->LengthMs = reader_ ? reader_->GetLengthMs() : 0;
  return value_->LengthMs;
}

int64_t TBaseChannel::GetPositionMs() {
  value_->PositionMs = reader_ && reader_->State() != tcInit ? reader_->GetPositionMs() : 0;
  return value_->PositionMs;
}

void TBaseChannel::SetVolume(int volume) {
  // Equal values do nothing, neither dirtying the cache nor posting an event.
  if (volume == value_->Volume) return;
  value_->Volume = volume;
  volumeDirty_ = true;
  // Without a reader the value is only stored; SetFile and Play apply it to the next reader.
  if (reader_) {
    reader_->SetVol(volume);
    Post(tceVol);
  }
}

void TBaseChannel::SetPan(int pan) {
  if (pan == value_->Pan) return;
  value_->Pan = pan;
  panDirty_ = true;
  if (reader_) {
    reader_->SetPan(pan);
    Post(tcePan);
  }
}

void TBaseChannel::SetPosition(int64_t position) {
  // The value is not updated here; the next GetPosition or fast tick reads the new position back.
  if (reader_) reader_->SetPosition(position);
}

// --- reader ---

TAEResult TBaseChannel::OpenReader() {
  if (!reader_) return AE_NO_READER;
  const TAEResult result = reader_->Open();
  // The open error is cleared on success, so an earlier failure's message does not linger.
  value_->OpenError = result == AE_OK ? std::string() : reader_->OpenError();
  // The open event is posted whether or not the reader opened.
  Post(tceOpen);
  // Length and length in ms are refreshed at once, so the value holds them right after opening.
  GetLength();
  GetLengthMs();
  return result;
}

TAEResult TBaseChannel::CloseReader() {
  if (!reader_) return AE_NO_READER;
  const TAEResult result = reader_->Close();
  Post(tceClose);
  // All four figures are zeroed, so a closed channel reports no position or length.
  value_->PositionMs = value_->Position = value_->LengthMs = value_->Length = 0;
  return result;
}

TAEResult TBaseChannel::Play() {
  if (!reader_) return AE_NO_READER;
  // Play reapplies the stored volume and pan, which covers changes made while no reader existed.
  reader_->SetVol(value_->Volume);
  reader_->SetPan(value_->Pan);
  const TAEResult result = reader_->Play();
  Post(tceStart);
  return result;
}

TAEResult TBaseChannel::Stop() {
  if (!reader_) return AE_NO_READER;
  const TAEResult result = reader_->Stop();
  Post(tceStop);
  return result;
}

TAEResult TBaseChannel::Pause() {
  if (!reader_) return AE_NO_READER;
  const TAEResult result = reader_->Pause();
  Post(tcePause);
  return result;
}

void TBaseChannel::DropReader() {
  if (!reader_) return;
  // Only an opened reader is closed before it is released and freed.
  if (reader_->State() != tcInit) CloseReader();
  reader_->Release();
  reader_.reset();
  // Caps described the reader just freed; SetFile fills them again.
  value_->Caps = 0;
}

void TBaseChannel::HandToReader(TAudioReader& reader, std::shared_ptr<TAudioFile> file) {
  reader.SetAudioFile(std::move(file));
}

TAEResult TBaseChannel::SetFile(std::shared_ptr<TAudioFile> file) {
  if (!file) return AE_NO_READER;
  const TAudioFileInfo* info = file->Info();
  // A file without information counts as kNone kind.
  const uint8_t kind = info ? info->TagKind() : tag_kind::kNone;
  // A reader is reused only when one exists and its kind matches: two files of the same kind share
  // a reader, and HandToReader closes the previous file.
  if (!reader_ || kind != value_->ReaderKind) {
    DropReader();
    value_->ReaderKind = kind;
    // ReaderKind is recorded even when no reader can be made; a later SetFile still tries again
    // because reader_ is null.
    if (TAudioGroup* group = Group()) reader_ = group->CreateReader(*file);
  }
  if (!reader_) return AE_NO_READER;
  value_->Caps = reader_->GetCaps();
  reader_->SetVol(value_->Volume);
  reader_->SetPan(value_->Pan);
  HandToReader(*reader_, std::move(file));
  // Now closed, the reader is out of the reader event queue: its handler can
  // be set without racing the dispatcher. The path is cached here, on the
  // engine's thread, before ForwardEvent can read it from the dispatcher's.
  GetPath();
  // The handler captures the channel and reads only value_->Path, which GetPath cached just above.
  reader_->SetOnEvent([this](uint8_t code) { ForwardEvent(code); });
  return OpenReader();
}

void TBaseChannel::ForwardEvent(uint8_t code) {
  // Path is read directly rather than through GetPath, so the dispatcher's thread never writes the
  // cache.
  TAudioEngine::GetEventManager().PostLetter(value_->Path, static_cast<char>(code));
}

// --- instructions and ticks ---

TAEResult TBaseChannel::Execute(const std::string& command, const std::vector<std::string>& args) {
  // PLAY, STOP and PAUSE ignore any arguments.
  switch (LookupCommandToken(command)) {
    case ctPlay:
      return Play();
    case ctStop:
      return Stop();
    case ctPause:
      return Pause();
    case ctSetVol:
    case ctSetPan: {
      if (args.size() != 1) return AE_BAD_ARG_COUNT;
      const int value = ByteArgument(args[0]);
      if (value < 0) return AE_BAD_VALUE;
      // The token is looked up again to choose between volume and pan.
      if (LookupCommandToken(command) == ctSetVol)
        SetVolume(value);
      else
        SetPan(value);
      return AE_OK;
    }
    case ctMonitor: {
      if (args.size() != 1) return AE_BAD_ARG_COUNT;
      TAUVarHeap& heap = TAudioEngine::GetVarHeap();
      if (EqualsNoCase(args[0], "STD"))
        heap.SetTickMode(this, tmStd);
      else if (EqualsNoCase(args[0], "FAST"))
        heap.SetTickMode(this, tmFast);
      else if (EqualsNoCase(args[0], "OFF"))
        heap.SetTickMode(this, tmNone);
      return AE_OK;
    }
    default:
      // This code tells subclasses the command is theirs to handle.
      return AE_CHANNEL_BAD_COMMAND;
  }
}

void TBaseChannel::Tick(int kind) {
  // A fast tick does both blocks, a standard tick only the second, and any other kind nothing.
  if (kind == tkFast) {
    GetPosition();
    GetPositionMs();
    // The level is refreshed only on fast ticks.
    if (reader_) value_->Level = reader_->GetLevel();
  }
  if (kind == tkFast || kind == tkStd) {
    GetPan();
    GetVolume();
  }
}

}  // namespace zova
