/*
 * Gathers typed function pointers for one loaded library copy into a struct, one member per listed
 * export. The X-macro list is expanded twice: once to declare each member with the type of its
 * declaration in the library header, null by default, and once in the constructor to resolve each
 * member by its own name through TLibCopy::Bind. Symbol throws on a missing name, so construction
 * either binds the whole list or fails. The struct holds only pointers, so the TLibCopy must stay
 * loaded while they are used.
 */
#pragma once

#include "LibCopy.h"
#include "audiolib/ZovaBass.h"

namespace zova::test {

// Every function of libzova-bass.so, bound by name from one loaded copy.
struct TBassApi {
#define ZOVA_BASS_FUNCTIONS(X)                                                                    \
  X(BASS_GetVersion)                                                                              \
  X(BASS_ErrorGetCode)                                                                            \
  X(BASS_GetDeviceInfo) X(BASS_SetConfig) X(BASS_GetConfig) X(BASS_Init) X(BASS_SetDevice)        \
      X(BASS_GetDevice) X(BASS_Free) X(BASS_Stop) X(BASS_SetVolume) X(BASS_GetVolume)             \
          X(BASS_StreamCreateFile) X(BASS_StreamCreateURL) X(BASS_MusicLoad) X(BASS_StreamFree)   \
              X(BASS_MusicFree) X(BASS_ChannelPlay) X(BASS_ChannelStop) X(BASS_ChannelPause)      \
                  X(BASS_ChannelIsActive) X(BASS_ChannelSetAttribute) X(BASS_ChannelGetAttribute) \
                      X(BASS_ChannelGetInfo) X(BASS_ChannelGetLength) X(BASS_ChannelGetPosition)  \
                          X(BASS_ChannelSetPosition) X(BASS_ChannelBytes2Seconds)                 \
                              X(BASS_ChannelSeconds2Bytes) X(BASS_ChannelGetLevel)                \
                                  X(BASS_ChannelSetSync) X(BASS_ChannelRemoveSync)
// decltype(&::name) takes the member's type from the global declaration, so a changed signature in
// the header changes the member with it.
#define ZOVA_DECLARE(name) decltype(&::name) name = nullptr;
  ZOVA_BASS_FUNCTIONS(ZOVA_DECLARE)
#undef ZOVA_DECLARE

  explicit TBassApi(const TLibCopy& copy) {
// #name turns the macro argument into the string that dlsym looks up.
#define ZOVA_BIND(name) copy.Bind(name, #name);
    ZOVA_BASS_FUNCTIONS(ZOVA_BIND)
#undef ZOVA_BIND
  }
};

}  // namespace zova::test
