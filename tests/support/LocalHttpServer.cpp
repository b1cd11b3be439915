#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zova::test {

namespace {

// A Content-Length above kMaxBodyBytes is clamped, so only that many body bytes are read.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;
// The deadline covers the whole request, header and body together, not each read separately.
constexpr auto kReadTimeout = std::chrono::seconds(10);

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A carriage return is stripped only at the end, which removes a stray '\r' left on a header line.
std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
  return std::string(text.substr(b, e - b));
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      // Unlisted codes still get a non-empty reason, for example "HTTP/1.1 418 Status".
      return "Status";
  }
}

// Gives the lowercase hex length used in chunk headers, for example 16384 becomes "4000".
std::string Hex(size_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%zx", value);
  return buffer;
}

}  // namespace

struct LocalHttpServer::Connection {
  // The fd is closed by ReapFinished after the thread is joined, not by Serve.
  int fd = -1;
  std::thread thread;
  // Set by the thread after Serve returns; ReapFinished(false) only takes connections with this
  // set.
  std::atomic<bool> done{false};
};

// Returns the first header whose name matches regardless of case, and an empty string when there
// is none.
std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return value;
  return {};
}

// Values are returned still percent-encoded. An item without '=' matches by its whole text and
// yields "", so for "a=1&b" QueryValue("b") is "". Because the loop runs while start <= size, an
// empty query is checked as one empty item.
std::string HttpRequest::QueryValue(std::string_view name) const {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string_view item(query.data() + start, end - start);
    size_t eq = item.find('=');
    if (item.substr(0, eq) == name)
      return eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1));
    start = end + 1;
  }
  return {};
}

HttpResponse HttpResponse::Text(std::string body, std::string contentType) {
  HttpResponse r;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", std::move(contentType));
  return r;
}

HttpResponse HttpResponse::Status(int status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers.emplace_back("Content-Type", "text/html");
  return r;
}

HttpResponse HttpResponse::Redirect(std::string location, int status) {
  HttpResponse r;
  r.status = status;
  r.headers.emplace_back("Location", std::move(location));
  r.body = "moved";
  return r;
}

// Port 0 lets the kernel choose a free port, which getsockname reads back. The accept thread
// starts last, after every field it reads has been set.
LocalHttpServer::LocalHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("LocalHttpServer: socket failed");
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    ::close(listenFd_);
    throw std::runtime_error("LocalHttpServer: eventfd failed");
  }
  fallback_ = [](const HttpRequest&) { return HttpResponse::Status(404, "not found"); };
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  Stop();
  // The eventfd is closed only after Stop has joined every thread that polls it.
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::string LocalHttpServer::HostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return "http://" + HostPort() + std::string(path);
}

void LocalHttpServer::Route(const std::string& path, HttpResponse response) {
  Route(path, [response = std::move(response)](const HttpRequest&) { return response; });
}

void LocalHttpServer::Route(const std::string& path, HttpHandler handler) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(handler);
}

void LocalHttpServer::Fallback(HttpHandler handler) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(handler);
}

std::vector<HttpRequest> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t LocalHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void LocalHttpServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// The predicate is checked under the lock, so requests that arrived before the call count too;
// returns false on timeout.
bool LocalHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return requestArrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool LocalHttpServer::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

// A second call returns at once. Shutting down each connection socket wakes any thread blocked on
// it. The accept thread is joined before reaping, so no connection can be added after the reap.
void LocalHttpServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    for (auto& c : connections_) ::shutdown(c->fd, SHUT_RDWR);
  }
  if (acceptThread_.joinable()) acceptThread_.join();
  ReapFinished(true);
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

// With all=true the predicate is false for every connection, so all of them move to `finished`.
// Joining happens outside the lock because connection threads lock mutex_ in Serve, so joining
// under it could deadlock.
void LocalHttpServer::ReapFinished(bool all) {
  std::vector<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard lock(mutex_);
    auto split = std::stable_partition(connections_.begin(), connections_.end(),
                                       [&](const auto& c) { return !all && !c->done; });
    for (auto it = split; it != connections_.end(); ++it) finished.push_back(std::move(*it));
    connections_.erase(split, connections_.end());
  }
  for (auto& c : finished) {
    if (c->thread.joinable()) c->thread.join();
    ::close(c->fd);
  }
}

void LocalHttpServer::AcceptLoop() {
  while (true) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    // The 200 ms timeout lets finished connections be reaped even when no client connects.
    int rc = ::poll(fds, 2, 200);
    if (Stopping()) return;
    ReapFinished(false);
    if (rc <= 0 || !(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    Connection* raw = connection.get();
    std::lock_guard lock(mutex_);
    // Checked again under the lock because Stop may have run its shutdown loop after the poll, and
    // a connection added now would never be shut down.
    if (stopping_) {
      ::close(fd);
      return;
    }
    // `raw` stays valid because connections_ owns the Connection until ReapFinished has joined
    // this thread.
    connection->thread = std::thread([this, raw] {
      Serve(*raw);
      raw->done = true;
    });
    connections_.push_back(std::move(connection));
  }
}

// Returns true once `duration` has passed, and false on stop or when the peer hangs up. With
// untilPeerLeaves it ignores the duration and waits until one of those happens, so it then always
// returns false.
bool LocalHttpServer::Pause(int fd, std::chrono::milliseconds duration, bool untilPeerLeaves) {
  auto deadline = std::chrono::steady_clock::now() + duration;
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (!untilPeerLeaves && left <= 0) return true;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLRDHUP, 0}};
    int wait = untilPeerLeaves ? 200 : static_cast<int>(std::min<long long>(left, 200));
    int rc = ::poll(fds, 2, wait);
    if (rc < 0 && errno != EINTR) return false;
    if (fds[0].revents) return false;
    if (fds[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) return false;
  }
}

// Each poll waits at most one second, so a stop is noticed quickly. MSG_NOSIGNAL avoids SIGPIPE
// when the peer has gone, and partial sends just advance `data`.
bool LocalHttpServer::SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLOUT, 0}};
    int rc = ::poll(fds, 2, 1000);
    if (rc < 0 && errno != EINTR) return false;
    if (fds[0].revents) return false;
    if (fds[1].revents & (POLLERR | POLLHUP)) return false;
    if (!(fds[1].revents & POLLOUT)) continue;
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Reads in 16 KiB pieces until the blank line. The size check runs before each read, so the header
// data can exceed kMaxHeaderBytes by less than one piece before the request fails.
bool LocalHttpServer::ReadRequest(int fd, HttpRequest& request) {
  std::string data;
  size_t headerEnd = std::string::npos;
  auto deadline = std::chrono::steady_clock::now() + kReadTimeout;
  auto readMore = [&]() {
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now())
                      .count();
      if (left <= 0) return false;
      pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLIN, 0}};
      int rc = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 200)));
      if (rc < 0 && errno != EINTR) return false;
      if (fds[0].revents) return false;
      if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[16384];
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
      return true;
    }
  };
  // One read may bring body bytes after the blank line, so the body is taken from headerEnd + 4 of
  // the same buffer.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (data.size() > kMaxHeaderBytes || !readMore()) return false;
  }
  std::string_view head(data.data(), headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string_view requestLine = head.substr(0, lineEnd);
  size_t s1 = requestLine.find(' ');
  size_t s2 = requestLine.rfind(' ');
  // A line with only one space, such as "GET /", has no version and is refused.
  if (s1 == std::string_view::npos || s2 == s1) return false;
  request.method = std::string(requestLine.substr(0, s1));
  request.target = std::string(requestLine.substr(s1 + 1, s2 - s1 - 1));
  request.version = std::string(requestLine.substr(s2 + 1));
  std::string_view pathAndQuery = request.target;
  if (size_t scheme = pathAndQuery.find("://");
      scheme != std::string_view::npos && pathAndQuery.substr(0, 1) != "/") {
    size_t slash = pathAndQuery.find('/', scheme + 3);
    pathAndQuery =
        slash == std::string_view::npos ? std::string_view("/") : pathAndQuery.substr(slash);
  }
  size_t question = pathAndQuery.find('?');
  request.path = std::string(pathAndQuery.substr(0, question));
  if (question != std::string_view::npos)
    request.query = std::string(pathAndQuery.substr(question + 1));
  // Lines without a colon are skipped, and repeated names are all kept in order.
  while (lineEnd != std::string_view::npos) {
    size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    std::string_view line = head.substr(
        start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  // The body length comes only from Content-Length; without that header the body is empty.
  size_t bodyLength = 0;
  if (std::string length = request.Header("Content-Length"); !length.empty())
    bodyLength = std::min<size_t>(std::strtoull(length.c_str(), nullptr, 10), kMaxBodyBytes);
  while (data.size() - headerEnd - 4 < bodyLength)
    if (!readMore()) return false;
  request.body = data.substr(headerEnd + 4, bodyLength);
  return true;
}

void LocalHttpServer::SendResponse(int fd, const HttpRequest& request,
                                   const HttpResponse& response) {
  // The delay comes first; a stop or peer hangup during it sends nothing at all.
  if (response.delay.count() > 0 && !Pause(fd, response.delay)) return;
  // Returns before any byte is written; Serve then shuts down writing, so the client sees the
  // connection end with no reply.
  if (response.dropConnection) return;
  std::string head =
      !response.statusLine.empty()
          ? response.statusLine + "\r\n"
          : "HTTP/1.1 " + std::to_string(response.status) + " " +
                (response.reason.empty() ? ReasonPhrase(response.status) : response.reason) +
                "\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  // When neither chunked nor withLength is set, the body has no length header and ends when the
  // connection closes.
  if (response.chunked)
    head += "Transfer-Encoding: chunked\r\n";
  else if (response.withLength)
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (!SendAll(fd, head)) return;
  // A HEAD request gets the headers, including the full Content-Length, but no body.
  if (request.method == "HEAD") return;

  const std::string& body = response.body;
  size_t limit = body.size();
  if (response.cutAfter) limit = std::min(limit, *response.cutAfter);
  if (response.stallAfter) limit = std::min(limit, *response.stallAfter);
  // Without chunkSize the body goes in one piece; the max keeps the piece size above zero.
  size_t piece = response.chunkSize ? response.chunkSize : std::max<size_t>(limit, 1);
  size_t sent = 0;
  bool first = true;
  while (sent < limit) {
    // The chunk delay falls between pieces, never before the first; for example a 64 KiB body with
    // 16 KiB pieces pauses three times.
    if (!first && response.chunkDelay.count() > 0 && !Pause(fd, response.chunkDelay)) return;
    first = false;
    size_t n = std::min(piece, limit - sent);
    std::string_view part(body.data() + sent, n);
    bool ok = response.chunked
                  ? SendAll(fd, Hex(n) + "\r\n") && SendAll(fd, part) && SendAll(fd, "\r\n")
                  : SendAll(fd, part);
    if (!ok) return;
    sent += n;
  }
  // A stall holds the connection open after the partial body until the client leaves or the server
  // stops.
  if (response.stallAfter && *response.stallAfter < body.size()) {
    Pause(fd, std::chrono::milliseconds(0), true);
    return;
  }
  // A cut ends early without the final zero-length chunk, so the client sees a truncated body.
  if (response.cutAfter && *response.cutAfter < body.size()) return;
  if (response.chunked) SendAll(fd, "0\r\n\r\n");
}

// The request is recorded and waiters are notified before the handler runs, so WaitForRequests
// succeeds even while a handler is slow. The handler is copied under the lock and called without
// it, so it may call Route or take its own locks. An exception becomes a 500 reply.
void LocalHttpServer::Serve(Connection& connection) {
  HttpRequest request;
  if (!ReadRequest(connection.fd, request)) return;
  HttpHandler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    auto it = routes_.find(request.path);
    handler = it != routes_.end() ? it->second : fallback_;
  }
  requestArrived_.notify_all();
  HttpResponse response;
  try {
    response = handler(request);
  } catch (const std::exception& e) {
    response = HttpResponse::Status(500, std::string("handler failed: ") + e.what());
  }
  SendResponse(connection.fd, request, response);
  // Let the client read everything before the connection goes away.
  ::shutdown(connection.fd, SHUT_WR);
  char drain[512];
  // Reading what the client still sends, for up to ten 100 ms waits, keeps the later close from
  // meeting unread input, which would reset the connection and could discard the reply.
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {connection.fd, POLLIN, 0}};
  for (int i = 0; i < 10 && ::poll(fds, 2, 100) > 0 && !fds[0].revents; ++i)
    if (::recv(connection.fd, drain, sizeof drain, MSG_DONTWAIT) <= 0) break;
}

}  // namespace zova::test
