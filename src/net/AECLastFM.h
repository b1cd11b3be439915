#pragma once

#include <memory>
#include <string>

#include "net/HttpLite.h"
#include "net/NameValueList.h"

namespace zova {

// Client of the Last.fm radio service (protocol 0.3 of its handshake, plain
// HTTP GET requests): logs a user in, tunes the user's radio to a station
// given as a "lastfm://" address and sends the skip, ban and love commands.
// After a successful handshake Values() holds the handshake's items, among
// them "session" and "stream_url" (the stream the readers play).
//
// The service host is a setting: the constructor takes it ("host" or
// "host:port"; DefaultHost() when omitted). The account (user name and
// password) is passed to Handshake by the caller, which reads it from the
// source address or from the user's zoLastFM record.
//
// Nothing is sent before an account is configured (see IsAccountConfigured),
// and Adjust and Control send nothing before a successful handshake. The user
// name, session and every other value are percent-encoded in the queries, and
// no address holding the password digest or the session is kept or shown
// (LastRequestAddress hides them). Answers with an HTTP error status count as
// no answer. One thread at a time; every request blocks until answered,
// within the limits of the HTTP options (Http().Options()).
class TAECLastFM {
 public:
  static constexpr const char* kDefaultHost = "ws.audioscrobbler.com";
  // The account of a new zoLastFM record, which stands for "not configured".
  static constexpr const char* kUnsetLogin = "unknown_user";
  static constexpr const char* kUnsetPassword = "nopwset";

  // $ZOVA_LASTFM_HOST when set (tests point it at a local service), else
  // kDefaultHost.
  static std::string DefaultHost();
  // False for an empty user name or password, and for the placeholder
  // account of a new record.
  static bool IsAccountConfigured(const std::string& user, const std::string& password);

  explicit TAECLastFM(std::string host = DefaultHost());

  // Logs in with the MD5 digest of the password. On an answer: true, with the
  // answer's items kept, when its "session" is present, not empty and not
  // "FAILED"; otherwise false with the items cleared and the client logged
  // out. Without an answer (or without a configured account, when nothing is
  // sent) false, leaving the previous items and login as they were.
  bool Handshake(const std::string& user, const std::string& password);
  // Tunes the radio to `stationUrl` ("lastfm://globaltags/hip hop"). True
  // unless the answer's "response" is "FAILED"; false without an answer, when
  // not logged in or for an empty address (nothing is sent then).
  bool Adjust(const std::string& stationUrl);
  // Sends "skip", "ban" or "love"; true only when the answer's "response" is
  // exactly "OK". False when not logged in or for an empty command (nothing
  // is sent then).
  bool Control(const std::string& command);

  const TNameValueList& Values() const { return values_; }
  bool LoggedIn() const { return loggedIn_; }
  const std::string& Host() const { return host_; }
  // The last address requested, with the digest and session hidden.
  const std::string& LastRequestAddress() const { return lastRequest_; }
  THttpLite& Http() { return *http_; }

 private:
  // Sends the request; true with `body` when a non-empty answer of status
  // below 400 came.
  bool Request(const std::string& pathAndQuery, std::string& body);

  std::string host_;
  TNameValueList values_;
  std::unique_ptr<THttpLite> http_;
  bool loggedIn_ = false;
  std::string lastRequest_;
};

}  // namespace zova
