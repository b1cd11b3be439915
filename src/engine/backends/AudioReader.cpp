/*
 * Holds the reader behaviour shared by every family. It swaps the source, closing the reader
 * first, and relays queue events to the installed handler. It pushes a stream's title and format
 * into an HTTP source's information. It also turns the shared command tokens into calls of the
 * virtual playback methods, after checking the argument count and range.
 */
#include "engine/backends/AudioReader.h"

#include "common/FunLib.h"
#include "engine/core/CommandTokens.h"
#include "media/AfiNetHTTP.h"
#include "media/AudioFile.h"

namespace zova {

TAudioReader::~TAudioReader() = default;

void TAudioReader::Notify(uint8_t code) {
  if (onEvent_) onEvent_(code);
}

void TAudioReader::SetSource(std::shared_ptr<TAudioSource> source) {
  Close();
  source_ = std::move(source);
}

void TAudioReader::SetAudioFile(std::shared_ptr<TAudioFile> file) {
  SetSource(std::move(file));
}

bool TAudioReader::TakeStreamTitle(const std::string& title) {
  // Only a source whose Info is a TAfiNetHTTP takes a title; any other source, or no source, gives
  // false.
  auto* info = source_ ? dynamic_cast<TAfiNetHTTP*>(source_->Info()) : nullptr;
  return info != nullptr && info->SetStreamTitle(title);
}

void TAudioReader::TakeStreamFormat(uint32_t sampleRate, int channels, uint32_t bitRate,
                                    int64_t lengthMs) {
  if (auto* info = source_ ? dynamic_cast<TAfiNetHTTP*>(source_->Info()) : nullptr)
    info->SetStreamFormat(sampleRate, channels, bitRate, lengthMs);
}

TAEResult TAudioReader::Execute(uint8_t, const std::vector<std::string>&) {
  return AE_READER_UNSUPPORTED;
}

int64_t TAudioReader::ArgumentNumber(const std::string& text) {
  long long value = 0;
  return ParseInt64(text, value) ? value : -1;
}

// Example: SETVOL with args {"300"} parses to 300 and fails the 0..255 check, so it returns
// AE_BAD_VALUE with handled still true. With {"abc"} the text parses to -1 and fails the same way.
// Either way, no volume is set.
TAEResult TAudioReader::ExecuteStandard(uint8_t token, const std::vector<std::string>& args,
                                        bool acceptsSetPos, bool& handled) {
  handled = true;
  switch (token) {
    case ctPlay:
      return Play();
    case ctStop:
      return Stop();
    case ctPause:
      return Pause();
    case ctSetVol:
    case ctSetPan: {
      if (args.size() != 1) return AE_BAD_ARG_COUNT;
      const int64_t v = ArgumentNumber(args[0]);
      if (v < 0 || v > 255) return AE_BAD_VALUE;
      if (token == ctSetVol)
        SetVol(static_cast<int>(v));
      else
        SetPan(static_cast<int>(v));
      return AE_OK;
    }
    case ctSetPos:
      // Without acceptsSetPos, SETPOS leaves the switch and takes the unhandled path below, just
      // like an unknown token.
      if (!acceptsSetPos) break;
      {
        if (args.size() != 1) return AE_BAD_ARG_COUNT;
        const int64_t p = ArgumentNumber(args[0]);
        if (p < 0) return AE_BAD_VALUE;
        SetPosition(p);
        return AE_OK;
      }
    default:
      break;
  }
  handled = false;
  return AE_READER_UNSUPPORTED;
}

}  // namespace zova
