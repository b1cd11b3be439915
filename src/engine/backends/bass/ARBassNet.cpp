#include "engine/backends/bass/ARBassNet.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/ReaderEventQueue.h"
#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "media/AudioFile.h"

namespace zova {

const TReaderClass& TARBassNet::Class() {
  static const TReaderClass cls{"TARBassNet", &MakeReader<TARBassNet, TADBass>};
  return cls;
}

TARBassNet::~TARBassNet() {
  CloseIfOpen();
}

TAEResult TARBassNet::Open() {
  if (state_ != tcInit || !source_) return AE_READER_OPEN_REFUSED;
  // The address as it was given (its parsed form is decoded part by part,
  // which would turn an encoded "/" or "?" into a separator).
  const auto* file = dynamic_cast<const TAudioFile*>(source_.get());
  const std::string& url =
      file && !file->FileName().empty() ? file->FileName() : source_->Url().Url;
  const TAEResult result =
      Opened(url.empty() ? 0 : lib_.BASS_StreamCreateURL(url.c_str(), GetCreateFlags()));
  // The stream is made once its format is known: the windows show it.
  BASS_CHANNELINFO info{};
  float kbps = 0;
  if (result == AE_OK && lib_.BASS_ChannelGetInfo(handle_, &info)) {
    if (!lib_.BASS_ChannelGetAttribute(handle_, BASS_ATTRIB_BITRATE, &kbps)) kbps = 0;
    TakeStreamFormat(info.freq, static_cast<int>(info.chans),
                     static_cast<uint32_t>(std::lround(std::max(kbps, 0.0f))), GetLengthMs());
  }
  return result;
}

void TARBassNet::SetCallBack() {
  TARBassStream::SetCallBack();
  titleSync_ = lib_.BASS_ChannelSetSync(handle_, BASS_SYNC_META, 0, &TARBassNet::TitleCallback,
                                        reinterpret_cast<void*>(static_cast<uintptr_t>(id_)));
  // The first title usually comes with the first bytes, before the stream
  // was made.
  if (!lib_.BASS_ChannelGetStreamTitle(handle_).empty())
    TReaderEventQueue::Instance().PostReaderEvent(id_, kReaderEventTitle);
}

void TARBassNet::RemoveCallBack() {
  if (titleSync_ != 0) lib_.BASS_ChannelRemoveSync(handle_, titleSync_);
  titleSync_ = 0;
  TARBassStream::RemoveCallBack();
}

void TARBassNet::TitleCallback(HSYNC, uint32_t, uint32_t, void* user) {
  TReaderEventQueue::Instance().PostReaderEvent(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user)), kReaderEventTitle);
}

void TARBassNet::Notify(uint8_t code) {
  // The dispatcher holds the queue while it notifies, and Close leaves the
  // queue before it frees the stream: the handle is valid here.
  if (code == kReaderEventTitle && !TakeStreamTitle(lib_.BASS_ChannelGetStreamTitle(handle_)))
    return;
  TARBassStream::Notify(code);
}

TAEResult TARBassNet::Execute(uint8_t token, const std::vector<std::string>& args) {
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, false, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
