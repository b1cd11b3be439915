/*
 * Completes the FMOD binding: Load first lets the probe base load the private copy and bind its
 * symbols, then binds every other function pointer by its exported name. Each wrapper forwards
 * through Call with a fallback result that comes back whenever the pointer is unbound, so an
 * unloaded or half-bound library never gets called. Integer success codes become bool by comparing
 * with zero, and bool arguments are passed as 1 or 0. Wrappers that take a name or output pointers
 * answer their failure value for null without calling at all. The driver loads one instance in
 * Open; readers then share it by reference.
 */
#include "engine/backends/fmod/AEFMod.h"

namespace zova {

TAEFMod::~TAEFMod() {
  Unload();
}

bool TAEFMod::Load(const std::string& path) {
  // An already loaded binding returns at once, so the pointers are not bound again.
  if (Loaded()) return true;
  // The base loads the copy and binds the probe symbols; a false here leaves every pointer below
  // unbound and each wrapper on its fallback.
  if (!TAEFModTest::Load(path)) return false;
  Bind(setOutput_, "FSOUND_SetOutput");
  Bind(setDriver_, "FSOUND_SetDriver");
  Bind(setMixer_, "FSOUND_SetMixer");
  Bind(setHWND_, "FSOUND_SetHWND");
  Bind(getDriver_, "FSOUND_GetDriver");
  Bind(setSFXMasterVolume_, "FSOUND_SetSFXMasterVolume");
  Bind(getSFXMasterVolume_, "FSOUND_GetSFXMasterVolume");
  Bind(streamOpen_, "FSOUND_Stream_Open");
  Bind(streamGetOpenState_, "FSOUND_Stream_GetOpenState");
  Bind(streamPlayEx_, "FSOUND_Stream_PlayEx");
  Bind(streamPlay_, "FSOUND_Stream_Play");
  Bind(streamStop_, "FSOUND_Stream_Stop");
  Bind(streamClose_, "FSOUND_Stream_Close");
  Bind(streamGetMode_, "FSOUND_Stream_GetMode");
  Bind(streamGetLength_, "FSOUND_Stream_GetLength");
  Bind(streamGetPosition_, "FSOUND_Stream_GetPosition");
  Bind(streamSetPosition_, "FSOUND_Stream_SetPosition");
  Bind(streamGetLengthMs_, "FSOUND_Stream_GetLengthMs");
  Bind(streamGetTime_, "FSOUND_Stream_GetTime");
  Bind(streamSetEndCallback_, "FSOUND_Stream_SetEndCallback");
  // These three use TryBind, so a library without them still loads; their wrappers then answer the
  // fallback, such as an empty title or a false format query.
  TryBind(streamNetGetTitle_, "FSOUND_Stream_Net_GetTitle");
  TryBind(streamNetSetTitleCallback_, "FSOUND_Stream_Net_SetTitleCallback");
  TryBind(streamGetFormat_, "FSOUND_Stream_GetFormat");
  Bind(setPaused_, "FSOUND_SetPaused");
  Bind(setVolume_, "FSOUND_SetVolume");
  Bind(setPan_, "FSOUND_SetPan");
  Bind(getCurrentLevels_, "FSOUND_GetCurrentLevels");
  Bind(musicLoadSongEx_, "FMUSIC_LoadSongEx");
  Bind(musicFreeSong_, "FMUSIC_FreeSong");
  Bind(musicPlaySong_, "FMUSIC_PlaySong");
  Bind(musicStopSong_, "FMUSIC_StopSong");
  Bind(musicSetPaused_, "FMUSIC_SetPaused");
  Bind(musicSetMasterVolume_, "FMUSIC_SetMasterVolume");
  Bind(musicGetNumOrders_, "FMUSIC_GetNumOrders");
  Bind(musicGetOrder_, "FMUSIC_GetOrder");
  Bind(musicSetOrder_, "FMUSIC_SetOrder");
  Bind(musicGetPatternLength_, "FMUSIC_GetPatternLength");
  Bind(musicGetNumPatterns_, "FMUSIC_GetNumPatterns");
  // Reports the loader's state rather than a constant true.
  return Loaded();
}

bool TAEFMod::SetOutput(int output) {
  // The fallback 0 makes an unbound call read as failure, the same as the library's own 0.
  return Call(setOutput_, 0, output) != 0;
}
bool TAEFMod::SetDriver(int driver) {
  return Call(setDriver_, 0, driver) != 0;
}
bool TAEFMod::SetMixer(int mixer) {
  return Call(setMixer_, 0, mixer) != 0;
}
bool TAEFMod::SetHWND(void* window) {
  return Call(setHWND_, 0, window) != 0;
}
int TAEFMod::GetDriver() {
  // -1 is the fallback here because 0 is a valid device index.
  return Call(getDriver_, -1);
}

void TAEFMod::SetSFXMasterVolume(int volume) {
  // Called directly rather than through Call because there is no result to fall back on; unbound,
  // the request is dropped.
  if (setSFXMasterVolume_) setSFXMasterVolume_(volume);
}

int TAEFMod::GetSFXMasterVolume() {
  return Call(getSFXMasterVolume_, 0);
}

FSOUND_STREAM* TAEFMod::StreamOpen(const char* name, unsigned int mode, int offset, int length) {
  // A null name gives no stream without reaching the library.
  return name ? Call(streamOpen_, static_cast<FSOUND_STREAM*>(nullptr), name, mode, offset, length)
              : nullptr;
}

int TAEFMod::StreamGetOpenState(FSOUND_STREAM* stream) {
  return Call(streamGetOpenState_, FSOUND_OPENSTATE_INVALID, stream);
}

int TAEFMod::StreamPlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, bool paused) {
  // -1 is the fallback because a valid channel number is never negative.
  return Call(streamPlayEx_, -1, channel, stream, dsp, paused ? 1 : 0);
}

int TAEFMod::StreamPlay(int channel, FSOUND_STREAM* stream) {
  return Call(streamPlay_, -1, channel, stream);
}

bool TAEFMod::StreamStop(FSOUND_STREAM* stream) {
  return Call(streamStop_, 0, stream) != 0;
}

bool TAEFMod::StreamClose(FSOUND_STREAM* stream) {
  return Call(streamClose_, 0, stream) != 0;
}

unsigned int TAEFMod::StreamGetMode(FSOUND_STREAM* stream) {
  return Call(streamGetMode_, 0u, stream);
}

int TAEFMod::StreamGetLength(FSOUND_STREAM* stream) {
  return Call(streamGetLength_, 0, stream);
}

unsigned int TAEFMod::StreamGetPosition(FSOUND_STREAM* stream) {
  return Call(streamGetPosition_, 0u, stream);
}

bool TAEFMod::StreamSetPosition(FSOUND_STREAM* stream, unsigned int position) {
  return Call(streamSetPosition_, 0, stream, position) != 0;
}

int TAEFMod::StreamGetLengthMs(FSOUND_STREAM* stream) {
  return Call(streamGetLengthMs_, 0, stream);
}

int TAEFMod::StreamGetTime(FSOUND_STREAM* stream) {
  return Call(streamGetTime_, 0, stream);
}

bool TAEFMod::StreamSetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                   void* user) {
  return Call(streamSetEndCallback_, 0, stream, callback, user) != 0;
}

std::string TAEFMod::StreamNetGetTitle(FSOUND_STREAM* stream) {
  char buffer[1024];
  // The buffer's size goes to the library so it knows how many bytes it may write; any positive
  // length counts as a title.
  int length = Call(streamNetGetTitle_, -1, stream, buffer, static_cast<int>(sizeof buffer));
  // The string is read from the buffer up to its first NUL; zero, negative or unbound results give
  // "".
  return length > 0 ? std::string(buffer) : std::string();
}

bool TAEFMod::StreamGetFormat(FSOUND_STREAM* stream, int& rate, int& channels, int& kbps) {
  // The fallback is a signed char zero; any nonzero result means the three outputs were filled.
  return Call(streamGetFormat_, static_cast<signed char>(0), stream, &rate, &channels, &kbps) != 0;
}

bool TAEFMod::StreamNetSetTitleCallback(FSOUND_STREAM* stream, FSOUND_TITLECALLBACK callback,
                                        void* user) {
  return Call(streamNetSetTitleCallback_, 0, stream, callback, user) != 0;
}

bool TAEFMod::SetPaused(int channel, bool paused) {
  return Call(setPaused_, 0, channel, paused ? 1 : 0) != 0;
}

bool TAEFMod::SetVolume(int channel, int volume) {
  return Call(setVolume_, 0, channel, volume) != 0;
}

bool TAEFMod::SetPan(int channel, int pan) {
  return Call(setPan_, 0, channel, pan) != 0;
}

bool TAEFMod::GetCurrentLevels(int channel, float* left, float* right) {
  // Null outputs give false before the library is reached; both levels are written only on a true
  // result.
  return left && right && Call(getCurrentLevels_, 0, channel, left, right) != 0;
}

FMUSIC_MODULE* TAEFMod::MusicLoadSongEx(const char* name, int offset, int length, unsigned int mode,
                                        const int* sampleList, int sampleListCount) {
  // As with StreamOpen, a null name gives no module without calling the library.
  return name ? Call(musicLoadSongEx_, static_cast<FMUSIC_MODULE*>(nullptr), name, offset, length,
                     mode, sampleList, sampleListCount)
              : nullptr;
}

bool TAEFMod::MusicFreeSong(FMUSIC_MODULE* song) {
  return Call(musicFreeSong_, 0, song) != 0;
}

bool TAEFMod::MusicPlaySong(FMUSIC_MODULE* song) {
  return Call(musicPlaySong_, 0, song) != 0;
}

bool TAEFMod::MusicStopSong(FMUSIC_MODULE* song) {
  return Call(musicStopSong_, 0, song) != 0;
}

bool TAEFMod::MusicSetPaused(FMUSIC_MODULE* song, bool paused) {
  return Call(musicSetPaused_, 0, song, paused ? 1 : 0) != 0;
}

bool TAEFMod::MusicSetMasterVolume(FMUSIC_MODULE* song, int volume) {
  return Call(musicSetMasterVolume_, 0, song, volume) != 0;
}

int TAEFMod::MusicGetNumOrders(FMUSIC_MODULE* song) {
  return Call(musicGetNumOrders_, 0, song);
}

int TAEFMod::MusicGetOrder(FMUSIC_MODULE* song) {
  // -1 separates "no order" from order 0.
  return Call(musicGetOrder_, -1, song);
}

bool TAEFMod::MusicSetOrder(FMUSIC_MODULE* song, int order) {
  return Call(musicSetOrder_, 0, song, order) != 0;
}

int TAEFMod::MusicGetPatternLength(FMUSIC_MODULE* song, int order) {
  // -1 separates failure from a real pattern length.
  return Call(musicGetPatternLength_, -1, song, order);
}

int TAEFMod::MusicGetNumPatterns(FMUSIC_MODULE* song) {
  return Call(musicGetNumPatterns_, 0, song);
}

}  // namespace zova
