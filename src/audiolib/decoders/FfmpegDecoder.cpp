#include "audiolib/decoders/FfmpegDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

#include "audiolib/core/LazyLibrary.h"
#include "common/WmaFrames.h"

namespace zova::audiolib {
namespace {

// Loaded on first use (see LazyLibrary.h), one table per library.
#define ZOVA_AVUTIL_FUNCTIONS(X)                                                               \
  X(av_malloc)                                                                                 \
  X(av_free) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_channel_layout_default) \
      X(av_channel_layout_uninit) X(av_rescale_q) X(av_log_set_level)
#define ZOVA_AVCODEC_FUNCTIONS(X)                                              \
  X(avcodec_find_decoder)                                                      \
  X(avcodec_alloc_context3) X(avcodec_parameters_to_context) X(avcodec_open2)  \
      X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_flush_buffers) \
          X(avcodec_free_context) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref)
#define ZOVA_AVFORMAT_FUNCTIONS(X)                                                               \
  X(avformat_alloc_context)                                                                      \
  X(avio_alloc_context) X(avio_context_free) X(avformat_open_input) X(avformat_find_stream_info) \
      X(av_find_best_stream) X(av_read_frame) X(av_seek_frame) X(avformat_close_input)
#define ZOVA_SWR_FUNCTIONS(X) X(swr_alloc_set_opts2) X(swr_init) X(swr_convert) X(swr_free)

#define ZOVA_FFMPEG_TABLE(Name, LIST) \
  struct Name {                       \
    LIST(ZOVA_LAZY_MEMBER)            \
    bool Bind(void* library) {        \
      bool ok = true;                 \
      LIST(ZOVA_LAZY_BIND)            \
      return ok;                      \
    }                                 \
  };
ZOVA_FFMPEG_TABLE(TAvutilApi, ZOVA_AVUTIL_FUNCTIONS)
ZOVA_FFMPEG_TABLE(TAvcodecApi, ZOVA_AVCODEC_FUNCTIONS)
ZOVA_FFMPEG_TABLE(TAvformatApi, ZOVA_AVFORMAT_FUNCTIONS)
ZOVA_FFMPEG_TABLE(TSwrApi, ZOVA_SWR_FUNCTIONS)

TLazyLibrary<TAvutilApi> g_avutil("libavutil.so.57");
TLazyLibrary<TAvcodecApi> g_avcodec("libavcodec.so.59");
TLazyLibrary<TAvformatApi> g_avformat("libavformat.so.59");
TLazyLibrary<TSwrApi> g_swr("libswresample.so.4");

const TAvutilApi* Avutil() {
  return g_avutil.Get();
}
const TAvcodecApi* Avcodec() {
  return g_avcodec.Get();
}
const TAvformatApi* Avformat() {
  return g_avformat.Get();
}
const TSwrApi* Swr() {
  return g_swr.Get();
}

bool Loaded() {
  static const bool loaded = [] {
    bool ok = Avutil() && Avcodec() && Avformat() && Swr();
    if (ok) Avutil()->av_log_set_level(AV_LOG_QUIET);  // damaged files are ours to report
    return ok;
  }();
  return loaded;
}

int ReadPacket(void* user, uint8_t* buffer, int size) {
  int64_t n = static_cast<TByteSource*>(user)->Read(buffer, size);
  if (n < 0) return AVERROR(EIO);
  return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t SeekSource(void* user, int64_t offset, int whence) {
  auto* src = static_cast<TByteSource*>(user);
  if (whence & AVSEEK_SIZE) return src->Size();
  whence &= ~AVSEEK_FORCE;
  int64_t target = offset;
  if (whence == SEEK_CUR) target += src->Tell();
  if (whence == SEEK_END) {
    if (src->Size() < 0) return -1;
    target += src->Size();
  }
  if (target < 0 || !src->Seek(target)) return -1;
  return src->Tell();
}

constexpr int kIoBuffer = 32 * 1024;

// After a seek, a decoder of overlapping transforms gives out its stream's
// sound again only from its second frame (the first lacks the half it
// overlaps); WMA also refills its bit reservoir over the first packets. A
// seek starts this much earlier and drops what comes before the frame
// sought: four WMA frames, two AAC frames, or the pre-roll the stream
// states (80 ms for Opus).
constexpr int kWmaPrimingFrames = 4;
constexpr int kAacPrimingSamples = 2048;

}  // namespace
}  // namespace zova::audiolib

namespace zova::audiolib {

struct TFfmpegDecoder::TState {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVStream* stream = nullptr;
  int index = -1;
  bool draining = false;
  bool seeking = false;  // the frames before position_ are dropped
  int failures = 0;      // packets the decoder refused in a row

  ~TState() {
    if (frame) Avutil()->av_frame_free(&frame);
    if (packet) Avcodec()->av_packet_free(&packet);
    if (swr) Swr()->swr_free(&swr);
    if (codec) Avcodec()->avcodec_free_context(&codec);
    if (format) Avformat()->avformat_close_input(&format);
    if (io) {
      Avutil()->av_free(io->buffer);
      Avformat()->avio_context_free(&io);
    }
  }
};

TFfmpegDecoder::TFfmpegDecoder(std::unique_ptr<TByteSource> source, TStreamKind kind)
    : source_(std::move(source)), state_(std::make_unique<TState>()), kind_(kind) {}

TFfmpegDecoder::~TFfmpegDecoder() = default;

bool TFfmpegDecoder::Available() {
  return Loaded();
}

std::unique_ptr<TDecoder> TFfmpegDecoder::Open(std::unique_ptr<TByteSource> source,
                                               TStreamKind kind, bool mono, TAudioError& error) {
  error = TAudioError::FileForm;
  if (!Loaded()) return nullptr;
  std::unique_ptr<TFfmpegDecoder> d(new TFfmpegDecoder(std::move(source), kind));
  TState& s = *d->state_;
  auto* buffer = static_cast<unsigned char*>(Avutil()->av_malloc(kIoBuffer));
  if (!buffer) {
    error = TAudioError::Memory;
    return nullptr;
  }
  s.io = Avformat()->avio_alloc_context(buffer, kIoBuffer, 0, d->source_.get(), &ReadPacket,
                                        nullptr, &SeekSource);
  if (!s.io) {
    Avutil()->av_free(buffer);
    error = TAudioError::Memory;
    return nullptr;
  }
  s.io->seekable = d->source_->Seekable() ? AVIO_SEEKABLE_NORMAL : 0;
  s.format = Avformat()->avformat_alloc_context();
  if (!s.format) return nullptr;
  s.format->pb = s.io;
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (Avformat()->avformat_open_input(&s.format, nullptr, nullptr, nullptr) < 0) {
    s.format = nullptr;  // freed by the failed open
    return nullptr;
  }
  // The stream first, then its decoder. Rate and channels come from the
  // headers in most files; FLAC's demuxer leaves them to the first frames.
  bool known = false;
  for (unsigned i = 0; i < s.format->nb_streams; ++i) {
    const AVCodecParameters* p = s.format->streams[i]->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_AUDIO && p->sample_rate > 0 && p->ch_layout.nb_channels > 0)
      known = true;
  }
  if (!known && Avformat()->avformat_find_stream_info(s.format, nullptr) < 0) return nullptr;
  s.index = Avformat()->av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (s.index < 0) return nullptr;
  const AVCodec* codec =
      Avcodec()->avcodec_find_decoder(s.format->streams[s.index]->codecpar->codec_id);
  if (!codec) return nullptr;
  s.stream = s.format->streams[s.index];
  s.codec = Avcodec()->avcodec_alloc_context3(codec);
  if (!s.codec || Avcodec()->avcodec_parameters_to_context(s.codec, s.stream->codecpar) < 0)
    return nullptr;
  s.codec->pkt_timebase = s.stream->time_base;
  if (Avcodec()->avcodec_open2(s.codec, codec, nullptr) < 0) return nullptr;
  const int channels = s.codec->ch_layout.nb_channels;
  if (s.codec->sample_rate < 1000 || s.codec->sample_rate > 768000 || channels < 1) return nullptr;
  d->rate_ = s.codec->sample_rate;
  const int64_t bits =
      s.stream->codecpar->bit_rate > 0 ? s.stream->codecpar->bit_rate : s.codec->bit_rate;
  d->bitRate_ = static_cast<int>(std::clamp<int64_t>(bits / 1000, 0, 1 << 20));
  d->outChannels_ = mono ? 1 : std::min(channels, 2);
  AVChannelLayout in{}, out{};
  if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    Avutil()->av_channel_layout_default(&in, channels);
  else
    in = s.codec->ch_layout;
  Avutil()->av_channel_layout_default(&out, d->outChannels_);
  int made = Swr()->swr_alloc_set_opts2(&s.swr, &out, AV_SAMPLE_FMT_S16, d->rate_, &in,
                                        s.codec->sample_fmt, d->rate_, 0, nullptr);
  Avutil()->av_channel_layout_uninit(&out);
  if (made < 0 || Swr()->swr_init(s.swr) < 0) return nullptr;
  s.packet = Avcodec()->av_packet_alloc();
  s.frame = Avutil()->av_frame_alloc();
  if (!s.packet || !s.frame) {
    error = TAudioError::Memory;
    return nullptr;
  }
  // The length: the stream's, else the file's.
  const AVRational perFrame{1, d->rate_};
  if (s.stream->duration > 0 && s.stream->duration != AV_NOPTS_VALUE)
    d->length_ = Avutil()->av_rescale_q(s.stream->duration, s.stream->time_base, perFrame);
  else if (s.format->duration > 0 && s.format->duration != AV_NOPTS_VALUE)
    d->length_ = Avutil()->av_rescale_q(s.format->duration, AVRational{1, AV_TIME_BASE}, perFrame);
  // Ogg Opus counts the pre-skip in its length; it is never heard.
  if (kind == TStreamKind::Opus && d->length_ > 0 && s.stream->codecpar->initial_padding > 0)
    d->length_ = std::max<int64_t>(0, d->length_ - s.stream->codecpar->initial_padding);
  // WMA 1 and 2: frames of a fixed size whose time stamps are whole
  // milliseconds, taken to the nearest frame; the decoder gives out one frame
  // less than the stated play time. Other codecs in ASF are left as stated,
  // without exact seeking.
  if (kind == TStreamKind::Asf) {
    const AVCodecID id = s.stream->codecpar->codec_id;
    d->grid_ = WmaFrameSamples(id == AV_CODEC_ID_WMAV1   ? 0x160
                               : id == AV_CODEC_ID_WMAV2 ? 0x161
                                                         : 0,
                               static_cast<uint32_t>(d->rate_));
    d->exact_ = d->grid_ > 0;
    d->priming_ = int64_t{kWmaPrimingFrames} * d->grid_;
    if (d->grid_ > 0 && d->length_ > 0)
      d->length_ =
          std::max<int64_t>(0, WmaPlayedSamples(double(d->length_) / d->rate_,
                                                static_cast<uint32_t>(d->rate_), d->grid_));
  }
  const AVCodecParameters* par = s.stream->codecpar;
  if (par->seek_preroll > 0)
    d->priming_ = Avutil()->av_rescale_q(par->seek_preroll, AVRational{1, par->sample_rate},
                                         AVRational{1, d->rate_});
  else if (par->codec_id == AV_CODEC_ID_AAC)
    d->priming_ = kAacPrimingSamples;
  // The first sound: a file that opens and decodes nothing is not one.
  if (!d->DecodeMore()) return nullptr;
  d->seekable_ = d->source_->Seekable() && d->length_ > 0;
  // A stated WMA length is whole frames only as most writers make it: the
  // decoder's own end is the end.
  d->trim_ = d->exact_ && d->seekable_ && kind != TStreamKind::Asf;
  error = TAudioError::None;
  return d;
}

bool TFfmpegDecoder::DecodeMore() {
  TState& s = *state_;
  while (true) {
    int got = Avcodec()->avcodec_receive_frame(s.codec, s.frame);
    if (got == 0) {
      AVFrame* f = s.frame;
      int64_t at = INT64_MIN;
      if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
        at = Avutil()->av_rescale_q(f->best_effort_timestamp, s.stream->time_base,
                                    AVRational{1, rate_});
        if (grid_ > 0) at = (at + grid_ / 2) / grid_ * grid_;
        if (origin_ == INT64_MIN) origin_ = at;
        at -= origin_;
      } else if (origin_ != INT64_MIN) {
        at = next_;  // the last frames given at the end carry no time stamp
      }
      const size_t before = pending_.size();
      const int room = f->nb_samples + 256;
      pending_.resize(before + static_cast<size_t>(room) * outChannels_);
      auto* outPtr = reinterpret_cast<uint8_t*>(pending_.data() + before);
      int n = Swr()->swr_convert(s.swr, &outPtr, room,
                                 const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
      Avutil()->av_frame_unref(f);
      pending_.resize(before + static_cast<size_t>(std::max(n, 0)) * outChannels_);
      next_ = at == INT64_MIN ? INT64_MIN : at + std::max(n, 0);
      if (s.seeking && at != INT64_MIN && n > 0) {
        // Drop what lies before the frame sought.
        const int64_t drop = std::clamp<int64_t>(position_ - at, 0, n);
        pending_.erase(
            pending_.begin() + static_cast<std::ptrdiff_t>(before),
            pending_.begin() + static_cast<std::ptrdiff_t>(before + drop * outChannels_));
        if (drop == n) continue;
        s.seeking = false;
      } else if (s.seeking) {
        s.seeking = false;  // no time stamps: as close as it gets
      }
      if (pending_.size() > pendingAt_ * outChannels_) return true;
      continue;
    }
    if (got == AVERROR_EOF || s.draining) return false;
    if (got != AVERROR(EAGAIN)) return false;
    int read = Avformat()->av_read_frame(s.format, s.packet);
    if (read < 0) {
      s.draining = true;
      Avcodec()->avcodec_send_packet(s.codec, nullptr);
      continue;
    }
    if (s.packet->stream_index != s.index) {
      Avcodec()->av_packet_unref(s.packet);
      continue;
    }
    if (firstPacket_ == INT64_MIN && s.packet->pts != AV_NOPTS_VALUE)
      firstPacket_ =
          Avutil()->av_rescale_q(s.packet->pts, s.stream->time_base, AVRational{1, rate_});
    int sent = Avcodec()->avcodec_send_packet(s.codec, s.packet);
    Avcodec()->av_packet_unref(s.packet);
    // A damaged packet is skipped; many in a row end the stream.
    if (sent < 0 && sent != AVERROR(EAGAIN) && ++s.failures > 64) return false;
    if (sent >= 0) s.failures = 0;
  }
}

TDecoder::TRead TFfmpegDecoder::Read(int16_t* out, int maxFrames) {
  TRead result;
  int produced = 0;
  while (produced < maxFrames) {
    size_t held = pending_.size() / outChannels_ - pendingAt_;
    // The encoder's padding after the last frame of the length is not sound
    // (MP4 audio ends on whole AAC frames).
    if (trim_) {
      const int64_t left = std::max<int64_t>(0, length_ - position_ - produced);
      if (static_cast<int64_t>(held) > left) held = static_cast<size_t>(left);
      if (left == 0) ended_ = true;
    }
    if (held == 0) {
      pending_.clear();
      pendingAt_ = 0;
      if (ended_ || !DecodeMore()) {
        ended_ = true;
        break;
      }
      continue;
    }
    const size_t n = std::min<size_t>(held, static_cast<size_t>(maxFrames - produced));
    std::copy_n(pending_.data() + pendingAt_ * outChannels_, n * outChannels_,
                out + static_cast<size_t>(produced) * outChannels_);
    pendingAt_ += n;
    produced += static_cast<int>(n);
  }
  position_ += produced;
  result.frames = produced;
  result.ended = produced == 0 && ended_;
  return result;
}

int64_t TFfmpegDecoder::Seek(int64_t frame) {
  if (!seekable_ || frame < 0) return -1;
  if (length_ > 0) frame = std::min(frame, length_);
  TState& s = *state_;
  const int64_t base = origin_ == INT64_MIN ? 0 : origin_;
  // Never before the first packet (which may come before the first frame
  // given out: packets that only prime the decoder, as in WMA and MP4).
  const int64_t first = firstPacket_ != INT64_MIN ? firstPacket_ : std::min<int64_t>(0, base);
  const int64_t ts = Avutil()->av_rescale_q(std::max(first, frame + base - priming_),
                                            AVRational{1, rate_}, s.stream->time_base);
  if (Avformat()->av_seek_frame(s.format, s.index, ts, AVSEEK_FLAG_BACKWARD) < 0) {
    if (Avformat()->av_seek_frame(s.format, s.index,
                                  s.stream->start_time == AV_NOPTS_VALUE ? 0 : s.stream->start_time,
                                  AVSEEK_FLAG_BACKWARD) < 0)
      return -1;
  }
  Avcodec()->avcodec_flush_buffers(s.codec);
  // What the resampler held belongs to the old place.
  uint8_t* none = nullptr;
  std::vector<int16_t> drain(4096 * static_cast<size_t>(outChannels_));
  none = reinterpret_cast<uint8_t*>(drain.data());
  while (Swr()->swr_convert(s.swr, &none, 4096, nullptr, 0) > 0) {
  }
  pending_.clear();
  pendingAt_ = 0;
  ended_ = false;
  s.draining = false;
  s.seeking = true;
  next_ = INT64_MIN;
  position_ = frame;
  return frame;
}

}  // namespace zova::audiolib
