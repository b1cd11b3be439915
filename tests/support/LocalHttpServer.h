#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zova::test {

// A request as the server received it.
struct HttpRequest {
  std::string method;   // "GET", "HEAD", "POST"...
  std::string target;   // as sent: "/a/b?x=1", or "http://host/a?x=1" through a proxy
  std::string path;     // the target's path without the query: "/a/b"
  std::string query;    // the text after "?", without it; empty when none
  std::string version;  // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
  std::string body;

  // Value of a header (name compared without regard to case); empty when absent.
  std::string Header(std::string_view name) const;
  // Value of a query parameter as sent (not decoded); empty when absent.
  std::string QueryValue(std::string_view name) const;
};

// What a handler answers, and how the server delivers it.
struct HttpResponse {
  int status = 200;
  std::string reason;      // empty: the usual phrase for the status
  std::string statusLine;  // replaces "HTTP/1.1 status reason" (older radio servers: "ICY 200 OK")
  std::vector<std::pair<std::string, std::string>> headers;  // besides the framing headers
  std::string body;

  // Delivery. The defaults send everything at once with a Content-Length.
  std::chrono::milliseconds delay{0};       // waits before sending anything (a server that stalls)
  size_t chunkSize = 0;                     // sends the body in pieces of this size (0: at once)
  std::chrono::milliseconds chunkDelay{0};  // pause before each piece after the first
  bool chunked = false;    // Transfer-Encoding: chunked instead of a Content-Length
  bool withLength = true;  // false: no Content-Length, the body ends when the connection closes
  std::optional<size_t> cutAfter;    // closes the connection after that many body bytes
  std::optional<size_t> stallAfter;  // after that many body bytes sends nothing more and keeps
                                     // the connection open until the client leaves
  bool dropConnection = false;       // closes the connection without answering at all

  static HttpResponse Text(std::string body, std::string contentType = "text/plain");
  static HttpResponse Status(int status, std::string body = {});
  static HttpResponse Redirect(std::string location, int status = 302);
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// A small HTTP/1.1 server on 127.0.0.1 for tests: it binds a free port when
// created, accepts on its own thread and serves each connection on a thread of
// its own (so a stalled or slow answer never holds up the others), one request
// per connection ("Connection: close").
//
// Requests are routed by path (the query is not part of the match) to a fixed
// answer or to a handler; anything else gets the fallback (404 by default).
// Handlers run on the connection threads: state they share with the test must
// be guarded (or only read after WaitForRequests), and must outlive the server
// (declare the server after it, or Stop() the server first). Every request is
// recorded before its handler runs.
//
// Destruction (or Stop) ends everything promptly: pending delays and stalls
// are interrupted and all threads are joined.
//
//   LocalHttpServer server;
//   server.Route("/page", HttpResponse::Text("hello"));
//   server.Route("/slow", [](const HttpRequest&) {
//     HttpResponse r = HttpResponse::Text(std::string(4096, 'x'));
//     r.chunkSize = 512;
//     r.chunkDelay = std::chrono::milliseconds(100);
//     return r;
//   });
//   Fetch(server.Url("/page"));
//   EXPECT_EQ(server.Requests().at(0).path, "/page");
//
// Clients that honour proxy variables must not route 127.0.0.1 through a
// proxy: set no_proxy (see ScopedEnv) when the environment may carry one.
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  uint16_t Port() const { return port_; }
  std::string HostPort() const;                        // "127.0.0.1:PORT"
  std::string Url(std::string_view path = "/") const;  // "http://127.0.0.1:PORT" + path

  void Route(const std::string& path, HttpResponse response);
  void Route(const std::string& path, HttpHandler handler);
  void Fallback(HttpHandler handler);

  std::vector<HttpRequest> Requests() const;
  size_t RequestCount() const;
  void ClearRequests();
  // Waits until at least `count` requests were received; false on time-out.
  bool WaitForRequests(size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // Stops accepting, interrupts every connection and joins all threads.
  void Stop();

 private:
  struct Connection;

  void AcceptLoop();
  void Serve(Connection& connection);
  bool ReadRequest(int fd, HttpRequest& request);
  void SendResponse(int fd, const HttpRequest& request, const HttpResponse& response);
  bool SendAll(int fd, std::string_view data);
  // Waits `duration` unless the server stops (false) or the peer hangs up
  // (false, when `untilPeerLeaves`).
  bool Pause(int fd, std::chrono::milliseconds duration, bool untilPeerLeaves = false);
  bool Stopping() const;
  void ReapFinished(bool all);

  int listenFd_ = -1;
  int wakeFd_ = -1;  // eventfd, readable once the server stops
  uint16_t port_ = 0;
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable requestArrived_;
  bool stopping_ = false;
  std::map<std::string, HttpHandler> routes_;
  HttpHandler fallback_;
  std::vector<HttpRequest> requests_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace zova::test
