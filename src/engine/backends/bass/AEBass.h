#pragma once

#include "engine/backends/bass/AEBassTest.h"

namespace zova {

// Full binding of the "bass" family's library: the probe functions plus
// everything the BASS driver and readers call. These are bound without a
// check: a missing one stays empty and its guard answers the failure value
// (0, a zero handle, -1 for 64-bit values, a negative volume), so a reader
// reports its failure code and never calls through an empty reference.
class TAEBass : public TAEBassTest {
 public:
  static constexpr uint64_t kFailed64 = ~0ull;

  TAEBass() = default;
  ~TAEBass() override;

  bool Load(const std::string& path) override;

  bool BASS_Stop() const { return Call(stop_, 0) != 0; }
  bool BASS_SetVolume(float volume) const { return Call(setVolume_, 0, volume) != 0; }
  float BASS_GetVolume() const { return Call(getVolume_, -1.0f); }

  HSTREAM BASS_StreamCreateFile(const char* path, uint32_t flags) const {
    return Call(streamCreateFile_, 0u, 0, static_cast<const void*>(path), uint64_t{0}, uint64_t{0},
                flags);
  }
  // Why the last call failed, when the library says more than its code
  // (bound when the library has it); "" otherwise.
  std::string BASS_ErrorGetText() const {
    const char* text = Call(errorGetText_, static_cast<const char*>(nullptr));
    return text ? text : "";
  }
  HSTREAM BASS_StreamCreateURL(const char* url, uint32_t flags) const {
    return Call(streamCreateURL_, 0u, url, 0u, flags, static_cast<BASS_DOWNLOADPROC*>(nullptr),
                static_cast<void*>(nullptr));
  }
  HMUSIC BASS_MusicLoad(const char* path, uint32_t flags) const {
    return Call(musicLoad_, 0u, 0, static_cast<const void*>(path), uint64_t{0}, 0u, flags, 0u);
  }
  bool BASS_StreamFree(HSTREAM handle) const { return Call(streamFree_, 0, handle) != 0; }
  bool BASS_MusicFree(HMUSIC handle) const { return Call(musicFree_, 0, handle) != 0; }

  bool BASS_ChannelPlay(uint32_t handle, bool restart) const {
    return Call(channelPlay_, 0, handle, restart ? 1 : 0) != 0;
  }
  bool BASS_ChannelStop(uint32_t handle) const { return Call(channelStop_, 0, handle) != 0; }
  bool BASS_ChannelPause(uint32_t handle) const { return Call(channelPause_, 0, handle) != 0; }
  uint32_t BASS_ChannelIsActive(uint32_t handle) const {
    return Call(channelIsActive_, uint32_t{BASS_ACTIVE_STOPPED}, handle);
  }
  bool BASS_ChannelSetAttribute(uint32_t handle, uint32_t attrib, float value) const {
    return Call(channelSetAttribute_, 0, handle, attrib, value) != 0;
  }
  bool BASS_ChannelGetAttribute(uint32_t handle, uint32_t attrib, float* value) const {
    return Call(channelGetAttribute_, 0, handle, attrib, value) != 0;
  }
  bool BASS_ChannelGetInfo(uint32_t handle, BASS_CHANNELINFO* info) const {
    return Call(channelGetInfo_, 0, handle, info) != 0;
  }
  uint64_t BASS_ChannelGetLength(uint32_t handle, uint32_t mode) const {
    return Call(channelGetLength_, kFailed64, handle, mode);
  }
  uint64_t BASS_ChannelGetPosition(uint32_t handle, uint32_t mode) const {
    return Call(channelGetPosition_, kFailed64, handle, mode);
  }
  bool BASS_ChannelSetPosition(uint32_t handle, uint64_t position, uint32_t mode) const {
    return Call(channelSetPosition_, 0, handle, position, mode) != 0;
  }
  double BASS_ChannelBytes2Seconds(uint32_t handle, uint64_t position) const {
    return Call(channelBytes2Seconds_, -1.0, handle, position);
  }
  uint32_t BASS_ChannelGetLevel(uint32_t handle) const {
    return Call(channelGetLevel_, ~0u, handle);
  }
  HSYNC BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t param, BASS_SYNCPROC* proc,
                            void* user) const {
    return Call(channelSetSync_, 0u, handle, type, param, proc, user);
  }
  bool BASS_ChannelRemoveSync(uint32_t handle, HSYNC sync) const {
    return Call(channelRemoveSync_, 0, handle, sync) != 0;
  }
  // The radio title of a stream made from an address; "" when there is none
  // (or the library does not tell titles).
  std::string BASS_ChannelGetStreamTitle(uint32_t handle) const {
    char buffer[1024];
    int length = Call(channelGetStreamTitle_, -1, handle, buffer, uint32_t{sizeof buffer});
    return length > 0 ? std::string(buffer) : std::string();
  }

 private:
  decltype(::BASS_Stop)* stop_ = nullptr;
  decltype(::BASS_SetVolume)* setVolume_ = nullptr;
  decltype(::BASS_GetVolume)* getVolume_ = nullptr;
  decltype(::BASS_StreamCreateFile)* streamCreateFile_ = nullptr;
  decltype(::BASS_StreamCreateURL)* streamCreateURL_ = nullptr;
  decltype(::BASS_ErrorGetText)* errorGetText_ = nullptr;
  decltype(::BASS_MusicLoad)* musicLoad_ = nullptr;
  decltype(::BASS_StreamFree)* streamFree_ = nullptr;
  decltype(::BASS_MusicFree)* musicFree_ = nullptr;
  decltype(::BASS_ChannelPlay)* channelPlay_ = nullptr;
  decltype(::BASS_ChannelStop)* channelStop_ = nullptr;
  decltype(::BASS_ChannelPause)* channelPause_ = nullptr;
  decltype(::BASS_ChannelIsActive)* channelIsActive_ = nullptr;
  decltype(::BASS_ChannelSetAttribute)* channelSetAttribute_ = nullptr;
  decltype(::BASS_ChannelGetAttribute)* channelGetAttribute_ = nullptr;
  decltype(::BASS_ChannelGetInfo)* channelGetInfo_ = nullptr;
  decltype(::BASS_ChannelGetLength)* channelGetLength_ = nullptr;
  decltype(::BASS_ChannelGetPosition)* channelGetPosition_ = nullptr;
  decltype(::BASS_ChannelSetPosition)* channelSetPosition_ = nullptr;
  decltype(::BASS_ChannelBytes2Seconds)* channelBytes2Seconds_ = nullptr;
  decltype(::BASS_ChannelGetLevel)* channelGetLevel_ = nullptr;
  decltype(::BASS_ChannelSetSync)* channelSetSync_ = nullptr;
  decltype(::BASS_ChannelRemoveSync)* channelRemoveSync_ = nullptr;
  decltype(::BASS_ChannelGetStreamTitle)* channelGetStreamTitle_ = nullptr;
};

}  // namespace zova
