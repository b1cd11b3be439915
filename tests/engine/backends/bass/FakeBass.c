/* A stand-in for libzova-bass.so that exports only the nine probe functions,
   so the tests see how the BASS family behaves when the optional functions
   are missing. ZOVA_FAKE_BASS_VERSION (hexadecimal) sets the version it
   answers, ZOVA_FAKE_BASS_INIT=0 makes BASS_Init fail. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define API __attribute__((visibility("default")))

typedef struct {
  const char* name;
  const char* driver;
  uint32_t flags;
} DeviceInfo;

static int initialised = -1;
static uint32_t config[8];

API uint32_t BASS_GetVersion(void) {
  const char* v = getenv("ZOVA_FAKE_BASS_VERSION");
  return v && *v ? (uint32_t)strtoul(v, NULL, 16) : 0x02040000u;
}
API int BASS_ErrorGetCode(void) { return 0; }
API int BASS_GetDeviceInfo(uint32_t device, DeviceInfo* info) {
  static const char* const names[] = {"Silence", "Disabled", "Speaker"};
  if (device > 2 || !info) return 0;
  info->name = names[device];
  info->driver = "";
  info->flags = device == 1 ? 0 : 1;
  return 1;
}
API int BASS_SetConfig(uint32_t option, uint32_t value) {
  if (option >= 8) return 0;
  config[option] = value;
  return 1;
}
API uint32_t BASS_GetConfig(uint32_t option) { return option < 8 ? config[option] : ~0u; }
API int BASS_Init(int device, uint32_t freq, uint32_t flags, void* window, const void* clsid) {
  (void)freq, (void)flags, (void)window, (void)clsid;
  const char* v = getenv("ZOVA_FAKE_BASS_INIT");
  if (v && strcmp(v, "0") == 0) return 0;
  initialised = device;
  return 1;
}
API int BASS_SetDevice(uint32_t device) { return (int)device == initialised; }
API uint32_t BASS_GetDevice(void) { return (uint32_t)initialised; }
API int BASS_Free(void) {
  initialised = -1;
  return 1;
}
