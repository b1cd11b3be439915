/* A scripted stand-in for libzova-fmod.so, for the failure paths the real
   library never takes: it exports every function the FMOD binding binds and
   behaves as the environment variable ZOVA_FAKE_FMOD says, a list of
   "key=value" separated by ";":
     version=3.70          what FSOUND_GetVersion answers (default 3.75)
     setdriver=0           FSOUND_SetDriver refuses (likewise init=0, endcb=0)
     openstates=-4,-5,0    what FSOUND_Stream_GetOpenState answers, one value a
                           call, the last one repeated
     levels=0.5,0.25       what FSOUND_GetCurrentLevels answers
   Each call is appended, by name, to the file ZOVA_FAKE_FMOD_LOG when set. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define API __attribute__((visibility("default")))

static int g_openCalls;

static const char* Setting(const char* key, char* out, size_t size) {
  const char* all = getenv("ZOVA_FAKE_FMOD");
  size_t keyLength = strlen(key);
  if (!all) return NULL;
  for (const char* p = all; *p;) {
    const char* end = strchr(p, ';');
    size_t length = end ? (size_t)(end - p) : strlen(p);
    if (length > keyLength && strncmp(p, key, keyLength) == 0 && p[keyLength] == '=') {
      size_t n = length - keyLength - 1;
      if (n >= size) n = size - 1;
      memcpy(out, p + keyLength + 1, n);
      out[n] = 0;
      return out;
    }
    p += length;
    if (*p == ';') ++p;
  }
  return NULL;
}

static int Allowed(const char* key) {
  char value[16];
  return !(Setting(key, value, sizeof value) && strcmp(value, "0") == 0);
}

static void Log(const char* name) {
  const char* file = getenv("ZOVA_FAKE_FMOD_LOG");
  if (!file) return;
  FILE* f = fopen(file, "a");
  if (!f) return;
  fprintf(f, "%s\n", name);
  fclose(f);
}

API float FSOUND_GetVersion(void) {
  char value[32];
  return Setting("version", value, sizeof value) ? strtof(value, NULL) : 3.75f;
}
API signed char FSOUND_Init(int rate, int channels, unsigned int flags) {
  (void)rate, (void)channels, (void)flags;
  Log("FSOUND_Init");
  return (signed char)Allowed("init");
}
API void FSOUND_Close(void) { Log("FSOUND_Close"); }
API int FSOUND_GetNumDrivers(void) { return 1; }
API const char* FSOUND_GetDriverName(int id) { return id == 0 ? "Fake output" : NULL; }
API signed char FSOUND_GetDriverCaps(int id, unsigned int* caps) {
  if (caps) *caps = 0;
  return id == 0;
}
API signed char FSOUND_SetOutput(int output) { return output == 2; }
API signed char FSOUND_SetDriver(int driver) {
  (void)driver;
  return (signed char)Allowed("setdriver");
}
API signed char FSOUND_SetMixer(int mixer) { return mixer >= 0; }
API signed char FSOUND_SetHWND(void* window) {
  (void)window;
  return 1;
}
API int FSOUND_GetDriver(void) { return 0; }
API void FSOUND_SetSFXMasterVolume(int volume) { (void)volume; }
API int FSOUND_GetSFXMasterVolume(void) { return 255; }

API void* FSOUND_Stream_Open(const char* name, unsigned int mode, int offset, int length) {
  (void)name, (void)mode, (void)offset, (void)length;
  Log("FSOUND_Stream_Open");
  g_openCalls = 0;
  return (void*)0x10;
}
API int FSOUND_Stream_GetOpenState(void* stream) {
  char value[256];
  (void)stream;
  if (!Setting("openstates", value, sizeof value)) return 0;
  int index = g_openCalls++;
  char* p = value;
  long state = 0;
  for (int i = 0; *p; ++i) {
    char* end;
    state = strtol(p, &end, 10);
    if (i == index) break;
    p = *end == ',' ? end + 1 : end;
  }
  return (int)state;
}
API int FSOUND_Stream_PlayEx(int channel, void* stream, void* dsp, signed char paused) {
  (void)channel, (void)stream, (void)dsp, (void)paused;
  Log("FSOUND_Stream_PlayEx");
  return 3;
}
API int FSOUND_Stream_Play(int channel, void* stream) {
  return FSOUND_Stream_PlayEx(channel, stream, NULL, 0);
}
API signed char FSOUND_Stream_Stop(void* stream) {
  (void)stream;
  Log("FSOUND_Stream_Stop");
  return 1;
}
API signed char FSOUND_Stream_Close(void* stream) {
  (void)stream;
  Log("FSOUND_Stream_Close");
  return 1;
}
API unsigned int FSOUND_Stream_GetMode(void* stream) {
  (void)stream;
  return 0x10 | 0x40;
}
API int FSOUND_Stream_GetLength(void* stream) {
  (void)stream;
  return 4000;
}
API unsigned int FSOUND_Stream_GetPosition(void* stream) {
  (void)stream;
  return 0;
}
API signed char FSOUND_Stream_SetPosition(void* stream, unsigned int position) {
  (void)stream, (void)position;
  return 1;
}
API int FSOUND_Stream_GetLengthMs(void* stream) {
  (void)stream;
  return 1000;
}
API int FSOUND_Stream_GetTime(void* stream) {
  (void)stream;
  return 0;
}
API signed char FSOUND_Stream_SetEndCallback(void* stream, void* callback, void* user) {
  (void)stream, (void)callback, (void)user;
  Log("FSOUND_Stream_SetEndCallback");
  return (signed char)Allowed("endcb");
}
API signed char FSOUND_SetPaused(int channel, signed char paused) {
  (void)channel, (void)paused;
  return 1;
}
API signed char FSOUND_SetVolume(int channel, int volume) {
  (void)channel, (void)volume;
  return 1;
}
API signed char FSOUND_SetPan(int channel, int pan) {
  (void)channel, (void)pan;
  return 1;
}
API signed char FSOUND_GetCurrentLevels(int channel, float* l, float* r) {
  char value[64];
  (void)channel;
  *l = *r = 0;
  if (Setting("levels", value, sizeof value)) {
    char* end;
    *l = strtof(value, &end);
    if (*end == ',') *r = strtof(end + 1, NULL);
  }
  return 1;
}

API void* FMUSIC_LoadSongEx(const char* name, int offset, int length, unsigned int mode,
                            const int* list, int count) {
  (void)name, (void)offset, (void)length, (void)mode, (void)list, (void)count;
  return (void*)0x20;
}
API signed char FMUSIC_FreeSong(void* song) { return song != NULL; }
API signed char FMUSIC_PlaySong(void* song) { return song != NULL; }
API signed char FMUSIC_StopSong(void* song) { return song != NULL; }
API signed char FMUSIC_SetPaused(void* song, signed char paused) {
  (void)paused;
  return song != NULL;
}
API signed char FMUSIC_SetMasterVolume(void* song, int volume) {
  (void)volume;
  return song != NULL;
}
API int FMUSIC_GetNumOrders(void* song) { return song ? 4 : 0; }
API int FMUSIC_GetOrder(void* song) { return song ? 0 : -1; }
API signed char FMUSIC_SetOrder(void* song, int order) { return song && order >= 0; }
API int FMUSIC_GetPatternLength(void* song, int order) { return song && order >= 0 ? 64 : -1; }
API int FMUSIC_GetNumPatterns(void* song) { return song ? 2 : 0; }
