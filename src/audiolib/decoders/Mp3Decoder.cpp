/*
 * Decodes MPEG audio with libmpg123, which reads the owned TByteSource through the DoRead and
 * DoSeek callbacks. Open configures the handle and lets the first frame pick the rate and
 * channels. It then fixes the output to that format as 16-bit signed and can scan the file for an
 * exact length. Read fills the caller's buffer with repeated mpg123_read calls, and Seek moves by
 * sample frame.
 */
#include "audiolib/decoders/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <mutex>

namespace zova::audiolib {
namespace {

// The user pointer is the decoder's TByteSource. Any negative count becomes -1, the error result
// libmpg123 takes from a reader.
ssize_t DoRead(void* user, void* buffer, size_t count) {
  auto* src = static_cast<TByteSource*>(user);
  int64_t n = src->Read(buffer, static_cast<int64_t>(count));
  return n < 0 ? -1 : static_cast<ssize_t>(n);
}

// Turns SEEK_CUR and SEEK_END into an absolute offset, so -128 from the end of a 10000-byte source
// is 9872. An unknown size or a failed seek gives -1.
off_t DoSeek(void* user, off_t offset, int whence) {
  auto* src = static_cast<TByteSource*>(user);
  int64_t target = offset;
  if (whence == SEEK_CUR) target += src->Tell();
  if (whence == SEEK_END) {
    if (src->Size() < 0) return -1;
    target += src->Size();
  }
  if (!src->Seek(target)) return -1;
  return static_cast<off_t>(src->Tell());
}

mpg123_handle* H(void* handle) {
  return static_cast<mpg123_handle*>(handle);
}

}  // namespace

TMp3Decoder::~TMp3Decoder() {
  if (handle_) {
    mpg123_close(H(handle_));
    mpg123_delete(H(handle_));
  }
}

std::unique_ptr<TDecoder> TMp3Decoder::Open(std::unique_ptr<TByteSource> source, bool accurate,
                                            bool mono, TAudioError& error) {
  static std::once_flag once;
  // libmpg123 needs one global init, and call_once makes concurrent first opens wait for it.
  std::call_once(once, [] { mpg123_init(); });
  // The decoder exists before the handle, so each failure return after the handle is stored frees
  // it through the destructor.
  std::unique_ptr<TMp3Decoder> decoder(new TMp3Decoder(std::move(source)));
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) {
    error = TAudioError::Memory;
    return nullptr;
  }
  decoder->handle_ = mh;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  // On a source that cannot seek, this keeps libmpg123 from looking at the end of the file.
  if (!decoder->source_->Seekable()) mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_NO_PEEK_END, 0.0);
  // Any rate and channel count, always 16-bit signed.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t count = 0;
  // Allows each supported rate in mono or stereo, so the stream's own format is taken without
  // resampling.
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(mh, DoRead, DoSeek, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, decoder->source_.get()) != MPG123_OK) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  // A rate or channel count of zero or less counts as failure, and an aborted source reports
  // Unknown.
  if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      channels <= 0) {
    error = decoder->source_->Aborted() ? TAudioError::Unknown : TAudioError::FileForm;
    return nullptr;
  }
  // Keep this format for the whole stream: later frames with another rate or
  // channel count are converted by the decoder.
  int outChannels = mono ? 1 : channels;
  mpg123_format_none(mh);
  mpg123_format(mh, rate, outChannels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
  decoder->rate_ = static_cast<int>(rate);
  decoder->channels_ = outChannels;
  mpg123_frameinfo frame{};
  // The bitrate comes from the current frame info, with negative values clamped to 0.
  if (mpg123_info(mh, &frame) == MPG123_OK) decoder->bitRate_ = std::max(frame.bitrate, 0);
  if (accurate && decoder->source_->Seekable()) {
    if (mpg123_scan(mh) != MPG123_OK) {
      error = decoder->source_->Aborted() ? TAudioError::Unknown : TAudioError::FileForm;
      return nullptr;
    }
  }
  off_t length = mpg123_length(mh);
  // Counted in samples per channel. Zero or less means unknown and is stored as -1.
  decoder->length_ = length > 0 ? static_cast<int64_t>(length) : -1;
  return decoder;
}

int64_t TMp3Decoder::LengthFrames() const {
  return length_;
}

TDecoder::TRead TMp3Decoder::Read(int16_t* out, int maxFrames) {
  TRead result;
  // This is the byte count to fill, so 1024 stereo frames need 4096 bytes.
  size_t wanted = static_cast<size_t>(maxFrames) * channels_ * sizeof(int16_t);
  size_t total = 0;
  while (total < wanted) {
    size_t done = 0;
    int rc = mpg123_read(H(handle_), reinterpret_cast<unsigned char*>(out) + total, wanted - total,
                         &done);
    total += done;
    if (rc == MPG123_NEW_FORMAT || (rc == MPG123_OK && done > 0)) continue;
    if (rc == MPG123_OK) continue;
    // NEED_MORE goes on only when it delivered bytes and the source was not aborted.
    if (rc == MPG123_NEED_MORE && !source_->Aborted() && done > 0) continue;
    // MPG123_DONE, a read error or damaged data past recovery: the end.
    result.ended = true;
    break;
  }
  result.frames = static_cast<int>(total / (channels_ * sizeof(int16_t)));
  // Frames already decoded are returned first, and the next call reports the end with zero frames.
  if (result.frames > 0) result.ended = false;
  return result;
}

int64_t TMp3Decoder::Seek(int64_t frame) {
  // Positions are sample frames from the start, and a negative result becomes -1.
  off_t reached = mpg123_seek(H(handle_), static_cast<off_t>(frame), SEEK_SET);
  return reached < 0 ? -1 : static_cast<int64_t>(reached);
}

// The frame index built while decoding (or by the scan) leads back to any
// frame already passed; the decoder then skips to the exact sample.
bool TMp3Decoder::SeeksExactly() const {
  return source_->Seekable();
}

}  // namespace zova::audiolib
