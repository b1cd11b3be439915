/*
 * Implements the Last.fm station reader: Open finds an account, logs in, tunes the client to the
 * station and hands the service's stream address to the library. Close and the EXT commands work
 * on the client that Open kept.
 */
#include "engine/backends/bass/ARBassLastFM.h"

#include "engine/backends/bass/ADBass.h"
#include "engine/backends/bass/AEBass.h"
#include "engine/config/zoBassDriver.h"
#include "engine/config/zoLastFM.h"
#include "engine/core/CommandTokens.h"
#include "media/AudioSource.h"
#include "net/AECLastFM.h"

namespace zova {

const TReaderClass& TARBassLastFM::Class() {
  static const TReaderClass cls{"TARBassLastFM", &MakeReader<TARBassLastFM, TADBass>};
  return cls;
}

TARBassLastFM::TARBassLastFM(TADBass& driver) : TARBassStream(driver) {}

TARBassLastFM::~TARBassLastFM() {
  CloseIfOpen();
}

TAEResult TARBassLastFM::Open() {
  if (state_ != tcInit || !source_ || source_->Url().Scheme != "lastfm:")
    return AE_READER_OPEN_REFUSED;
  const TRUrl& url = source_->Url();
  // The client is made first and dropped on every failure below, so Client() is null unless a
  // station opened.
  client_ = std::make_unique<TAECLastFM>();

  std::string user = url.User, password = url.Password;
  if (user.empty()) {
    // Without a user in the address, the login and password come from the account record located
    // from the driver's configuration.
    zoLastFM account(zoLastFM::PathFromDriver(config_));
    account.Load();
    user = account.GetLogin();
    password = account.GetPwd();
  }
  // An account left empty (or at the placeholder of a new record) sends
  // nothing.
  if (!TAECLastFM::IsAccountConfigured(user, password)) {
    client_.reset();
    return AE_LASTFM_NO_LOGIN;
  }
  if (!client_->Handshake(user, password)) {
    client_.reset();
    return AE_LASTFM_HANDSHAKE;
  }
  client_->Adjust("lastfm://" + url.Host + "/" + url.Path);
  const std::string streamUrl = client_->Values().Value("stream_url");
  const uint32_t handle =
      streamUrl.empty() ? 0 : lib_.BASS_StreamCreateURL(streamUrl.c_str(), GetCreateFlags());
  // An empty stream address gives handle 0, which Opened reports as AE_STREAM_FAILED.
  if (handle == 0) client_.reset();
  return Opened(handle);
}

TAEResult TARBassLastFM::Close() {
  client_.reset();
  return TARBassStream::Close();
}

TAEResult TARBassLastFM::Execute(uint8_t token, const std::vector<std::string>& args) {
  if (token == ctExt) {
    if (args.empty()) return 1;
    const std::string& word = args[0];
    // Only these three upper-case words are known. The word is checked before the session, so an
    // unknown word answers AE_READER_BAD_EXT even with nothing open.
    const char* command = word == "SKIP"   ? "skip"
                          : word == "BAN"  ? "ban"
                          : word == "LOVE" ? "love"
                                           : nullptr;
    if (command == nullptr) return AE_READER_BAD_EXT;
    if (!client_) return AE_LASTFM_NO_SESSION;
    client_->Control(command);
    return AE_OK;
  }
  bool handled = false;
  const TAEResult result = ExecuteStandard(token, args, false, handled);
  return handled ? result : TAudioReader::Execute(token, args);
}

}  // namespace zova
