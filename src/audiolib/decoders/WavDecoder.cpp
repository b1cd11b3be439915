/*
 * Decodes RIFF WAVE and RF64 files from a TByteSource with libsndfile, which is loaded at run time
 * rather than linked. TSndfileApi holds function pointers that are bound on first use, and the
 * sf_* macros route the calls below through them. libsndfile reads the source through the
 * virtual-I/O callbacks. Open accepts only WAV-family results and fixes the output format. Read
 * returns 16-bit frames and folds channels through a scratch buffer when the file has more
 * channels than the output.
 */
#include "audiolib/decoders/WavDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <limits>

#include "audiolib/core/LazyLibrary.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h).
#define ZOVA_SNDFILE_FUNCTIONS(X) \
  X(sf_close) X(sf_command) X(sf_open_virtual) X(sf_readf_short) X(sf_seek)
struct TSndfileApi {
  ZOVA_SNDFILE_FUNCTIONS(ZOVA_LAZY_MEMBER)
  bool Bind(void* library) {
    bool ok = true;
    ZOVA_SNDFILE_FUNCTIONS(ZOVA_LAZY_BIND)
    return ok;
  }
};
// Holds the loaded library's function table; Sndfile() returns null when it could not be loaded,
// and Open checks this before any sf_* call.
TLazyLibrary<TSndfileApi> g_sndfile("libsndfile.so.1");
const TSndfileApi* Sndfile() {
  return g_sndfile.Get();
}

}  // namespace
}  // namespace zova::audiolib

// These macros come after TSndfileApi on purpose: defined earlier, they would also rewrite the
// member declarations that carry the same names.
#define sf_close ::zova::audiolib::Sndfile()->sf_close
#define sf_command ::zova::audiolib::Sndfile()->sf_command
#define sf_open_virtual ::zova::audiolib::Sndfile()->sf_open_virtual
#define sf_readf_short ::zova::audiolib::Sndfile()->sf_readf_short
#define sf_seek ::zova::audiolib::Sndfile()->sf_seek

#include "audiolib/core/ChannelMix.h"

namespace zova::audiolib {
namespace {

TByteSource* Src(void* user) {
  return static_cast<TByteSource*>(user);
}

sf_count_t GetLength(void* user) {
  int64_t size = Src(user)->Size();
  // When the size is unknown, reports INT32_MAX as the length so that libsndfile still gets a
  // non-negative value.
  return size >= 0 ? size : std::numeric_limits<int32_t>::max();
}

sf_count_t DoSeek(sf_count_t offset, int whence, void* user) {
  TByteSource* src = Src(user);
  int64_t target = offset;
  if (whence == SEEK_CUR) target += src->Tell();
  if (whence == SEEK_END) {
    // A seek from the end fails when the source does not know its size.
    if (src->Size() < 0) return -1;
    target += src->Size();
  }
  if (!src->Seek(target)) return -1;
  // Returns the position reached, taken from the source itself.
  return src->Tell();
}

sf_count_t DoRead(void* ptr, sf_count_t count, void* user) {
  int64_t total = 0;
  auto* out = static_cast<char*>(ptr);
  // Loops because one source read may return fewer bytes than asked; a zero or negative result
  // ends the loop, and the partial total is returned.
  while (total < count) {
    int64_t n = Src(user)->Read(out + total, count - total);
    if (n <= 0) break;
    total += n;
  }
  return total;
}

sf_count_t DoWrite(const void*, sf_count_t, void*) {
  // Writes are refused, since the file is opened with SFM_READ only.
  return 0;
}
sf_count_t DoTell(void* user) {
  return Src(user)->Tell();
}

}  // namespace

TWavDecoder::~TWavDecoder() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

std::unique_ptr<TDecoder> TWavDecoder::Open(std::unique_ptr<TByteSource> source, bool mono,
                                            TAudioError& error) {
  if (!Sndfile()) {  // libsndfile is not installed
    error = TAudioError::FileForm;
    return nullptr;
  }
  std::unique_ptr<TWavDecoder> decoder(new TWavDecoder(std::move(source)));
  // Static, so that one callback table is shared by every decoder that is opened.
  static SF_VIRTUAL_IO io = {GetLength, DoSeek, DoRead, DoWrite, DoTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, decoder->source_.get());
  if (!file) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  // Stored before the checks below, so a rejected file is still closed by the destructor when the
  // decoder is released.
  decoder->file_ = file;
  int type = info.format & SF_FORMAT_TYPEMASK;
  // Other containers that libsndfile recognises are rejected, so this decoder only ever reports
  // the Wav kind; the sample rate must lie between 1000 and 384000.
  if ((type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX && type != SF_FORMAT_RF64) ||
      info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  // Float data read as integers is scaled to the full integer range.
  sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  decoder->rate_ = info.samplerate;
  decoder->fileChannels_ = info.channels;
  decoder->outChannels_ = mono ? 1 : std::min(info.channels, 2);
  // Frame counts below INT32_MAX * 64 are kept; a negative or larger count is stored as -1,
  // meaning unknown.
  decoder->frames_ = info.frames >= 0 && info.frames < std::numeric_limits<int32_t>::max() * 64LL
                         ? info.frames
                         : -1;
  // A file with zero frames is refused as malformed.
  if (decoder->frames_ == 0) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  return decoder;
}

TDecoder::TRead TWavDecoder::Read(int16_t* out, int maxFrames) {
  TRead result;
  auto* file = static_cast<SNDFILE*>(file_);
  sf_count_t got;
  // With matching channel counts, samples go straight into out; otherwise a 6-channel file read
  // for stereo, for example, fills scratch_ with 6 * maxFrames samples first.
  if (fileChannels_ == outChannels_) {
    got = sf_readf_short(file, out, maxFrames);
  } else {
    scratch_.resize(static_cast<size_t>(maxFrames) * fileChannels_);
    got = sf_readf_short(file, scratch_.data(), maxFrames);
    if (got > 0) {
      FoldChannels(scratch_.data(), static_cast<int>(got), fileChannels_, outChannels_);
      std::copy_n(scratch_.data(), got * outChannels_, out);
    }
  }
  // Zero or a negative count from libsndfile marks the end.
  if (got <= 0) {
    result.ended = true;
    return result;
  }
  result.frames = static_cast<int>(got);
  return result;
}

int64_t TWavDecoder::Seek(int64_t frame) {
  sf_count_t reached = sf_seek(static_cast<SNDFILE*>(file_), frame, SEEK_SET);
  // Any negative result becomes -1; otherwise the frame that was reached is returned.
  return reached < 0 ? -1 : reached;
}

}  // namespace zova::audiolib
