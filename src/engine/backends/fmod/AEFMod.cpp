#include "engine/backends/fmod/AEFMod.h"

namespace zova {

namespace {

template <class Function>
void** Slot(Function& function) {
  return reinterpret_cast<void**>(&function);
}

}  // namespace

TAEFMod::~TAEFMod() {
  Unload();
}

bool TAEFMod::Load(const std::string& path) {
  if (Loaded()) return true;
  if (!TAEFModTest::Load(path)) return false;
  BindAll({{"FSOUND_SetOutput", Slot(setOutput_)},
           {"FSOUND_SetDriver", Slot(setDriver_)},
           {"FSOUND_SetMixer", Slot(setMixer_)},
           {"FSOUND_SetHWND", Slot(setHWND_)},
           {"FSOUND_GetDriver", Slot(getDriver_)},
           {"FSOUND_SetSFXMasterVolume", Slot(setSFXMasterVolume_)},
           {"FSOUND_GetSFXMasterVolume", Slot(getSFXMasterVolume_)},
           {"FSOUND_Stream_Open", Slot(streamOpen_)},
           {"FSOUND_Stream_GetOpenState", Slot(streamGetOpenState_)},
           {"FSOUND_Stream_PlayEx", Slot(streamPlayEx_)},
           {"FSOUND_Stream_Play", Slot(streamPlay_)},
           {"FSOUND_Stream_Stop", Slot(streamStop_)},
           {"FSOUND_Stream_Close", Slot(streamClose_)},
           {"FSOUND_Stream_GetMode", Slot(streamGetMode_)},
           {"FSOUND_Stream_GetLength", Slot(streamGetLength_)},
           {"FSOUND_Stream_GetPosition", Slot(streamGetPosition_)},
           {"FSOUND_Stream_SetPosition", Slot(streamSetPosition_)},
           {"FSOUND_Stream_GetLengthMs", Slot(streamGetLengthMs_)},
           {"FSOUND_Stream_GetTime", Slot(streamGetTime_)},
           {"FSOUND_Stream_SetEndCallback", Slot(streamSetEndCallback_)},
           {"FSOUND_SetPaused", Slot(setPaused_)},
           {"FSOUND_SetVolume", Slot(setVolume_)},
           {"FSOUND_SetPan", Slot(setPan_)},
           {"FSOUND_GetCurrentLevels", Slot(getCurrentLevels_)},
           {"FMUSIC_LoadSongEx", Slot(musicLoadSongEx_)},
           {"FMUSIC_FreeSong", Slot(musicFreeSong_)},
           {"FMUSIC_PlaySong", Slot(musicPlaySong_)},
           {"FMUSIC_StopSong", Slot(musicStopSong_)},
           {"FMUSIC_SetPaused", Slot(musicSetPaused_)},
           {"FMUSIC_SetMasterVolume", Slot(musicSetMasterVolume_)},
           {"FMUSIC_GetNumOrders", Slot(musicGetNumOrders_)},
           {"FMUSIC_GetOrder", Slot(musicGetOrder_)},
           {"FMUSIC_SetOrder", Slot(musicSetOrder_)},
           {"FMUSIC_GetPatternLength", Slot(musicGetPatternLength_)},
           {"FMUSIC_GetNumPatterns", Slot(musicGetNumPatterns_)}});
  return Loaded();
}

void TAEFMod::ClearSymbols() {
  TAEFModTest::ClearSymbols();
  setOutput_ = nullptr;
  setDriver_ = nullptr;
  setMixer_ = nullptr;
  setHWND_ = nullptr;
  getDriver_ = nullptr;
  setSFXMasterVolume_ = nullptr;
  getSFXMasterVolume_ = nullptr;
  streamOpen_ = nullptr;
  streamGetOpenState_ = nullptr;
  streamPlayEx_ = nullptr;
  streamPlay_ = nullptr;
  streamStop_ = nullptr;
  streamClose_ = nullptr;
  streamGetMode_ = nullptr;
  streamGetLength_ = nullptr;
  streamGetPosition_ = nullptr;
  streamSetPosition_ = nullptr;
  streamGetLengthMs_ = nullptr;
  streamGetTime_ = nullptr;
  streamSetEndCallback_ = nullptr;
  setPaused_ = nullptr;
  setVolume_ = nullptr;
  setPan_ = nullptr;
  getCurrentLevels_ = nullptr;
  musicLoadSongEx_ = nullptr;
  musicFreeSong_ = nullptr;
  musicPlaySong_ = nullptr;
  musicStopSong_ = nullptr;
  musicSetPaused_ = nullptr;
  musicSetMasterVolume_ = nullptr;
  musicGetNumOrders_ = nullptr;
  musicGetOrder_ = nullptr;
  musicSetOrder_ = nullptr;
  musicGetPatternLength_ = nullptr;
  musicGetNumPatterns_ = nullptr;
}

bool TAEFMod::SetOutput(int output) {
  return setOutput_ && setOutput_(output) != 0;
}
bool TAEFMod::SetDriver(int driver) {
  return setDriver_ && setDriver_(driver) != 0;
}
bool TAEFMod::SetMixer(int mixer) {
  return setMixer_ && setMixer_(mixer) != 0;
}
bool TAEFMod::SetHWND(void* window) {
  return setHWND_ && setHWND_(window) != 0;
}
int TAEFMod::GetDriver() {
  return getDriver_ ? getDriver_() : -1;
}

void TAEFMod::SetSFXMasterVolume(int volume) {
  if (setSFXMasterVolume_) setSFXMasterVolume_(volume);
}

int TAEFMod::GetSFXMasterVolume() {
  return getSFXMasterVolume_ ? getSFXMasterVolume_() : 0;
}

FSOUND_STREAM* TAEFMod::StreamOpen(const char* name, unsigned int mode, int offset, int length) {
  return streamOpen_ && name ? streamOpen_(name, mode, offset, length) : nullptr;
}

int TAEFMod::StreamGetOpenState(FSOUND_STREAM* stream) {
  return streamGetOpenState_ ? streamGetOpenState_(stream) : FSOUND_OPENSTATE_INVALID;
}

int TAEFMod::StreamPlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, bool paused) {
  return streamPlayEx_ ? streamPlayEx_(channel, stream, dsp, paused ? 1 : 0) : -1;
}

int TAEFMod::StreamPlay(int channel, FSOUND_STREAM* stream) {
  return streamPlay_ ? streamPlay_(channel, stream) : -1;
}

bool TAEFMod::StreamStop(FSOUND_STREAM* stream) {
  return streamStop_ && streamStop_(stream) != 0;
}

bool TAEFMod::StreamClose(FSOUND_STREAM* stream) {
  return streamClose_ && streamClose_(stream) != 0;
}

unsigned int TAEFMod::StreamGetMode(FSOUND_STREAM* stream) {
  return streamGetMode_ ? streamGetMode_(stream) : 0u;
}

int TAEFMod::StreamGetLength(FSOUND_STREAM* stream) {
  return streamGetLength_ ? streamGetLength_(stream) : 0;
}

unsigned int TAEFMod::StreamGetPosition(FSOUND_STREAM* stream) {
  return streamGetPosition_ ? streamGetPosition_(stream) : 0u;
}

bool TAEFMod::StreamSetPosition(FSOUND_STREAM* stream, unsigned int position) {
  return streamSetPosition_ && streamSetPosition_(stream, position) != 0;
}

int TAEFMod::StreamGetLengthMs(FSOUND_STREAM* stream) {
  return streamGetLengthMs_ ? streamGetLengthMs_(stream) : 0;
}

int TAEFMod::StreamGetTime(FSOUND_STREAM* stream) {
  return streamGetTime_ ? streamGetTime_(stream) : 0;
}

bool TAEFMod::StreamSetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                   void* user) {
  return streamSetEndCallback_ && streamSetEndCallback_(stream, callback, user) != 0;
}

bool TAEFMod::SetPaused(int channel, bool paused) {
  return setPaused_ && setPaused_(channel, paused ? 1 : 0) != 0;
}

bool TAEFMod::SetVolume(int channel, int volume) {
  return setVolume_ && setVolume_(channel, volume) != 0;
}

bool TAEFMod::SetPan(int channel, int pan) {
  return setPan_ && setPan_(channel, pan) != 0;
}

bool TAEFMod::GetCurrentLevels(int channel, float* left, float* right) {
  return getCurrentLevels_ && left && right && getCurrentLevels_(channel, left, right) != 0;
}

FMUSIC_MODULE* TAEFMod::MusicLoadSongEx(const char* name, int offset, int length, unsigned int mode,
                                        const int* sampleList, int sampleListCount) {
  return musicLoadSongEx_ && name
             ? musicLoadSongEx_(name, offset, length, mode, sampleList, sampleListCount)
             : nullptr;
}

bool TAEFMod::MusicFreeSong(FMUSIC_MODULE* song) {
  return musicFreeSong_ && musicFreeSong_(song) != 0;
}

bool TAEFMod::MusicPlaySong(FMUSIC_MODULE* song) {
  return musicPlaySong_ && musicPlaySong_(song) != 0;
}

bool TAEFMod::MusicStopSong(FMUSIC_MODULE* song) {
  return musicStopSong_ && musicStopSong_(song) != 0;
}

bool TAEFMod::MusicSetPaused(FMUSIC_MODULE* song, bool paused) {
  return musicSetPaused_ && musicSetPaused_(song, paused ? 1 : 0) != 0;
}

bool TAEFMod::MusicSetMasterVolume(FMUSIC_MODULE* song, int volume) {
  return musicSetMasterVolume_ && musicSetMasterVolume_(song, volume) != 0;
}

int TAEFMod::MusicGetNumOrders(FMUSIC_MODULE* song) {
  return musicGetNumOrders_ ? musicGetNumOrders_(song) : 0;
}

int TAEFMod::MusicGetOrder(FMUSIC_MODULE* song) {
  return musicGetOrder_ ? musicGetOrder_(song) : -1;
}

bool TAEFMod::MusicSetOrder(FMUSIC_MODULE* song, int order) {
  return musicSetOrder_ && musicSetOrder_(song, order) != 0;
}

int TAEFMod::MusicGetPatternLength(FMUSIC_MODULE* song, int order) {
  return musicGetPatternLength_ ? musicGetPatternLength_(song, order) : -1;
}

int TAEFMod::MusicGetNumPatterns(FMUSIC_MODULE* song) {
  return musicGetNumPatterns_ ? musicGetNumPatterns_(song) : 0;
}

}  // namespace zova
