/*
 * Runs a Last.fm station through FMOD. The class record pairs the reader's name with the
 * MakeFModReader factory. Open logs in and tunes the station, then opens the stream_url it
 * receives and waits for it before FinishOpen. Every failed Open frees the radio client, so a
 * client exists only between a successful Open and Close. Execute maps EXT words to client
 * commands and refuses seeking.
 */
#include "engine/backends/fmod/ARFModLastFM.h"

#include "engine/backends/fmod/ADFMod.h"
#include "engine/config/zoLastFM.h"
#include "engine/core/CommandTokens.h"
#include "media/AudioSource.h"
#include "net/AECLastFM.h"

namespace zova {

const TReaderClass& TARFModLastFM::Class() {
  static const TReaderClass cls{"TARFModLastFM", &MakeFModReader<TARFModLastFM>};
  return cls;
}

TARFModLastFM::TARFModLastFM(TAEFMod& binding, zoFModDriver& config)
    : TARFModStream(binding, config) {}

TARFModLastFM::~TARFModLastFM() {
  // The qualified call closes without virtual dispatch, which no longer reaches derived classes
  // from inside a destructor.
  if (state_ != tcInit) TARFModLastFM::Close();
}

TAEResult TARFModLastFM::Open() {
  if (state_ != tcInit || !source_ || source_->Url().Scheme != "lastfm:")
    return AE_READER_OPEN_REFUSED;
  const TRUrl& url = source_->Url();
  client_ = std::make_unique<TAECLastFM>();

  std::string user, password;
  // A user in the address wins even when the address has no password; the empty password then
  // gives AE_LASTFM_NO_LOGIN.
  if (!url.User.empty()) {
    user = url.User;
    password = url.Password;
  } else {
    zoLastFM account(zoLastFM::PathFromDriver(config_));
    account.Load();
    user = account.GetLogin();
    password = account.GetPwd();
  }
  if (user.empty() || password.empty()) {
    client_.reset();
    return AE_LASTFM_NO_LOGIN;
  }
  if (!client_->Handshake(user, password)) {
    client_.reset();
    return AE_LASTFM_HANDSHAKE;
  }
  // Tunes the station named by the address's host and path.
  client_->Adjust("lastfm://" + url.Host + "/" + url.Path);

  const std::string streamUrl = client_->Values().Value("stream_url");
  // An empty stream_url opens nothing and ends in AE_STREAM_FAILED below.
  stream_ = streamUrl.empty() ? nullptr : fmod_.StreamOpen(streamUrl.c_str(), kModeNormal, 0, 0);
  // A stream still not ready after kOpenTimeout (20 s) is freed, which the null check below turns
  // into AE_STREAM_FAILED.
  if (stream_ != nullptr && !WaitForStream(kOpenTimeout)) FreeStream();
  if (stream_ == nullptr) {
    client_.reset();
    return AE_STREAM_FAILED;
  }
  // If FinishOpen fails or throws, the client is freed first and the exception is rethrown, so no
  // session outlives the failure.
  try {
    const TAEResult result = FinishOpen();
    if (result != AE_OK) client_.reset();
    return result;
  } catch (...) {
    client_.reset();
    throw;
  }
}

TAEResult TARFModLastFM::Close() {
  client_.reset();
  return TARFModStream::Close();
}

TAEResult TARFModLastFM::Execute(uint8_t token, const std::vector<std::string>& args) {
  // SETPOS is refused before the EXT check, so the base never seeks a radio stream.
  if (token == ctSetPos) return AE_READER_UNSUPPORTED;
  if (token != ctExt) return TARFModStream::Execute(token, args);
  // An EXT with no word answers AE_END_OF_LIST.
  if (args.empty()) return AE_END_OF_LIST;
  const std::string& word = args[0];
  std::string command;
  if (word == "SKIP")
    command = "skip";
  else if (word == "BAN")
    command = "ban";
  else if (word == "LOVE")
    command = "love";
  else
    return AE_READER_BAD_EXT;
  // The word is checked first, so an unknown word gives AE_READER_BAD_EXT even when no station is
  // open.
  if (!client_) return AE_LASTFM_NO_SESSION;
  client_->Control(command);
  return AE_OK;
}

}  // namespace zova
