/*
 * Decodes Ogg Vorbis from a TByteSource through libvorbisfile's callback interface, passing the
 * source pointer as the callbacks' user argument. The three file-scope functions adapt the
 * source's Read, Seek and Tell to the stdio-like signatures vorbisfile calls. Open wires them up
 * and reads the rate, channel count, bitrate and length once. Read then pulls interleaved 16-bit
 * PCM in a loop, folding or duplicating channels to the output count chosen at open. Seeking is
 * possible only when the source was seekable at open, because otherwise no seek callback is
 * installed.
 */
#include "audiolib/decoders/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "audiolib/core/ChannelMix.h"

namespace zova::audiolib {
namespace {

size_t DoRead(void* ptr, size_t size, size_t count, void* user) {
  auto* src = static_cast<TByteSource*>(user);
  int64_t n = src->Read(ptr, static_cast<int64_t>(size * count));
  // A failed source read returns 0 with errno set, as fread does, so that it is not taken for a
  // clean end of data.
  if (n < 0) {
    errno = EIO;
    return 0;
  }
  // Converts bytes to whole items; with size 1, as for a byte buffer, the count equals the bytes
  // read.
  return size ? static_cast<size_t>(n) / size : 0;
}

int DoSeek(void* user, ogg_int64_t offset, int whence) {
  auto* src = static_cast<TByteSource*>(user);
  int64_t target = offset;
  // SEEK_CUR and SEEK_END become an absolute target; SEEK_SET uses the offset as given.
  if (whence == SEEK_CUR) target += src->Tell();
  if (whence == SEEK_END) target += src->Size();
  // Returns 0 on success and -1 on failure, following fseek's convention.
  return src->Seek(target) ? 0 : -1;
}

long DoTell(void* user) {
  return static_cast<long>(static_cast<TByteSource*>(user)->Tell());
}

}  // namespace

TVorbisDecoder::TVorbisDecoder(std::unique_ptr<TByteSource> source) : source_(std::move(source)) {}

TVorbisDecoder::~TVorbisDecoder() {
  if (opened_) ov_clear(file_.get());
}

std::unique_ptr<TDecoder> TVorbisDecoder::Open(std::unique_ptr<TByteSource> source, bool mono,
                                               TAudioError& error) {
  std::unique_ptr<TVorbisDecoder> decoder(new TVorbisDecoder(std::move(source)));
  decoder->file_ = std::make_unique<OggVorbis_File>();
  // Leaves the seek callback null unless the source can seek, so that vorbisfile opens the stream
  // as unseekable and never tries to seek a network body.
  ov_callbacks callbacks{DoRead, nullptr, nullptr, DoTell};
  if (decoder->source_->Seekable()) callbacks.seek_func = DoSeek;
  if (ov_open_callbacks(decoder->source_.get(), decoder->file_.get(), nullptr, 0, callbacks) != 0) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  // Set as soon as the open succeeds, so that the rejects below still get ov_clear when the
  // decoder is destroyed.
  decoder->opened_ = true;
  vorbis_info* info = ov_info(decoder->file_.get(), -1);
  if (!info || info->channels < 1 || info->rate < 1000) {
    error = TAudioError::FileForm;
    return nullptr;
  }
  decoder->rate_ = static_cast<int>(info->rate);
  // Caps the output at stereo; for example, a 6-channel file gives 2 output channels unless mono
  // is requested, which gives 1.
  decoder->outChannels_ = mono ? 1 : std::min(info->channels, 2);
  // Converts the nominal rate from bits to kilobits per second, e.g. 128000 gives 128.
  if (info->bitrate_nominal > 0) decoder->bitRate_ = static_cast<int>(info->bitrate_nominal / 1000);
  if (ov_seekable(decoder->file_.get())) {
    ogg_int64_t total = ov_pcm_total(decoder->file_.get(), -1);
    // A length is known only on seekable input; a total of 0 or less is stored as -1.
    decoder->length_ = total > 0 ? total : -1;
  }
  return decoder;
}

TDecoder::TRead TVorbisDecoder::Read(int16_t* out, int maxFrames) {
  TRead result;
  int produced = 0;
  int failures = 0;
  while (produced < maxFrames) {
    int link = -1;
    vorbis_info* info = ov_info(file_.get(), -1);
    int channels = info ? info->channels : outChannels_;
    int room = maxFrames - produced;
    // Sizes scratch_ for the remaining frames at the current link's channel count.
    scratch_.resize(static_cast<size_t>(room) * channels);
    long bytes = ov_read(file_.get(), reinterpret_cast<char*>(scratch_.data()),
                         static_cast<int>(scratch_.size() * sizeof(int16_t)), 0, 2, 1, &link);
    if (bytes == OV_HOLE) {  // a gap in the data: go on with what follows
      // More than 100 holes in one call end the loop, keeping whatever frames were produced.
      if (++failures > 100) break;
      continue;
    }
    if (bytes <= 0) {
      // Reports the end only when this call produced nothing, so frames gathered earlier are
      // returned first and the end is reported on the next call.
      result.ended = produced == 0;
      break;
    }
    // The link read may have another channel count than the first one.
    info = ov_info(file_.get(), link);
    channels = info ? info->channels : channels;
    // For example, 4096 bytes of stereo 16-bit data give 4096 / (2 * 2) = 1024 frames.
    int frames = static_cast<int>(bytes / (channels * static_cast<long>(sizeof(int16_t))));
    if (channels == 1 && outChannels_ == 2) {
      // Mono to stereo writes each sample to both slots of out directly, without going through
      // FoldChannels.
      for (int i = 0; i < frames; ++i)
        out[(produced + i) * 2] = out[(produced + i) * 2 + 1] = scratch_[i];
    } else {
      FoldChannels(scratch_.data(), frames, channels, outChannels_);
      // Copies the first frames * outChannels_ samples of scratch_ after FoldChannels has run on
      // it.
      std::copy_n(scratch_.data(), frames * outChannels_, out + produced * outChannels_);
    }
    produced += frames;
  }
  result.frames = produced;
  return result;
}

int64_t TVorbisDecoder::Seek(int64_t frame) {
  if (!ov_seekable(file_.get())) return -1;
  if (ov_pcm_seek(file_.get(), frame) != 0) return -1;
  // Returns the position vorbisfile actually reached rather than the frame that was requested.
  return ov_pcm_tell(file_.get());
}

bool TVorbisDecoder::SeeksExactly() const {
  return ov_seekable(file_.get()) != 0;
}

}  // namespace zova::audiolib
