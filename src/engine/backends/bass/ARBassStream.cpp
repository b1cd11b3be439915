/*
 * Implements the file stream reader, which the network and Last.fm readers build on. Open creates
 * a stream from the source's local path. Lengths and positions are in bytes and are converted to
 * milliseconds through the library, and both lengths stay cached until Close clears them.
 */
#include "engine/backends/bass/ARBassStream.h"

#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "engine/config/zoBassDriver.h"

namespace zova {

const TReaderClass& TARBassStream::Class() {
  static const TReaderClass cls{"TARBassStream", &MakeReader<TARBassStream, TADBass>};
  return cls;
}

TARBassStream::~TARBassStream() {
  CloseIfOpen();
}

void TARBassStream::ReadChannelInfo() {
  // Cleared first, so a closed or unreadable channel reports 0 channels and 0 bits.
  channelCount_ = 0;
  bitsPerFrame_ = 0;
  if (state_ != tcOpen) return;
  BASS_CHANNELINFO info{};
  if (!lib_.BASS_ChannelGetInfo(handle_, &info)) return;
  int bits = 16;
  if (info.flags & BASS_SAMPLE_8BITS)
    bits = 8;
  else if (info.flags & BASS_SAMPLE_FLOAT)
    bits = 32;
  channelCount_ = static_cast<int16_t>(info.chans);
  // For example, a stereo float stream gives 2 * 32 = 64; when neither flag is set, 16 bits are
  // assumed.
  bitsPerFrame_ = static_cast<int16_t>(channelCount_ * bits);
}

uint32_t TARBassStream::GetCreateFlags() {
  return config_.GetHiPosRes() ? BASS_STREAM_PRESCAN : 0;
}

uint64_t TARBassStream::SyncParam() {
  const int64_t length = GetLength();
  // The end sync gets the length in bytes less 500. For example, 10000 gives 9500, and a length of
  // 500 or less gives 0.
  return length > 500 ? static_cast<uint64_t>(length - 500) : 0;
}

void TARBassStream::FreeHandle() {
  lib_.BASS_StreamFree(handle_);
}

TAEResult TARBassStream::Open() {
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  const std::string path = SourcePath();
  const uint32_t handle =
      path.empty() ? 0 : lib_.BASS_StreamCreateFile(path.c_str(), GetCreateFlags());
  return Opened(handle);
}

int64_t TARBassStream::GetLength() {
  if (state_ == tcInit) return 0;
  if (cachedLength_ == 0) {
    const uint64_t length = lib_.BASS_ChannelGetLength(handle_, BASS_POS_BYTE);
    // A failed read caches 0, so the length is asked for again on the next call.
    cachedLength_ = length == TAEBass::kFailed64 ? 0 : static_cast<int64_t>(length);
  }
  return cachedLength_;
}

int64_t TARBassStream::GetPosition() {
  if (state_ == tcInit) return 0;
  const uint64_t position = lib_.BASS_ChannelGetPosition(handle_, BASS_POS_BYTE);
  return position == TAEBass::kFailed64 ? 0 : static_cast<int64_t>(position);
}

int64_t TARBassStream::BytesToMs(int64_t bytes) const {
  const double seconds = lib_.BASS_ChannelBytes2Seconds(handle_, static_cast<uint64_t>(bytes));
  // Truncates to whole milliseconds: 1.2345 s gives 1234, and 0 or less gives 0.
  return seconds > 0 ? static_cast<int64_t>(seconds * 1000.0) : 0;
}

int64_t TARBassStream::GetLengthMs() {
  if (state_ == tcInit) return 0;
  if (cachedLengthMs_ == 0) cachedLengthMs_ = BytesToMs(GetLength());
  return cachedLengthMs_;
}

int64_t TARBassStream::GetPositionMs() {
  if (state_ == tcInit) return 0;
  return BytesToMs(GetPosition());
}

TAEResult TARBassStream::Execute(uint8_t token, const std::vector<std::string>& args) {
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, true, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
