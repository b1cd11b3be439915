/* libzova-fmod.so: ZOVA's second output library (the "fmod" driver family).
 *
 * This header and ZovaBass.h are the only way into the audio library: the
 * engine, the player, tests and benchmarks include nothing else from
 * src/audiolib (core/, decoders/, sinks/ and sources/ are its insides; only
 * the decoders' fuzz target reaches in).
 *
 * Plain C interface, bound at run time by symbol name (dlopen/dlsym). Each
 * loaded copy of the library file is one independent instance: its own
 * device, master volume, streams and songs. Every function may be called from
 * any thread.
 *
 * Conventions:
 *  - signed char results: non-zero for success, 0 for failure; pointers: NULL
 *    for failure; channel numbers: >= 0, -1 for failure. FSOUND_GetError tells
 *    why (per thread).
 *  - A stream plays on a numbered channel that exists from FSOUND_Stream_Play
 *    (or _PlayEx) until the stream stops, ends or is closed. Channel numbers
 *    carry a generation: a number kept after its channel is gone is refused
 *    (FMOD_ERR_INVALID_PARAM) and never reaches another stream.
 *  - Stream lengths and positions in bytes count 16-bit PCM frames at the
 *    source's own rate and channel count.
 *  - Text (paths, URLs, names) is UTF-8.
 */
#ifndef ZOVA_FMOD_H
#define ZOVA_FMOD_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZOVA_FMOD_BUILD)
#define ZOVA_FMOD_API __attribute__((visibility("default")))
#else
#define ZOVA_FMOD_API
#endif

/* Opaque handles; never dereferenced (they carry the instance's ids). */
typedef struct FSOUND_STREAM FSOUND_STREAM;
typedef struct FMUSIC_MODULE FMUSIC_MODULE;
typedef struct FSOUND_DSPUNIT FSOUND_DSPUNIT; /* not used: pass NULL */

/* Version: 3.75. */
#define FMOD_VERSION 3.75f

/* Error codes (FSOUND_GetError). */
#define FMOD_ERR_NONE 0
#define FMOD_ERR_UNINITIALIZED 1 /* FSOUND_Init has not been called */
#define FMOD_ERR_INIT 2          /* the device could not be opened, or already initialised */
#define FMOD_ERR_FILE_NOTFOUND 3 /* the file cannot be opened or read */
#define FMOD_ERR_FILE_FORMAT 4   /* not a supported format, or damaged data */
#define FMOD_ERR_MEMORY 5
#define FMOD_ERR_INVALID_PARAM 6 /* bad handle, stale channel or value out of range */
#define FMOD_ERR_CHANNEL_ALLOC 7 /* no free channel */
#define FMOD_ERR_PLAY 8          /* not playing */
#define FMOD_ERR_NOT_READY 9     /* a non-blocking open has not finished */
#define FMOD_ERR_NET_TIMEOUT 10  /* the server did not answer in time */
#define FMOD_ERR_NET 11          /* connection refused, HTTP error or connection lost */
#define FMOD_ERR_BUSY 12         /* not possible from inside a callback */

/* Output types (FSOUND_SetOutput, before FSOUND_Init). */
#define FSOUND_OUTPUT_AUTODETECT -1
#define FSOUND_OUTPUT_NOSOUND 0 /* every driver plays as "No sound" */
#define FSOUND_OUTPUT_SYSTEM 2  /* the system's output: the drivers below */

/* Drivers (FSOUND_GetNumDrivers, FSOUND_GetDriverName, FSOUND_SetDriver): 0
 * "No sound" (paced by the clock, mixing 200 ms ahead since nothing is heard), 1 "Default output"
 * (PulseAudio, else ALSA, else no sound with a warning), then the PulseAudio sinks by description,
 * then "WAV file" (the mix, paced in real time, written to a file named after the library copy,
 * e.g. AE_00000002.wav, in $ZOVA_WAV_DIR, else in a folder of the user's
 * own, $XDG_RUNTIME_DIR/zova-wav or a fresh zova-wav-XXXXXX in the temporary
 * folder, whose path is printed on standard error; whatever has the file's
 * name is replaced, never written through).
 * ZOVA_AUDIO_SINK=null or wav makes every driver that sink. Enumeration needs
 * no FSOUND_Init. A device that fails while playing is replaced by no sound:
 * positions and end callbacks go on. */

/* Mixers (FSOUND_SetMixer): all values 0..8 are accepted; every one mixes in
 * floating point with band-limited resampling. */
#define FSOUND_MIXER_AUTODETECT 0
#define FSOUND_MIXER_QUALITY_AUTODETECT 4

/* FSOUND_Stream_PlayEx, FSOUND_Stream_Play: any free channel. */
#define FSOUND_FREE -1
/* FSOUND_SetPaused, FSOUND_SetVolume, FSOUND_SetPan: every channel. */
#define FSOUND_ALL -3
/* FSOUND_SetPan: the centre. */
#define FSOUND_STEREOPAN -1

/* Mode flags (FSOUND_Stream_Open, FMUSIC_LoadSongEx, FSOUND_Stream_GetMode). */
#define FSOUND_LOOP_OFF 0x1    /* play once (the default) */
#define FSOUND_LOOP_NORMAL 0x2 /* start again at the end (no end callback then) */
#define FSOUND_8BITS 0x8       /* GetMode only: never set */
#define FSOUND_16BITS 0x10     /* GetMode: the output is 16-bit */
#define FSOUND_MONO 0x20       /* GetMode: one channel (ignored when opening) */
#define FSOUND_STEREO 0x40     /* GetMode: two channels (ignored when opening) */
#define FSOUND_SIGNED 0x100    /* GetMode: signed samples */
#define FSOUND_NORMAL (FSOUND_16BITS | FSOUND_SIGNED | FSOUND_MONO)
#define FSOUND_LOADMEMORY \
  0x8000 /* name_or_data points to `length` bytes kept valid by the caller */
#define FSOUND_MPEGACCURATE 0x20000  /* exact length and seeking (scans MP3 files first) */
#define FSOUND_NONBLOCKING 0x1000000 /* open in the background: see FSOUND_Stream_GetOpenState */

/* FSOUND_Stream_GetOpenState. */
#define FSOUND_OPENSTATE_READY 0
#define FSOUND_OPENSTATE_INVALID -1    /* no such stream */
#define FSOUND_OPENSTATE_OPENING -2    /* a non-blocking open is under way */
#define FSOUND_OPENSTATE_FAILED -3     /* it failed; FSOUND_GetError tells why */
#define FSOUND_OPENSTATE_CONNECTING -4 /* network: connecting, waiting for the answer */
#define FSOUND_OPENSTATE_BUFFERING -5  /* network: receiving, filling the pre-buffer */

/* End callback: called on a library thread (never the mixer's, never with a
 * library lock held), once per end, with buff NULL and len 0; never after the
 * stream was closed. It may call the library, including closing its own
 * stream, but not FSOUND_Close. The result is ignored. */
typedef signed char (*FSOUND_STREAMCALLBACK)(FSOUND_STREAM* stream, void* buff, int len,
                                             void* userdata);
/* ZOVA's addition. Title callback: an internet radio stream got a new title
 * (title: UTF-8, valid during the call). Called on the stream's network
 * thread, never with a library lock held, never after the stream was
 * closed; it must not close its own stream nor call FSOUND_Close. */
typedef void (*FSOUND_TITLECALLBACK)(FSOUND_STREAM* stream, const char* title, void* userdata);

/* --- system --- */
ZOVA_FMOD_API float FSOUND_GetVersion(void);
ZOVA_FMOD_API int FSOUND_GetError(void);
ZOVA_FMOD_API signed char FSOUND_SetOutput(int outputtype);
/* Before FSOUND_Init; -1: the default output (1). */
ZOVA_FMOD_API signed char FSOUND_SetDriver(int driver);
ZOVA_FMOD_API signed char FSOUND_SetMixer(int mixer);
/* Accepted and ignored (no window is needed). */
ZOVA_FMOD_API signed char FSOUND_SetHWND(void* hwnd);
/* maxsoftwarechannels: how many streams may play at once (1..4096). */
ZOVA_FMOD_API signed char FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int flags);
/* Closes every stream and song and the device. */
ZOVA_FMOD_API void FSOUND_Close(void);
/* The driver in use (or chosen for the next FSOUND_Init). */
ZOVA_FMOD_API int FSOUND_GetDriver(void);
/* Reads the device list again. */
ZOVA_FMOD_API int FSOUND_GetNumDrivers(void);
/* Valid while the library is loaded; NULL for a bad index. */
ZOVA_FMOD_API const char* FSOUND_GetDriverName(int id);
/* caps: 0 (software mixing). */
ZOVA_FMOD_API signed char FSOUND_GetDriverCaps(int id, unsigned int* caps);
/* Master volume of the instance, 0..255 (linear), applied to streams and
 * songs alike; kept across FSOUND_Close. */
ZOVA_FMOD_API void FSOUND_SetSFXMasterVolume(int volume);
ZOVA_FMOD_API int FSOUND_GetSFXMasterVolume(void);

/* --- streams --- */
/* name_or_data: a path, an http:// or https:// address, or data with
 * FSOUND_LOADMEMORY. offset, length: part of the file or data (length 0: to
 * its end). WAV, MP3 and Ogg Vorbis; FLAC, Ogg Opus, MP4 audio (AAC, ALAC)
 * and WMA (ASF) through FFmpeg, loaded on first use; all recognised from the
 * content, with exact lengths and seeking. Without
 * FSOUND_NONBLOCKING the call returns once the stream is ready (network:
 * connected, format known, pre-buffer filled) or fails.
 * Internet radio: the request asks for the server's titles ("Icy-MetaData:
 * 1"; servers answering "ICY 200 OK" are accepted). When the answer has a
 * valid "icy-metaint", the metadata blocks are taken out of the audio and
 * their "StreamTitle" is kept (FSOUND_Stream_Net_GetTitle,
 * FSOUND_Stream_Net_SetTitleCallback); a stream whose interval is absent or
 * bogus plays as plain audio. */
ZOVA_FMOD_API FSOUND_STREAM* FSOUND_Stream_Open(const char* name_or_data, unsigned int mode,
                                                int offset, int length);
ZOVA_FMOD_API int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream);
/* Plays from the stream's position on a channel (FSOUND_FREE: any free one),
 * paused when asked; volume 255 and centre pan. A stream already on a channel
 * keeps it. Returns the channel number, -1 on failure. */
ZOVA_FMOD_API int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp,
                                       signed char startpaused);
ZOVA_FMOD_API int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
/* Stops, frees its channel and goes back to the start. */
ZOVA_FMOD_API signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream);
ZOVA_FMOD_API signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);
ZOVA_FMOD_API unsigned int FSOUND_Stream_GetMode(FSOUND_STREAM* stream);
/* ZOVA's addition: the stream's rate in Hz, its channels (1 or 2) and its
 * bit rate as coded in kbit/s (the first frame's or the nominal one; 0 when
 * its data does not tell it); any pointer may be NULL. FALSE for a module or
 * a stream not ready yet (an internet radio's are known once it is). */
ZOVA_FMOD_API signed char FSOUND_Stream_GetFormat(FSOUND_STREAM* stream, int* rate, int* channels,
                                                  int* kbps);
/* Bytes; 0 when unknown (a network stream whose data does not tell it) or on error. */
ZOVA_FMOD_API int FSOUND_Stream_GetLength(FSOUND_STREAM* stream);
ZOVA_FMOD_API int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream);
/* The position heard now, in bytes. */
ZOVA_FMOD_API unsigned int FSOUND_Stream_GetPosition(FSOUND_STREAM* stream);
ZOVA_FMOD_API signed char FSOUND_Stream_SetPosition(FSOUND_STREAM* stream, unsigned int position);
/* The position heard now, in ms. */
ZOVA_FMOD_API int FSOUND_Stream_GetTime(FSOUND_STREAM* stream);
/* One end callback per stream (a new one replaces it; NULL removes it). */
ZOVA_FMOD_API signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream,
                                                       FSOUND_STREAMCALLBACK callback,
                                                       void* userdata);
/* ZOVA's additions for streams opened from an address. The current title,
 * UTF-8 (radio servers send UTF-8 or Latin-1; both are converted), copied
 * into buffer with a terminating NUL and cut to size - 1 bytes at a
 * character boundary; returns the title's full length in bytes (0 before the
 * first title), -1 (FMOD_ERR_INVALID_PARAM) for a stream not opened from an
 * address. buffer may be NULL when size is 0. */
ZOVA_FMOD_API int FSOUND_Stream_Net_GetTitle(FSOUND_STREAM* stream, char* buffer, int size);
/* One title callback per stream (a new one replaces it; NULL removes it).
 * FALSE (FMOD_ERR_INVALID_PARAM) for a stream not opened from an address. */
ZOVA_FMOD_API signed char FSOUND_Stream_Net_SetTitleCallback(FSOUND_STREAM* stream,
                                                             FSOUND_TITLECALLBACK callback,
                                                             void* userdata);

/* --- channels --- */
ZOVA_FMOD_API signed char FSOUND_SetPaused(int channel, signed char paused);
/* 0..255 (linear). */
ZOVA_FMOD_API signed char FSOUND_SetVolume(int channel, int volume);
/* 0 left, 128 centre, 255 right; the far side fades out. */
ZOVA_FMOD_API signed char FSOUND_SetPan(int channel, int pan);
/* Peak levels of the last 20 ms heard, 0..1, after volume and pan; 0 for a
 * paused channel. */
ZOVA_FMOD_API signed char FSOUND_GetCurrentLevels(int channel, float* l, float* r);

/* --- songs (tracker modules) --- */
/* MOD, XM, IT (and S3M and the other formats libopenmpt reads), recognised
 * from the content; rendered in stereo at the mixing rate. Mode:
 * FSOUND_LOADMEMORY, FSOUND_LOOP_NORMAL. samplelist is not used. Songs play
 * once and have no end callback (FMUSIC_IsFinished tells the end). */
ZOVA_FMOD_API FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* name_or_data, int offset, int length,
                                               unsigned int mode, const int* samplelist,
                                               int samplelistnum);
ZOVA_FMOD_API signed char FMUSIC_FreeSong(FMUSIC_MODULE* mod);
/* From the start. */
ZOVA_FMOD_API signed char FMUSIC_PlaySong(FMUSIC_MODULE* mod);
ZOVA_FMOD_API signed char FMUSIC_StopSong(FMUSIC_MODULE* mod);
ZOVA_FMOD_API signed char FMUSIC_SetPaused(FMUSIC_MODULE* mod, signed char pause);
/* 0..256 (linear, 256 = full). */
ZOVA_FMOD_API signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE* mod, int volume);
ZOVA_FMOD_API int FMUSIC_GetNumOrders(FMUSIC_MODULE* mod);
/* The order playing; -1 on error. */
ZOVA_FMOD_API int FMUSIC_GetOrder(FMUSIC_MODULE* mod);
ZOVA_FMOD_API signed char FMUSIC_SetOrder(FMUSIC_MODULE* mod, int order);
/* Rows of the pattern at order `orderno`; -1 on error. */
ZOVA_FMOD_API int FMUSIC_GetPatternLength(FMUSIC_MODULE* mod, int orderno);
ZOVA_FMOD_API int FMUSIC_GetNumPatterns(FMUSIC_MODULE* mod);
ZOVA_FMOD_API signed char FMUSIC_IsPlaying(FMUSIC_MODULE* mod);
ZOVA_FMOD_API signed char FMUSIC_IsFinished(FMUSIC_MODULE* mod);

#ifdef __cplusplus
}
#endif

#endif /* ZOVA_FMOD_H */
