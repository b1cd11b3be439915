/*
 * Plays tracker modules through libopenmpt, which is loaded on first use and called through a
 * table of function pointers. Open reads the whole source into memory and checks it with the
 * library's header probe and with XmComplete. It then creates the module set to stop at its end,
 * applies the options and turns the song's duration into a frame count. Read renders 16-bit
 * samples at options_.rate, and each position crossing the API is converted between seconds and
 * frames at that rate. The order, row and tempo methods share the one module handle, which the
 * destructor frees.
 */
#include "audiolib/decoders/ModuleDecoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audiolib/core/LazyLibrary.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h).
#define ZOVA_OPENMPT_FUNCTIONS(X)                                                            \
  X(openmpt_error_func_ignore)                                                               \
  X(openmpt_free_string)                                                                     \
  X(openmpt_log_func_silent)                                                                 \
  X(openmpt_module_create_from_memory2) X(openmpt_module_ctl_set_boolean)                    \
      X(openmpt_module_ctl_set_floatingpoint) X(openmpt_module_destroy)                      \
          X(openmpt_module_get_current_order) X(openmpt_module_get_current_row)              \
              X(openmpt_module_get_current_tempo) X(openmpt_module_get_duration_seconds)     \
                  X(openmpt_module_get_metadata) X(openmpt_module_get_num_orders)            \
                      X(openmpt_module_get_num_patterns) X(openmpt_module_get_order_pattern) \
                          X(openmpt_module_get_pattern_num_rows)                             \
                              X(openmpt_module_read_interleaved_stereo)                      \
                                  X(openmpt_module_read_mono)                                \
                                      X(openmpt_module_set_position_order_row)               \
                                          X(openmpt_module_set_position_seconds)             \
                                              X(openmpt_module_set_render_param)             \
                                                  X(openmpt_module_set_repeat_count)         \
                                                      X(openmpt_probe_file_header)
// Bind resolves each listed name through ZOVA_LAZY_BIND against the library handle and returns ok,
// which starts as true.
struct TOpenmptApi {
  ZOVA_OPENMPT_FUNCTIONS(ZOVA_LAZY_MEMBER)
  bool Bind(void* library) {
    bool ok = true;
    ZOVA_OPENMPT_FUNCTIONS(ZOVA_LAZY_BIND)
    return ok;
  }
};
// Openmpt() returns whatever this object's Get gives. Open treats null as the library being
// absent.
TLazyLibrary<TOpenmptApi> g_openmpt("libopenmpt.so.0");
const TOpenmptApi* Openmpt() {
  return g_openmpt.Get();
}

}  // namespace
}  // namespace zova::audiolib

// From here on, each libopenmpt name expands to a call through the loaded table, so the code reads
// like direct API calls. The defines come after TOpenmptApi so that its member declarations keep
// the plain names. Each expansion dereferences Openmpt() without a null test and relies on the
// check in Open.
#define openmpt_error_func_ignore ::zova::audiolib::Openmpt()->openmpt_error_func_ignore
#define openmpt_free_string ::zova::audiolib::Openmpt()->openmpt_free_string
#define openmpt_log_func_silent ::zova::audiolib::Openmpt()->openmpt_log_func_silent
#define openmpt_module_create_from_memory2 ::zova::audiolib::Openmpt()->openmpt_module_create_from_memory2
#define openmpt_module_ctl_set_boolean ::zova::audiolib::Openmpt()->openmpt_module_ctl_set_boolean
#define openmpt_module_ctl_set_floatingpoint ::zova::audiolib::Openmpt()->openmpt_module_ctl_set_floatingpoint
#define openmpt_module_destroy ::zova::audiolib::Openmpt()->openmpt_module_destroy
#define openmpt_module_get_current_order ::zova::audiolib::Openmpt()->openmpt_module_get_current_order
#define openmpt_module_get_current_row ::zova::audiolib::Openmpt()->openmpt_module_get_current_row
#define openmpt_module_get_current_tempo ::zova::audiolib::Openmpt()->openmpt_module_get_current_tempo
#define openmpt_module_get_duration_seconds ::zova::audiolib::Openmpt()->openmpt_module_get_duration_seconds
#define openmpt_module_get_metadata ::zova::audiolib::Openmpt()->openmpt_module_get_metadata
#define openmpt_module_get_num_orders ::zova::audiolib::Openmpt()->openmpt_module_get_num_orders
#define openmpt_module_get_num_patterns ::zova::audiolib::Openmpt()->openmpt_module_get_num_patterns
#define openmpt_module_get_order_pattern ::zova::audiolib::Openmpt()->openmpt_module_get_order_pattern
#define openmpt_module_get_pattern_num_rows ::zova::audiolib::Openmpt()->openmpt_module_get_pattern_num_rows
#define openmpt_module_read_interleaved_stereo \
  ::zova::audiolib::Openmpt()->openmpt_module_read_interleaved_stereo
#define openmpt_module_read_mono ::zova::audiolib::Openmpt()->openmpt_module_read_mono
#define openmpt_module_set_position_order_row \
  ::zova::audiolib::Openmpt()->openmpt_module_set_position_order_row
#define openmpt_module_set_position_seconds ::zova::audiolib::Openmpt()->openmpt_module_set_position_seconds
#define openmpt_module_set_render_param ::zova::audiolib::Openmpt()->openmpt_module_set_render_param
#define openmpt_module_set_repeat_count ::zova::audiolib::Openmpt()->openmpt_module_set_repeat_count
#define openmpt_probe_file_header ::zova::audiolib::Openmpt()->openmpt_probe_file_header

namespace zova::audiolib {
namespace {

// The 128 MiB cap is checked against both the size the source declares and the bytes actually
// read.
constexpr int64_t kMaxModuleBytes = 128LL * 1024 * 1024;

// The header keeps the module as void* so that it needn't include libopenmpt, and this restores
// the type.
openmpt_module* M(void* module) {
  return static_cast<openmpt_module*>(module);
}

// A missing or unlisted type gives OtherModule. The string comes from libopenmpt and goes back
// through openmpt_free_string.
TStreamKind KindOf(openmpt_module* mod) {
  const char* type = openmpt_module_get_metadata(mod, "type");
  TStreamKind kind = TStreamKind::OtherModule;
  if (type) {
    if (!std::strcmp(type, "mod")) kind = TStreamKind::Mod;
    if (!std::strcmp(type, "xm")) kind = TStreamKind::Xm;
    if (!std::strcmp(type, "it")) kind = TStreamKind::It;
    if (!std::strcmp(type, "s3m")) kind = TStreamKind::S3m;
    openmpt_free_string(type);
  }
  return kind;
}

// Reads bytes little-endian, from the top byte down, so 0x14 0x01 gives 0x0114 = 276. The caller
// keeps at + bytes within d.
uint32_t Le(const std::vector<char>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
  return v;
}

// The loader fills patterns missing from a cut XM file with empty ones and
// plays silence: refuse a file whose header or patterns are not all there
// (cut sample data still plays what is left, as a cut WAV file does).
bool XmComplete(const std::vector<char>& d) {
  // Data that is not XM passes, since only XM files are checked here.
  if (d.size() < 80 || std::memcmp(d.data(), "Extended Module: ", 17) != 0) return true;
  // The header-size field counts from offset 60 itself, so a value of 276 puts the first pattern
  // header at 336. The pattern count is the 16-bit field at offset 70.
  size_t at = 60 + static_cast<size_t>(Le(d, 60, 4));
  uint32_t patterns = Le(d, 70, 2);
  for (uint32_t p = 0; p < patterns; ++p) {
    // Each pattern header holds its own length in its first four bytes and its packed data size at
    // offset 7, so nine bytes must be present to read both.
    if (at + 9 > d.size()) return false;
    at += Le(d, at, 4) + Le(d, at + 7, 2);
  }
  // True only when the last pattern's packed data ends within the file.
  return at <= d.size();
}

}  // namespace

TModuleDecoder::~TModuleDecoder() {
  if (module_) openmpt_module_destroy(M(module_));
}

std::unique_ptr<TModuleDecoder> TModuleDecoder::Open(TByteSource& source,
                                                     const TModuleOptions& options,
                                                     TAudioError& error) {
  if (!Openmpt()) {  // libopenmpt is not installed
    error = TAudioError::FileForm;
    return nullptr;
  }
  std::vector<char> data;
  int64_t size = source.Size();
  // The declared size may be unknown or wrong, so the loop below checks the real byte count again.
  if (size > kMaxModuleBytes) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  char buffer[65536];
  // Reads the whole source in 64 KiB pieces, because the loader takes the module from memory.
  while (true) {
    int64_t n = source.Read(buffer, sizeof buffer);
    if (n < 0) {
      error = TAudioError::FileOpen;
      return nullptr;
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
    if (static_cast<int64_t>(data.size()) > kMaxModuleBytes) {
      error = TAudioError::FileForm;
      return nullptr;
    }
  }
  // Only what the probe recognises is handed to the loader.
  int probe = openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, data.data(),
                                        data.size(), data.size(), openmpt_log_func_silent, nullptr,
                                        openmpt_error_func_ignore, nullptr, nullptr, nullptr);
  if (probe != OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS || !XmComplete(data)) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  // Setting play.at_end to stop makes rendering end with the song, so Read returns 0 frames there.
  // A null pair ends the list.
  const openmpt_module_initial_ctl ctls[] = {{"play.at_end", "stop"}, {nullptr, nullptr}};
  int err = 0;
  openmpt_module* mod =
      openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent, nullptr,
                                         openmpt_error_func_ignore, nullptr, &err, nullptr, ctls);
  if (!mod) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  // From here on the decoder owns mod, so the early return below frees it through the destructor.
  std::unique_ptr<TModuleDecoder> decoder(new TModuleDecoder());
  decoder->module_ = mod;
  decoder->options_ = options;
  decoder->kind_ = KindOf(mod);
  if (openmpt_module_get_num_orders(mod) < 1) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  // Play once unless asked to loop; a backward jump that is not a loop of the
  // whole song ends it too when asked.
  openmpt_module_set_repeat_count(mod, options.loop && !options.stopBack ? -1 : 0);
  // Negative ramp and resampler options keep libopenmpt's own settings. Stereo separation is
  // always set.
  if (options.rampStrength >= 0)
    openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    options.rampStrength);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                  options.stereoSeparation);
  if (options.amigaResampler >= 0)
    openmpt_module_ctl_set_boolean(mod, "render.resampler.emulate_amiga", options.amigaResampler);
  double seconds = openmpt_module_get_duration_seconds(mod);
  // The duration of one pass is converted to frames, so 180.5 s at 44100 Hz gives 7960050. A
  // duration that is not positive gives 0.
  decoder->length_ = seconds > 0 ? static_cast<int64_t>(std::llround(seconds * options.rate)) : 0;
  return decoder;
}

TDecoder::TRead TModuleDecoder::Read(int16_t* out, int maxFrames) {
  TRead result;
  // Mono writes one sample per frame and stereo writes two interleaved, so out must hold maxFrames
  // * channels samples.
  size_t got = options_.mono ? openmpt_module_read_mono(M(module_), options_.rate, maxFrames, out)
                             : openmpt_module_read_interleaved_stereo(M(module_), options_.rate,
                                                                      maxFrames, out);
  result.frames = static_cast<int>(got);
  // With play.at_end set to stop, zero frames marks the end of the song.
  result.ended = got == 0;
  return result;
}

int64_t TModuleDecoder::Seek(int64_t frame) {
  // Converts frames to seconds, so 88200 frames at 44100 Hz is 2.0 s. The position reached comes
  // back as rounded frames.
  double reached =
      openmpt_module_set_position_seconds(M(module_), static_cast<double>(frame) / options_.rate);
  return static_cast<int64_t>(std::llround(reached * options_.rate));
}

int TModuleDecoder::NumOrders() const {
  return openmpt_module_get_num_orders(M(module_));
}
int TModuleDecoder::CurrentOrder() const {
  return openmpt_module_get_current_order(M(module_));
}
int TModuleDecoder::CurrentRow() const {
  return openmpt_module_get_current_row(M(module_));
}
int TModuleDecoder::NumPatterns() const {
  return openmpt_module_get_num_patterns(M(module_));
}

int64_t TModuleDecoder::SetOrder(int order, int row) {
  // Order, pattern and row are all checked before the jump, so an out-of-range request returns -1
  // without moving.
  if (order < 0 || order >= NumOrders() || row < 0) return -1;
  int pattern = openmpt_module_get_order_pattern(M(module_), order);
  if (pattern < 0 || pattern >= NumPatterns()) return -1;  // a skip or end marker
  if (row >= openmpt_module_get_pattern_num_rows(M(module_), pattern)) return -1;
  double seconds = openmpt_module_set_position_order_row(M(module_), order, row);
  return static_cast<int64_t>(std::llround(seconds * options_.rate));
}

int TModuleDecoder::PatternRows(int order) const {
  if (order < 0 || order >= NumOrders()) return -1;
  int pattern = openmpt_module_get_order_pattern(M(module_), order);
  // Uses the same pattern check as SetOrder.
  if (pattern < 0 || pattern >= NumPatterns()) return -1;
  return openmpt_module_get_pattern_num_rows(M(module_), pattern);
}

double TModuleDecoder::Tempo() const {
  // Multiplied by the factor SetTempo last applied, which is 1.0 until then.
  return openmpt_module_get_current_tempo(M(module_)) * tempoFactor_;
}

bool TModuleDecoder::SetTempo(double bpm) {
  int base = openmpt_module_get_current_tempo(M(module_));
  // Fails without a positive current tempo. The form !(bpm > 0) also rejects NaN.
  if (base <= 0 || !(bpm > 0)) return false;
  // The factor is relative to the current tempo and kept within 1/16 to 16. Base 125 with bpm 250
  // gives 2.0, and bpm 5000 gives 40, clamped to 16.
  double factor = std::clamp(bpm / base, 1.0 / 16, 16.0);
  if (!openmpt_module_ctl_set_floatingpoint(M(module_), "play.tempo_factor", factor)) return false;
  // Stored only once the library accepts it, so a failure leaves Tempo() on the old factor.
  tempoFactor_ = factor;
  return true;
}

}  // namespace zova::audiolib
