#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/backends/fmod/ARFModStream.h"

namespace zova {

class TAECLastFM;

// Plays a Last.fm station ("lastfm://...") through the FMOD library: logs in
// with the account of the address or of the user's zoLastFM record, tunes
// the station, then plays the handshake's "stream_url". The radio client
// lives from Open to Close, so the EXT commands (SKIP, BAN, LOVE) work only
// while a station is open.
class TARFModLastFM : public TARFModStream {
 public:
  static const TReaderClass& Class();
  static constexpr std::chrono::milliseconds kOpenTimeout{20000};

  TARFModLastFM(TAEFMod& binding, zoFModDriver& config);
  ~TARFModLastFM() override;

  const char* ClassName() const override { return "TARFModLastFM"; }

  // AE_READER_OPEN_REFUSED unless closed with a "lastfm:" source;
  // AE_LASTFM_NO_LOGIN without an account; AE_LASTFM_HANDSHAKE when the login
  // fails; AE_STREAM_FAILED when the stream cannot be played.
  TAEResult Open() override;
  TAEResult Close() override;
  void SetPosition(int64_t) override {}
  uint16_t GetCaps() override { return kCapsLastFM; }
  // EXT SKIP | BAN | LOVE; SETPOS answers AE_READER_UNSUPPORTED.
  TAEResult Execute(uint8_t token, const std::vector<std::string>& args) override;

  TAECLastFM* Client() const { return client_.get(); }

 private:
  std::unique_ptr<TAECLastFM> client_;
};

}  // namespace zova
