#pragma once

#include <string>

#include "engine/backends/fmod/AEFModTest.h"

namespace zova {

// Full binding of the "fmod" family: the probe symbols plus every function the
// FMOD driver and readers call, each bound with Bind (a missing one raises
// EAssertionFailed out of Load). Like the probe, every call is guarded: while
// its symbol is not bound it answers the function's failure value (false,
// none, -1 for channels, 0 for numbers).
class TAEFMod : public TAEFModTest {
 public:
  TAEFMod() = default;
  ~TAEFMod() override;

  bool Load(const std::string& path) override;

  // System.
  bool SetOutput(int output);
  bool SetDriver(int driver);
  bool SetMixer(int mixer);
  bool SetHWND(void* window);
  int GetDriver();  // -1 without the library
  void SetSFXMasterVolume(int volume);
  int GetSFXMasterVolume();

  // Streams.
  FSOUND_STREAM* StreamOpen(const char* name, unsigned int mode, int offset, int length);
  int StreamGetOpenState(FSOUND_STREAM* stream);  // -1 (no such stream) without the library
  int StreamPlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, bool paused);
  int StreamPlay(int channel, FSOUND_STREAM* stream);
  bool StreamStop(FSOUND_STREAM* stream);
  bool StreamClose(FSOUND_STREAM* stream);
  unsigned int StreamGetMode(FSOUND_STREAM* stream);
  int StreamGetLength(FSOUND_STREAM* stream);
  unsigned int StreamGetPosition(FSOUND_STREAM* stream);
  bool StreamSetPosition(FSOUND_STREAM* stream, unsigned int position);
  int StreamGetLengthMs(FSOUND_STREAM* stream);
  int StreamGetTime(FSOUND_STREAM* stream);
  bool StreamSetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback, void* user);
  // Radio titles of streams opened from an address (bound when the library
  // has them): the current title, "" when there is none; the callback.
  std::string StreamNetGetTitle(FSOUND_STREAM* stream);
  bool StreamNetSetTitleCallback(FSOUND_STREAM* stream, FSOUND_TITLECALLBACK callback, void* user);
  // A ready stream's rate, channels and bit rate (kbit/s, 0 when unknown);
  // false when the library cannot tell (or has no such function).
  bool StreamGetFormat(FSOUND_STREAM* stream, int& rate, int& channels, int& kbps);

  // Channels.
  bool SetPaused(int channel, bool paused);
  bool SetVolume(int channel, int volume);
  bool SetPan(int channel, int pan);
  bool GetCurrentLevels(int channel, float* left, float* right);

  // Songs.
  FMUSIC_MODULE* MusicLoadSongEx(const char* name, int offset, int length, unsigned int mode,
                                 const int* sampleList, int sampleListCount);
  bool MusicFreeSong(FMUSIC_MODULE* song);
  bool MusicPlaySong(FMUSIC_MODULE* song);
  bool MusicStopSong(FMUSIC_MODULE* song);
  bool MusicSetPaused(FMUSIC_MODULE* song, bool paused);
  bool MusicSetMasterVolume(FMUSIC_MODULE* song, int volume);
  int MusicGetNumOrders(FMUSIC_MODULE* song);
  int MusicGetOrder(FMUSIC_MODULE* song);  // -1 without the library
  bool MusicSetOrder(FMUSIC_MODULE* song, int order);
  int MusicGetPatternLength(FMUSIC_MODULE* song, int order);  // -1 without the library
  int MusicGetNumPatterns(FMUSIC_MODULE* song);

 private:
  decltype(&::FSOUND_SetOutput) setOutput_ = nullptr;
  decltype(&::FSOUND_SetDriver) setDriver_ = nullptr;
  decltype(&::FSOUND_SetMixer) setMixer_ = nullptr;
  decltype(&::FSOUND_SetHWND) setHWND_ = nullptr;
  decltype(&::FSOUND_GetDriver) getDriver_ = nullptr;
  decltype(&::FSOUND_SetSFXMasterVolume) setSFXMasterVolume_ = nullptr;
  decltype(&::FSOUND_GetSFXMasterVolume) getSFXMasterVolume_ = nullptr;
  decltype(&::FSOUND_Stream_Open) streamOpen_ = nullptr;
  decltype(&::FSOUND_Stream_GetOpenState) streamGetOpenState_ = nullptr;
  decltype(&::FSOUND_Stream_PlayEx) streamPlayEx_ = nullptr;
  decltype(&::FSOUND_Stream_Play) streamPlay_ = nullptr;
  decltype(&::FSOUND_Stream_Stop) streamStop_ = nullptr;
  decltype(&::FSOUND_Stream_Close) streamClose_ = nullptr;
  decltype(&::FSOUND_Stream_GetMode) streamGetMode_ = nullptr;
  decltype(&::FSOUND_Stream_GetLength) streamGetLength_ = nullptr;
  decltype(&::FSOUND_Stream_GetPosition) streamGetPosition_ = nullptr;
  decltype(&::FSOUND_Stream_SetPosition) streamSetPosition_ = nullptr;
  decltype(&::FSOUND_Stream_GetLengthMs) streamGetLengthMs_ = nullptr;
  decltype(&::FSOUND_Stream_GetTime) streamGetTime_ = nullptr;
  decltype(&::FSOUND_Stream_SetEndCallback) streamSetEndCallback_ = nullptr;
  decltype(&::FSOUND_Stream_Net_GetTitle) streamNetGetTitle_ = nullptr;
  decltype(&::FSOUND_Stream_GetFormat) streamGetFormat_ = nullptr;
  decltype(&::FSOUND_Stream_Net_SetTitleCallback) streamNetSetTitleCallback_ = nullptr;
  decltype(&::FSOUND_SetPaused) setPaused_ = nullptr;
  decltype(&::FSOUND_SetVolume) setVolume_ = nullptr;
  decltype(&::FSOUND_SetPan) setPan_ = nullptr;
  decltype(&::FSOUND_GetCurrentLevels) getCurrentLevels_ = nullptr;
  decltype(&::FMUSIC_LoadSongEx) musicLoadSongEx_ = nullptr;
  decltype(&::FMUSIC_FreeSong) musicFreeSong_ = nullptr;
  decltype(&::FMUSIC_PlaySong) musicPlaySong_ = nullptr;
  decltype(&::FMUSIC_StopSong) musicStopSong_ = nullptr;
  decltype(&::FMUSIC_SetPaused) musicSetPaused_ = nullptr;
  decltype(&::FMUSIC_SetMasterVolume) musicSetMasterVolume_ = nullptr;
  decltype(&::FMUSIC_GetNumOrders) musicGetNumOrders_ = nullptr;
  decltype(&::FMUSIC_GetOrder) musicGetOrder_ = nullptr;
  decltype(&::FMUSIC_SetOrder) musicSetOrder_ = nullptr;
  decltype(&::FMUSIC_GetPatternLength) musicGetPatternLength_ = nullptr;
  decltype(&::FMUSIC_GetNumPatterns) musicGetNumPatterns_ = nullptr;
};

}  // namespace zova
