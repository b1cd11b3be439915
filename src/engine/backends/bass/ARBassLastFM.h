#pragma once

#include <memory>

#include "engine/backends/bass/ARBassStream.h"

namespace zova {

class TAECLastFM;

// Plays a Last.fm radio station ("lastfm://" addresses): logs in through
// the radio client, tunes it to the station and plays the stream the service
// names. The client lives from Open to Close, so the EXT commands (SKIP,
// BAN, LOVE) work only while a station is open.
class TARBassLastFM : public TARBassStream {
 public:
  static const TReaderClass& Class();

  explicit TARBassLastFM(TADBass& driver);
  ~TARBassLastFM() override;

  const char* ClassName() const override { return "TARBassLastFM"; }
  uint16_t GetCaps() override { return kCapsLastFM; }
  // AE_READER_OPEN_REFUSED unless closed with a "lastfm:" source;
  // AE_LASTFM_NO_LOGIN without an account (the address's user and password,
  // else the user's zoLastFM record), with nothing sent; AE_LASTFM_HANDSHAKE
  // when the handshake fails; AE_STREAM_FAILED when the library makes no
  // stream.
  TAEResult Open() override;
  // Drops the radio client, then closes as any stream.
  TAEResult Close() override;
  void SetPosition(int64_t) override {}
  // EXT:SKIP|BAN|LOVE (1 without argument, AE_READER_BAD_EXT for another
  // word, AE_LASTFM_NO_SESSION with no station open); SETPOS answers
  // AE_READER_UNSUPPORTED.
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;

  TAECLastFM* Client() const { return client_.get(); }

 private:
  std::unique_ptr<TAECLastFM> client_;
};

}  // namespace zova
