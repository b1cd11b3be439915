/*
 * Binds the rest of the library's functions after the probe part has loaded the library. TryBind
 * fills each pointer it finds and leaves the others null. A missing function therefore only makes
 * its wrapper return that wrapper's failure value. The destructor unloads the library when the
 * object goes away.
 */
#include "engine/backends/bass/AEBass.h"

namespace zova {

TAEBass::~TAEBass() {
  Unload();
}

bool TAEBass::Load(const std::string& path) {
  // A second Load on a bound instance returns true without rebinding, whatever path is given.
  if (Loaded()) return true;
  // When the probe part cannot load the library, nothing further is bound and Load returns false.
  if (!TAEBassTest::Load(path)) return false;
  TryBind(stop_, "BASS_Stop");
  TryBind(setVolume_, "BASS_SetVolume");
  TryBind(getVolume_, "BASS_GetVolume");
  TryBind(streamCreateFile_, "BASS_StreamCreateFile");
  TryBind(streamCreateURL_, "BASS_StreamCreateURL");
  TryBind(errorGetText_, "BASS_ErrorGetText");
  TryBind(musicLoad_, "BASS_MusicLoad");
  TryBind(streamFree_, "BASS_StreamFree");
  TryBind(musicFree_, "BASS_MusicFree");
  TryBind(channelPlay_, "BASS_ChannelPlay");
  TryBind(channelStop_, "BASS_ChannelStop");
  TryBind(channelPause_, "BASS_ChannelPause");
  TryBind(channelIsActive_, "BASS_ChannelIsActive");
  TryBind(channelSetAttribute_, "BASS_ChannelSetAttribute");
  TryBind(channelGetAttribute_, "BASS_ChannelGetAttribute");
  TryBind(channelGetInfo_, "BASS_ChannelGetInfo");
  TryBind(channelGetLength_, "BASS_ChannelGetLength");
  TryBind(channelGetPosition_, "BASS_ChannelGetPosition");
  TryBind(channelSetPosition_, "BASS_ChannelSetPosition");
  TryBind(channelBytes2Seconds_, "BASS_ChannelBytes2Seconds");
  TryBind(channelGetLevel_, "BASS_ChannelGetLevel");
  TryBind(channelSetSync_, "BASS_ChannelSetSync");
  TryBind(channelRemoveSync_, "BASS_ChannelRemoveSync");
  TryBind(channelGetStreamTitle_, "BASS_ChannelGetStreamTitle");
  return Loaded();
}

}  // namespace zova
