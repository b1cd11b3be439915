/* libzova-bass.so: ZOVA's first output library (the "bass" driver family).
 *
 * This header and ZovaFmod.h are the only way into the audio library: the
 * engine, the player, tests and benchmarks include nothing else from
 * src/audiolib (core/, decoders/, sinks/ and sources/ are its insides; only
 * the decoders' fuzz target reaches in).
 *
 * Plain C interface, bound at run time by symbol name (dlopen/dlsym). Each
 * loaded copy of the library file is one independent instance: its own
 * device, master volume, streams and modules. Every function may be called
 * from any thread.
 *
 * Conventions:
 *  - Functions returning int answer non-zero for success and 0 for failure;
 *    functions returning a handle answer 0 for failure; 64-bit lengths and
 *    positions answer (uint64_t)-1 for failure; after a failure
 *    BASS_ErrorGetCode tells why (per thread), after a success it answers
 *    BASS_OK.
 *  - Handles (streams, modules, synchronisations) are never given twice by
 *    one instance: a freed handle is refused with BASS_ERROR_HANDLE.
 *  - Lengths and positions in bytes count 16-bit PCM frames at the source's
 *    own rate and channel count (channel count after BASS_SAMPLE_MONO);
 *    modules are rendered in stereo at the rate given to BASS_MusicLoad (the
 *    mixing rate by default).
 *  - Text (paths, URLs, names) is UTF-8.
 */
#ifndef ZOVA_BASS_H
#define ZOVA_BASS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZOVA_BASS_BUILD)
#define ZOVA_BASS_API __attribute__((visibility("default")))
#else
#define ZOVA_BASS_API
#endif

typedef uint32_t HSTREAM; /* a sample stream */
typedef uint32_t HMUSIC;  /* a tracker module */
typedef uint32_t HSYNC;   /* a synchronisation of a stream or module */

/* Version: 2.4 in the high 16 bits. */
#define BASS_VERSION_HIGH 0x0204

/* Error codes (BASS_ErrorGetCode). */
#define BASS_OK 0
#define BASS_ERROR_MEM 1       /* out of memory */
#define BASS_ERROR_FILEOPEN 2  /* the file cannot be opened or read */
#define BASS_ERROR_DEVICE 3    /* no such device, or it cannot be opened */
#define BASS_ERROR_HANDLE 4    /* unknown or freed handle */
#define BASS_ERROR_FILEFORM 5  /* not a supported format, or damaged data */
#define BASS_ERROR_POSITION 6  /* position out of range */
#define BASS_ERROR_INIT 7      /* BASS_Init has not been called */
#define BASS_ERROR_ALREADY 8   /* already initialised */
#define BASS_ERROR_ILLPARAM 9  /* a value out of range */
#define BASS_ERROR_ILLTYPE 10  /* unknown attribute, mode, option or sync type */
#define BASS_ERROR_NOPLAY 11   /* the channel is not playing */
#define BASS_ERROR_NOTAVAIL 12 /* not available for this channel (unknown length, no orders) */
#define BASS_ERROR_TIMEOUT 13  /* the server did not answer in time */
#define BASS_ERROR_NONET 14    /* connection refused, HTTP error or connection lost */
#define BASS_ERROR_BUSY 15     /* not possible from inside a notification */
#define BASS_ERROR_UNKNOWN -1

/* Devices: 0 "No sound" (paced by the clock, mixing four update periods
 * ahead since nothing is heard), 1 "Default output" (PulseAudio,
 * else ALSA, else no sound with a warning on standard error), then the
 * PulseAudio sinks (name: the sink's description, driver: its name), then
 * "WAV file" (the mix, paced in real time, written to a file named after the
 * library copy, e.g. AE_00000001.wav, in $ZOVA_WAV_DIR, else in a folder of
 * the user's own, $XDG_RUNTIME_DIR/zova-wav or a fresh zova-wav-XXXXXX in the
 * temporary folder, whose path is printed on standard error; whatever has
 * the file's name is replaced, never written through). ZOVA_AUDIO_SINK=null or wav makes every
 * device that sink. A device that fails while playing is replaced by no sound: positions and end
 * notifications go on. */
#define BASS_DEVICE_ENABLED 1 /* BASS_DEVICEINFO.flags: the device can be used */
#define BASS_DEVICE_DEFAULT 2 /* it is the default device */
#define BASS_DEVICE_INIT 4    /* it is the device this instance initialised */

/* BASS_Init flags: accepted and ignored (the library always measures the
 * device's latency). */
#define BASS_DEVICE_LATENCY 0x100

typedef struct {
  const char* name;   /* what users read; valid while the library is loaded */
  const char* driver; /* PulseAudio sink name, or "" */
  uint32_t flags;     /* BASS_DEVICE_* */
} BASS_DEVICEINFO;

/* Configuration (BASS_SetConfig, BASS_GetConfig). */
#define BASS_CONFIG_BUFFER 0 /* device buffer in ms (20..5000, default 400), read by BASS_Init */
#define BASS_CONFIG_UPDATEPERIOD \
  1 /* mixing block in ms (5..buffer, default 50), read by BASS_Init */
#define BASS_CONFIG_NET_TIMEOUT 2 /* ms to connect and to wait for data (default 5000) */
#define BASS_CONFIG_NET_BUFFER 3  /* ms of decoded network audio held ahead (default 5000) */
#define BASS_CONFIG_NET_PREBUF 4  /* percent of that buffer filled before playing (default 10) */

/* Stream and module flags. */
#define BASS_SAMPLE_8BITS 1         /* BASS_CHANNELINFO.flags only: never set (16-bit output) */
#define BASS_SAMPLE_MONO 2          /* fold to one channel */
#define BASS_SAMPLE_LOOP 4          /* start again at the end (no end notification then) */
#define BASS_SAMPLE_FLOAT 0x100     /* BASS_CHANNELINFO.flags only: never set (16-bit output) */
#define BASS_STREAM_PRESCAN 0x20000 /* exact length and seeking (scans MP3 files first) */
#define BASS_MUSIC_RAMP 0x200       /* volume ramping ("FastTracker II") */
#define BASS_MUSIC_RAMPS 0x400      /* stronger volume ramping ("Sensitive") */
#define BASS_MUSIC_SURROUND 0x800   /* wide stereo (150 % separation) */
#define BASS_MUSIC_SURROUND2 0x1000 /* wider stereo (200 % separation) */
#define BASS_MUSIC_FT2MOD 0x2000    /* MOD files without the Amiga resampler */
#define BASS_MUSIC_PT1MOD 0x4000    /* MOD files with the Amiga resampler */
#define BASS_MUSIC_POSRESET 0x8000  /* a position change resets the playing state (always done) */
#define BASS_MUSIC_PRESCAN 0x20000  /* compute the length (always done) */
#define BASS_MUSIC_STOPBACK 0x80000 /* end when the song jumps backwards (also ends a loop) */

/* Channel types (BASS_CHANNELINFO.ctype). */
#define BASS_CTYPE_STREAM_WAV 0x10
#define BASS_CTYPE_STREAM_MP3 0x11
#define BASS_CTYPE_STREAM_OGG 0x12
#define BASS_CTYPE_STREAM_FLAC 0x13 /* FLAC (native or in Ogg) */
#define BASS_CTYPE_STREAM_OPUS 0x14 /* Ogg Opus */
#define BASS_CTYPE_STREAM_MP4 0x15  /* MP4 audio: AAC, ALAC */
#define BASS_CTYPE_STREAM_WMA 0x16  /* ASF: WMA */
#define BASS_CTYPE_MUSIC_MOD 0x20
#define BASS_CTYPE_MUSIC_XM 0x21
#define BASS_CTYPE_MUSIC_IT 0x22
#define BASS_CTYPE_MUSIC_S3M 0x23
#define BASS_CTYPE_MUSIC_OTHER 0x2F

typedef struct {
  uint32_t freq;        /* the source's rate in Hz */
  uint32_t chans;       /* channels: 1 or 2 */
  uint32_t flags;       /* the creation flags (BASS_SAMPLE_8BITS and _FLOAT never set) */
  uint32_t ctype;       /* BASS_CTYPE_* */
  uint32_t origres;     /* bits per sample of the output: 16 */
  const char* filename; /* the file, "" for memory and URLs; valid while the channel exists */
} BASS_CHANNELINFO;

/* Attributes (BASS_ChannelSetAttribute, BASS_ChannelGetAttribute). */
#define BASS_ATTRIB_FREQ 1 /* read only: the source's rate */
#define BASS_ATTRIB_VOL 2  /* volume 0..1 (linear) */
#define BASS_ATTRIB_PAN 3  /* panning -1 (left) .. 0 .. 1 (right); the far side fades out */
#define BASS_ATTRIB_BITRATE                                                               \
  12 /* read only: a stream's bit rate as coded, kbit/s (the first frame's or the nominal \
        one; 0 when its data does not tell it); an internet radio's is known once the     \
        stream is made */
#define BASS_ATTRIB_MUSIC_BPM                                  \
  0x103 /* module tempo as a fraction of 255 beats per minute: \
           value * 255 = BPM (so 120/255 plays at 120 BPM) */

/* Position modes. */
#define BASS_POS_BYTE 0
#define BASS_POS_MUSIC_ORDER                                      \
  1 /* GetLength: the number of orders; GetPosition: the order    \
       playing; SetPosition: order in the low 16 bits, row in the \
       high 16 bits */

/* BASS_ChannelIsActive. */
#define BASS_ACTIVE_STOPPED 0 /* stopped, ended or never played */
#define BASS_ACTIVE_PLAYING 1
#define BASS_ACTIVE_STALLED 2 /* playing, waiting for network data */
#define BASS_ACTIVE_PAUSED 3

/* Synchronisations. */
#define BASS_SYNC_END 2               /* the end of the channel was heard */
#define BASS_SYNC_ONETIME 0x80000000u /* flag: remove it after its first call */
/* A stream made by BASS_StreamCreateURL from an internet radio got a new
 * title (BASS_ChannelGetStreamTitle). Called on the stream's network thread,
 * never with a library lock held, never after the stream was freed; it must
 * not free its own stream nor call BASS_Free. data is 0. */
#define BASS_SYNC_META 4

/* Called on a library thread (never the mixer's, never with a library lock
 * held), once per end, never after the channel was freed. It may call the
 * library, including freeing its own channel, but not BASS_Free. */
typedef void BASS_SYNCPROC(HSYNC sync, uint32_t channel, uint32_t data, void* user);
/* Not used: BASS_StreamCreateURL takes no download callback (pass NULL). */
typedef void BASS_DOWNLOADPROC(const void* buffer, uint32_t length, void* user);

/* --- library and device --- */
ZOVA_BASS_API uint32_t BASS_GetVersion(void);
ZOVA_BASS_API int BASS_ErrorGetCode(void);
/* ZOVA's addition: why the last call of this thread failed, for people, when
 * more can be said than BASS_ErrorGetCode ("connection refused", "HTTP status
 * 404", "timed out (no answer within 5 s)" for BASS_StreamCreateURL); "" when
 * nothing more is known. Valid until the thread's next call. */
ZOVA_BASS_API const char* BASS_ErrorGetText(void);
/* Device `device` (0, 1, 2 ... while it answers non-zero). Asking for device 0
 * reads the list again (PulseAudio sinks come and go). */
ZOVA_BASS_API int BASS_GetDeviceInfo(uint32_t device, BASS_DEVICEINFO* info);
ZOVA_BASS_API int BASS_SetConfig(uint32_t option, uint32_t value);
/* (uint32_t)-1 for an unknown option. */
ZOVA_BASS_API uint32_t BASS_GetConfig(uint32_t option);
/* device -1: the default output (1). freq: the mixing rate, 4000..192000.
 * window and clsid are not used. One device per instance. */
ZOVA_BASS_API int BASS_Init(int device, uint32_t freq, uint32_t flags, void* window,
                            const void* clsid);
/* Selects the device for later calls: succeeds only for the device this
 * instance initialised (BASS_ERROR_INIT otherwise, BASS_ERROR_DEVICE for an
 * index that does not exist). */
ZOVA_BASS_API int BASS_SetDevice(uint32_t device);
/* The initialised device, (uint32_t)-1 with BASS_ERROR_INIT when none. */
ZOVA_BASS_API uint32_t BASS_GetDevice(void);
/* Frees every stream and module and closes the device. */
ZOVA_BASS_API int BASS_Free(void);
/* Stops every stream and module (no end notification). */
ZOVA_BASS_API int BASS_Stop(void);
/* The instance's master volume, 0..1 (linear), applied to everything it plays. */
ZOVA_BASS_API int BASS_SetVolume(float volume);
/* 0..1, or -1 with BASS_ERROR_INIT. */
ZOVA_BASS_API float BASS_GetVolume(void);

/* --- streams and modules --- */
/* mem 0: file is a path; mem 1: file points to `length` bytes the caller
 * keeps valid until the stream is freed. offset/length: part of the file
 * (length 0: to its end). WAV, MP3 and Ogg Vorbis; FLAC, Ogg Opus, MP4 audio
 * (AAC, ALAC) and WMA (ASF) through FFmpeg, loaded on first use; all
 * recognised from the content, with exact lengths and seeking
 * (BASS_STREAM_PRESCAN matters for MP3 only). */
ZOVA_BASS_API HSTREAM BASS_StreamCreateFile(int mem, const void* file, uint64_t offset,
                                            uint64_t length, uint32_t flags);
/* An http:// or https:// address (redirects followed; blanks and bytes from
 * 0x80 are percent-encoded first). Returns once the stream is connected, its
 * format known and its pre-buffer filled, or fails (BASS_ERROR_NONET,
 * BASS_ERROR_TIMEOUT, BASS_ERROR_FILEFORM, BASS_ERROR_FILEOPEN for another
 * scheme). offset must be 0 and proc NULL (BASS_ERROR_ILLPARAM otherwise).
 * Its length is known only when the data tells it; positions count what was
 * played; it cannot seek.
 * Internet radio: the request asks for the server's titles ("Icy-MetaData:
 * 1"; servers answering "ICY 200 OK" are accepted). When the answer has a
 * valid "icy-metaint", the metadata blocks are taken out of the audio and
 * their "StreamTitle" is kept (BASS_ChannelGetStreamTitle, BASS_SYNC_META);
 * a stream whose interval is absent or bogus plays as plain audio. */
ZOVA_BASS_API HSTREAM BASS_StreamCreateURL(const char* url, uint32_t offset, uint32_t flags,
                                           BASS_DOWNLOADPROC* proc, void* user);
/* MOD, XM, IT (and S3M and the other formats libopenmpt reads), recognised
 * from the content. freq 0: the mixing rate. Plays once unless
 * BASS_SAMPLE_LOOP. */
ZOVA_BASS_API HMUSIC BASS_MusicLoad(int mem, const void* file, uint64_t offset, uint32_t length,
                                    uint32_t flags, uint32_t freq);
ZOVA_BASS_API int BASS_StreamFree(HSTREAM handle);
ZOVA_BASS_API int BASS_MusicFree(HMUSIC handle);

/* --- channels (stream or module handles) --- */
/* restart: from the start; otherwise from where it is (a paused channel
 * resumes, an ended one starts again). */
ZOVA_BASS_API int BASS_ChannelPlay(uint32_t handle, int restart);
/* Stops; the position stays where it was. */
ZOVA_BASS_API int BASS_ChannelStop(uint32_t handle);
/* BASS_ERROR_NOPLAY when not playing. */
ZOVA_BASS_API int BASS_ChannelPause(uint32_t handle);
/* BASS_ACTIVE_*; BASS_ACTIVE_STOPPED with BASS_ERROR_HANDLE for a bad handle. */
ZOVA_BASS_API uint32_t BASS_ChannelIsActive(uint32_t handle);
ZOVA_BASS_API int BASS_ChannelSetAttribute(uint32_t handle, uint32_t attrib, float value);
ZOVA_BASS_API int BASS_ChannelGetAttribute(uint32_t handle, uint32_t attrib, float* value);
ZOVA_BASS_API int BASS_ChannelGetInfo(uint32_t handle, BASS_CHANNELINFO* info);
ZOVA_BASS_API uint64_t BASS_ChannelGetLength(uint32_t handle, uint32_t mode);
/* The position being heard now. */
ZOVA_BASS_API uint64_t BASS_ChannelGetPosition(uint32_t handle, uint32_t mode);
/* BASS_ERROR_POSITION for a position not below the length. */
ZOVA_BASS_API int BASS_ChannelSetPosition(uint32_t handle, uint64_t pos, uint32_t mode);
/* Bytes of the channel's 16-bit PCM to seconds (negative on error). */
ZOVA_BASS_API double BASS_ChannelBytes2Seconds(uint32_t handle, uint64_t pos);
ZOVA_BASS_API uint64_t BASS_ChannelSeconds2Bytes(uint32_t handle, double seconds);
/* Peak level of the last 20 ms heard, after the channel's volume and pan:
 * left in the low 16 bits, right in the high 16 bits, each 0..32768. 0 (with
 * BASS_ERROR_NOPLAY) when the channel is not playing; (uint32_t)-1 for a bad
 * handle. */
ZOVA_BASS_API uint32_t BASS_ChannelGetLevel(uint32_t handle);
/* type: BASS_SYNC_END, optionally | BASS_SYNC_ONETIME, or BASS_SYNC_META
 * (streams from a URL only: BASS_ERROR_ILLTYPE for others); param is not
 * used. */
ZOVA_BASS_API HSYNC BASS_ChannelSetSync(uint32_t handle, uint32_t type, uint64_t param,
                                        BASS_SYNCPROC* proc, void* user);
ZOVA_BASS_API int BASS_ChannelRemoveSync(uint32_t handle, HSYNC sync);
/* ZOVA's addition: the current title of an internet radio stream, in UTF-8
 * (radio servers send UTF-8 or Latin-1; both are converted), copied into
 * buffer with a terminating NUL and cut to size - 1 bytes at a character
 * boundary. Returns the title's full length in bytes (0 before the first
 * title); -1 with BASS_ERROR_HANDLE for a handle that is not a stream made
 * from a URL. buffer may be NULL when size is 0. */
ZOVA_BASS_API int BASS_ChannelGetStreamTitle(uint32_t handle, char* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif /* ZOVA_BASS_H */
