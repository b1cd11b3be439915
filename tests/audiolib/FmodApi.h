/*
 * Binds every listed FSOUND_ and FMUSIC_ function of one loaded library copy into a struct of
 * typed pointers. One X-macro list drives both the member declarations and the constructor, so
 * adding a name adds the field and its lookup together. Each member takes the type of the global
 * declaration in the library header, and each lookup goes through TLibCopy::Bind, which throws on
 * a missing symbol, so a constructed struct has no null member. The pointers are usable only while
 * the TLibCopy they came from stays loaded.
 */
#pragma once

#include "LibCopy.h"
#include "audiolib/ZovaFmod.h"

namespace zova::test {

// Every function of libzova-fmod.so, bound by name from one loaded copy.
struct TFmodApi {
// Each name must match an exported symbol exactly, because the same token serves as the C++
// declaration and as the dlsym string.
#define ZOVA_FMOD_FUNCTIONS(X)                                                                     \
  X(FSOUND_GetVersion)                                                                             \
  X(FSOUND_GetError)                                                                               \
  X(FSOUND_SetOutput) X(FSOUND_SetDriver) X(FSOUND_SetMixer) X(FSOUND_SetHWND) X(FSOUND_Init)      \
      X(FSOUND_Close) X(FSOUND_GetDriver) X(FSOUND_GetNumDrivers) X(FSOUND_GetDriverName)          \
          X(FSOUND_GetDriverCaps) X(FSOUND_SetSFXMasterVolume) X(FSOUND_GetSFXMasterVolume)        \
              X(FSOUND_Stream_Open) X(FSOUND_Stream_GetOpenState) X(FSOUND_Stream_PlayEx) X(       \
                  FSOUND_Stream_Play) X(FSOUND_Stream_Stop) X(FSOUND_Stream_Close)                 \
                  X(FSOUND_Stream_GetMode) X(FSOUND_Stream_GetLength) X(FSOUND_Stream_GetLengthMs) \
                      X(FSOUND_Stream_GetPosition) X(FSOUND_Stream_SetPosition)                    \
                          X(FSOUND_Stream_GetTime) X(FSOUND_Stream_SetEndCallback)                 \
                              X(FSOUND_SetPaused) X(FSOUND_SetVolume) X(FSOUND_SetPan)             \
                                  X(FSOUND_GetCurrentLevels) X(FMUSIC_LoadSongEx)                  \
                                      X(FMUSIC_FreeSong) X(FMUSIC_PlaySong) X(FMUSIC_StopSong)     \
                                          X(FMUSIC_SetPaused) X(FMUSIC_SetMasterVolume)            \
                                              X(FMUSIC_GetNumOrders) X(FMUSIC_GetOrder)            \
                                                  X(FMUSIC_SetOrder) X(FMUSIC_GetPatternLength)    \
                                                      X(FMUSIC_GetNumPatterns) X(FMUSIC_IsPlaying) \
                                                          X(FMUSIC_IsFinished)
// Each member stays nullptr until the constructor binds it.
#define ZOVA_DECLARE(name) decltype(&::name) name = nullptr;
  ZOVA_FMOD_FUNCTIONS(ZOVA_DECLARE)
#undef ZOVA_DECLARE

  explicit TFmodApi(const TLibCopy& copy) {
// Bound in list order; the first missing symbol throws out of the constructor.
#define ZOVA_BIND(name) copy.Bind(name, #name);
    ZOVA_FMOD_FUNCTIONS(ZOVA_BIND)
#undef ZOVA_BIND
  }
};

}  // namespace zova::test
