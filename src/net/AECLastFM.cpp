/*
 * Builds the radio service's GET queries, sends them through one THttpLite client and parses each
 * answer as name-value pairs. Handshake keeps its answer in values_ and sets loggedIn_. Adjust and
 * Control take the session from values_ and parse their own answers into a local list, so the
 * handshake's items survive them.
 */
#include "net/AECLastFM.h"

#include <cstdlib>

#include "net/Md5.h"
#include "net/UrlEncoding.h"

namespace zova {

std::string TAECLastFM::DefaultHost() {
  const char* host = std::getenv("ZOVA_LASTFM_HOST");
  // An empty variable counts as unset.
  return host && *host ? std::string(host) : std::string(kDefaultHost);
}

bool TAECLastFM::IsAccountConfigured(const std::string& user, const std::string& password) {
  if (user.empty() || password.empty()) return false;
  // Only the two placeholders together mean unset; a real password with the placeholder login
  // passes.
  return !(user == kUnsetLogin && password == kUnsetPassword);
}

TAECLastFM::TAECLastFM(std::string host)
    : host_(std::move(host)), http_(std::make_unique<THttpLite>()) {
  // The readers log in on the engine's thread: keep a dead service from
  // holding it for long.
  THttpOptions& options = http_->Options();
  options.connectTimeout = std::chrono::seconds(5);
  options.timeout = std::chrono::seconds(15);
  options.lowSpeedTime = std::chrono::seconds(10);
}

bool TAECLastFM::Request(const std::string& pathAndQuery, std::string& body) {
  std::string url = "http://" + host_ + pathAndQuery;
  lastRequest_ = RedactUrlForLog(url);
  // A status of 400 or more fails even when a body came, so an error page is never parsed as an
  // answer.
  if (!http_->Get(url) || http_->GetStatus() >= 400 || !http_->ReadAll()) return false;
  body = http_->GetBody();
  return true;
}

bool TAECLastFM::Handshake(const std::string& user, const std::string& password) {
  if (!IsAccountConfigured(user, password)) return false;
  std::string body;
  if (!Request("/radio/handshake.php?version=0.3&plateforme=zova&username=" + PercentEncode(user) +
                   "&passwordmd5=" + Md5Hex(password) + "&debug=0",
               body))
    return false;
  // The answer replaces all earlier items before the session is checked, so a refused login leaves
  // nothing of the old session once cleared below.
  values_.SetDelimitedText(body);
  std::string session;
  if (values_.Find("session", session) && !session.empty() && session != "FAILED") {
    loggedIn_ = true;
    return true;
  }
  values_.Clear();
  loggedIn_ = false;
  return false;
}

bool TAECLastFM::Adjust(const std::string& stationUrl) {
  if (stationUrl.empty() || !loggedIn_) return false;
  std::string body;
  if (!Request("/radio/adjust.php?session=" + PercentEncode(values_.Value("session")) +
                   "&url=" + PercentEncode(stationUrl) + "&debug=0",
               body))
    return false;
  TNameValueList answer;
  answer.SetDelimitedText(body);
  // Only an explicit FAILED counts as a refusal; any other response, or none, passes.
  return answer.Value("response") != "FAILED";
}

bool TAECLastFM::Control(const std::string& command) {
  if (command.empty() || !loggedIn_) return false;
  std::string body;
  if (!Request("/radio/control.php?session=" + PercentEncode(values_.Value("session")) +
                   "&command=" + PercentEncode(command) + "&debug=0",
               body))
    return false;
  TNameValueList answer;
  answer.SetDelimitedText(body);
  std::string response;
  return answer.Find("response", response) && response == "OK";
}

}  // namespace zova
