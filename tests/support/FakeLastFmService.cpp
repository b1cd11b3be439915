/*
 * Acts as a Last.fm radio service for tests on top of LocalHttpServer, whose connection threads
 * call the handlers while the test thread reads or changes the same state. The constructor routes
 * the three radio pages plus any "/stream/" path. Each radio handler first runs Parse for an exact
 * query shape, records a Call under mutex_, then asks Override for a fixed answer before building
 * its own reply. Sessions issued by Handshake are the only keys Adjust, Control and Stream accept.
 */
#include "FakeLastFmService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zova::test {

namespace {

// Accepts only lowercase hex, which is the form Md5Hex produces and the form the handshake digest
// must take.
bool IsHex32(const std::string& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Letters and digits are sent as they are, everything else as %XX.
bool IsStrictlyEncoded(const std::string& text) {
  // For example "a%2Fb" passes, while "a b", "a-b", "a%2" and "a%G1" fail.
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (std::isalnum(static_cast<unsigned char>(c))) continue;
    if (c != '%' || i + 2 >= text.size() ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
      return false;
    // Skips the two hex digits just checked.
    i += 2;
  }
  return true;
}

}  // namespace

FakeLastFmService::FakeLastFmService() {
  server_.Route("/radio/handshake.php", [this](const HttpRequest& r) { return Handshake(r); });
  server_.Route("/radio/adjust.php", [this](const HttpRequest& r) { return Adjust(r); });
  server_.Route("/radio/control.php", [this](const HttpRequest& r) { return Control(r); });
  // Any path starting with "/stream/" goes to Stream; everything else off the three routes is
  // recorded through Reject.
  server_.Fallback([this](const HttpRequest& r) {
    if (r.path.rfind("/stream/", 0) == 0) return Stream(r);
    return Reject(r);
  });
  // The default body is 64 KiB of zero bytes, which Stream sends as four 16 KiB pieces.
  streamBody_ = std::string(64 * 1024, '\0');
  streamType_ = "audio/mpeg";
}

// A '%' without two hex digits after it is kept literally, and '+' stays '+'; for example
// "Caf%C3%A9" becomes the UTF-8 bytes of "Café".
std::string FakeLastFmService::PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// MD5 yields 16 bytes, so the result is always 32 lowercase hex characters, the exact form that
// IsHex32 accepts.
std::string FakeLastFmService::Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

void FakeLastFmService::AddAccount(const std::string& user, const std::string& password) {
  std::lock_guard lock(mutex_);
  // Stores the digest rather than the password, so Handshake compares the client's passwordmd5 as
  // a plain string; adding a user again replaces the old digest.
  accounts_[user] = Md5Hex(password);
}

void FakeLastFmService::SetAnswer(const std::string& kind, std::optional<Answer> answer) {
  std::lock_guard lock(mutex_);
  if (answer)
    answers_[kind] = *answer;
  else
    answers_.erase(kind);
}

void FakeLastFmService::SetStreamBody(std::string body, std::string contentType) {
  std::lock_guard lock(mutex_);
  streamBody_ = std::move(body);
  streamType_ = std::move(contentType);
}

std::vector<FakeLastFmService::Call> FakeLastFmService::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> FakeLastFmService::Errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

std::vector<std::string> FakeLastFmService::Sessions() const {
  std::lock_guard lock(mutex_);
  return sessions_;
}

// A query passes only when it is a GET whose items match `names` in count, order and spelling. An
// empty query yields one empty item and therefore fails. Values stay percent-encoded, and callers
// decode them.
bool FakeLastFmService::Parse(const HttpRequest& request, const std::vector<std::string>& names,
                              std::map<std::string, std::string>& values) {
  if (request.method != "GET") return false;
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    size_t amp = request.query.find('&', start);
    // With npos the substring runs to the end of the query, which takes the last item.
    items.push_back(request.query.substr(start, amp == std::string::npos ? amp : amp - start));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  if (items.size() != names.size()) return false;
  for (size_t i = 0; i < names.size(); ++i) {
    size_t eq = items[i].find('=');
    if (eq == std::string::npos || items[i].substr(0, eq) != names[i]) return false;
    std::string raw = items[i].substr(eq + 1);
    // "version" is exempt because its expected value "0.3" contains a '.', which the strict check
    // rejects.
    if (names[i] != "version" && !IsStrictlyEncoded(raw)) return false;
    values[names[i]] = raw;
  }
  return true;
}

// Takes mutex_ itself, so handlers call it only after their own locked block ends, because
// std::mutex cannot be locked twice by one thread.
std::optional<HttpResponse> FakeLastFmService::Override(const std::string& kind) {
  std::lock_guard lock(mutex_);
  auto it = answers_.find(kind);
  if (it == answers_.end()) return std::nullopt;
  HttpResponse r = HttpResponse::Text(it->second.body);
  r.status = it->second.status;
  return r;
}

HttpResponse FakeLastFmService::Reject(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  errors_.push_back(request.method + " " + request.target);
  return HttpResponse::Status(400, "unexpected request");
}

// The call is recorded and any session is issued before the override check, so a fixed answer
// changes only the reply: Sessions() still grows and Stream still accepts that session.
HttpResponse FakeLastFmService::Handshake(const HttpRequest& request) {
  std::map<std::string, std::string> v;
  if (!Parse(request, {"version", "plateforme", "username", "passwordmd5", "debug"}, v) ||
      v["version"] != "0.3" || v["plateforme"] != "zova" || v["debug"] != "0" ||
      !IsHex32(v["passwordmd5"]))
    return Reject(request);
  Call call{"handshake", PercentDecode(v["username"]), v["passwordmd5"], {}, {}, {}};
  std::string session;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    auto account = accounts_.find(call.user);
    if (account != accounts_.end() && account->second == call.digest) {
      // The session count is part of the hashed text, so each successful handshake gets a new
      // session; the first one overall for "ann" would be Md5Hex("ann0session").
      session = Md5Hex(call.user + std::to_string(sessions_.size()) + "session");
      sessions_.push_back(session);
    }
  }
  if (auto fixed = Override("handshake")) return *fixed;
  if (session.empty())
    return HttpResponse::Text("session=FAILED\nmsg=Wrong username or password\n");
  // The stream address names the session, and that address is the only one Stream accepts.
  return HttpResponse::Text("session=" + session +
                            "\nstream_url=" + server_.Url("/stream/" + session + ".mp3") +
                            "\nsubscriber=0\nframehack=0\nbase_url=" + Host() +
                            "\nbase_path=/radio\ninfo_message=\nfingerprint_upload_url=" +
                            server_.Url("/fingerprint/upload.php") + "\n");
}

HttpResponse FakeLastFmService::Adjust(const HttpRequest& request) {
  std::map<std::string, std::string> v;
  if (!Parse(request, {"session", "url", "debug"}, v) || v["debug"] != "0") return Reject(request);
  // The session is decoded before the lookup, so a client that encodes it still matches the issued
  // value.
  Call call{"adjust", {}, {}, PercentDecode(v["session"]), PercentDecode(v["url"]), {}};
  bool known;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    known = std::find(sessions_.begin(), sessions_.end(), call.session) != sessions_.end();
  }
  if (auto fixed = Override("adjust")) return *fixed;
  if (!known || call.station.rfind("lastfm://", 0) != 0)
    return HttpResponse::Text("response=FAILED\nerror=4\n");
  return HttpResponse::Text(
      "response=OK\nurl=http://www.last.fm/listen\nstationname=" + call.station.substr(9) + "\n");
}

HttpResponse FakeLastFmService::Control(const HttpRequest& request) {
  std::map<std::string, std::string> v;
  if (!Parse(request, {"session", "command", "debug"}, v) || v["debug"] != "0")
    return Reject(request);
  Call call{"control", {}, {}, PercentDecode(v["session"]), {}, PercentDecode(v["command"])};
  bool known;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
    known = std::find(sessions_.begin(), sessions_.end(), call.session) != sessions_.end();
  }
  if (auto fixed = Override("control")) return *fixed;
  // An unknown session or any command other than these three gives FAILED. The call is still
  // recorded.
  bool valid = call.command == "skip" || call.command == "ban" || call.command == "love";
  return HttpResponse::Text(known && valid ? "response=OK\n" : "response=FAILED\n");
}

// The lock is held while the body is copied into the response, so a concurrent SetStreamBody
// yields either the old body and type or the new ones.
HttpResponse FakeLastFmService::Stream(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  // Removes the eight characters of "/stream/", leaving for example "<session>.mp3".
  std::string name = request.path.substr(8);
  bool known = std::any_of(sessions_.begin(), sessions_.end(),
                           [&](const std::string& s) { return name == s + ".mp3"; });
  if (!known) return HttpResponse::Status(403, "unknown session");
  HttpResponse r = HttpResponse::Text(streamBody_, streamType_);
  r.chunkSize = 16 * 1024;
  return r;
}

}  // namespace zova::test
