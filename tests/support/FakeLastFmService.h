#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LocalHttpServer.h"

namespace zova::test {

// A stand-in for the Last.fm radio service (protocol 0.3) on 127.0.0.1, for
// tests of the radio client and of the readers that play stations. Point the
// client at Host() (or set ZOVA_LASTFM_HOST to it).
//
// It checks that each request has exactly the expected form, parameters in
// order and percent-encoded:
//   /radio/handshake.php?version=0.3&plateforme=zova&username=U&passwordmd5=D&debug=0
//   /radio/adjust.php?session=S&url=STATION&debug=0
//   /radio/control.php?session=S&command=C&debug=0
// and records each request (decoded) in Calls(); a request of any other form
// is recorded in Errors() and answered with a 400 status.
//
// Answers, unless replaced by SetAnswer:
//  - handshake: for a known account and the right digest
//      session=<32 hex digits>, stream_url=<this server>/stream/<session>.mp3,
//      subscriber=0, framehack=0, base_url, base_path=/radio, info_message=
//    one item per line; otherwise "session=FAILED" and "msg=...".
//  - adjust: for a session it issued "response=OK", "url=...",
//    "stationname=..."; otherwise "response=FAILED" and "error=4".
//  - control: "response=OK" for a session it issued and a command among skip,
//    ban and love; otherwise "response=FAILED".
// The stream address serves StreamBody() (sent in pieces of 16 KiB) to a
// session it issued, 403 otherwise.
class FakeLastFmService {
 public:
  struct Call {
    std::string kind;     // "handshake", "adjust" or "control"
    std::string user;     // handshake: the decoded user name
    std::string digest;   // handshake: passwordmd5
    std::string session;  // adjust, control
    std::string station;  // adjust: the decoded station address
    std::string command;  // control
  };
  // A fixed answer for every request of one kind.
  struct Answer {
    int status = 200;
    std::string body;
  };

  FakeLastFmService();

  std::string Host() const { return server_.HostPort(); }
  LocalHttpServer& Server() { return server_; }

  void AddAccount(const std::string& user, const std::string& password);
  // kind: "handshake", "adjust" or "control"; std::nullopt restores the
  // service's own answers.
  void SetAnswer(const std::string& kind, std::optional<Answer> answer);
  void SetStreamBody(std::string body, std::string contentType = "audio/mpeg");

  std::vector<Call> Calls() const;
  std::vector<std::string> Errors() const;
  // The sessions issued so far.
  std::vector<std::string> Sessions() const;

  static std::string PercentDecode(const std::string& text);
  static std::string Md5Hex(const std::string& text);

 private:
  HttpResponse Handshake(const HttpRequest& request);
  HttpResponse Adjust(const HttpRequest& request);
  HttpResponse Control(const HttpRequest& request);
  HttpResponse Stream(const HttpRequest& request);
  // Checks the query against the parameter names in order; fills `values`.
  bool Parse(const HttpRequest& request, const std::vector<std::string>& names,
             std::map<std::string, std::string>& values);
  std::optional<HttpResponse> Override(const std::string& kind);
  HttpResponse Reject(const HttpRequest& request);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> accounts_;  // user -> password digest
  std::map<std::string, Answer> answers_;
  std::vector<std::string> sessions_;
  std::vector<Call> calls_;
  std::vector<std::string> errors_;
  std::string streamBody_;
  std::string streamType_;
  LocalHttpServer server_;  // last: stops before the state above goes
};

}  // namespace zova::test
