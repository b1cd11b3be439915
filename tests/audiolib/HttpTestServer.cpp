/*
 * Serves canned replies over HTTP/1.0 on a loopback port the kernel picks, for tests that need a
 * remote source. The constructor binds and listens, then starts AcceptLoop, which polls in 50 ms
 * steps so it can notice stop_ and gives each accepted socket a thread that runs Handle and then
 * closes the socket. Handle reads up to the blank line, takes the path from the request line,
 * copies its reply under mutex_ and sends it whole, in timed chunks, late, or not at all. Serve
 * may run while connections are open; the destructor sets stop_, which every loop and wait checks,
 * and joins all threads before closing the listener.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zova::test {
namespace {

// Loops because send may write fewer bytes than asked. MSG_NOSIGNAL turns a write to a closed peer
// into an error instead of SIGPIPE, and any error or zero return gives false.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The zeroed sockaddr_in has port 0, so the kernel picks a free port; getsockname then reads the
// chosen port back into the out parameter.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  socklen_t length = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

THttpTestServer::THttpTestServer() {
  listener_ = Listen(port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

THttpTestServer::~THttpTestServer() {
  // stop_ is set before any join so that the poll loops and Pause can see it and return.
  stop_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  // Only the acceptor thread adds to connections_, so the vector is walked only after that thread
  // has been joined.
  for (auto& t : connections_) t.join();
  ::close(listener_);
}

// Borrows a kernel-picked port only to learn a number that no socket holds once fd is closed.
std::string THttpTestServer::RefusedUrl() {
  int port = 0;
  int fd = Listen(port);
  ::close(fd);  // the port is free again: connections are refused
  return "http://127.0.0.1:" + std::to_string(port) + "/nothing.mp3";
}

void THttpTestServer::Serve(const std::string& path, THttpReply reply) {
  std::lock_guard lock(mutex_);
  // A later Serve for the same path replaces the earlier reply; connections already past their
  // lookup keep the copy they took.
  replies_[path] = std::move(reply);
}

std::string THttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool THttpTestServer::Pause(int ms) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    // Sleeps in 5 ms steps so that a stopping server is noticed within about 5 ms; an ms of 0 or
    // less returns !stop_ at once.
    if (stop_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stop_;
}

void THttpTestServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 50 ms timeout bounds how long the destructor waits for this thread to see stop_.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections_.emplace_back([this, fd] {
      Handle(fd);
      ::close(fd);
    });
  }
}

void THttpTestServer::Handle(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // Checked on every round, so a client that never finishes its headers cannot hold up the
    // destructor's join.
    if (stop_) return;
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Counted once the headers are complete and before any reply, so silent and unknown paths count
  // too.
  ++requests_;
  // The path is the text between the first and second spaces of the request line, e.g. "GET /a.mp3
  // HTTP/1.0" gives "/a.mp3"; any query string stays part of the key.
  size_t start = request.find(' ') + 1;
  std::string path = request.substr(start, request.find(' ', start) - start);
  THttpReply reply;
  {
    std::lock_guard lock(mutex_);
    auto it = replies_.find(path);
    if (it == replies_.end()) {
      reply.status = 404;
      reply.body = "not found";
    } else {
      // Copied under the lock so that delays and sending run without holding mutex_.
      reply = it->second;
    }
  }
  if (reply.silent) {
    // Keeps the connection open without sending a byte until the server stops.
    while (Pause(50)) {
    }
    return;
  }
  if (reply.delayMs && !Pause(reply.delayMs)) return;
  // Content-Length is always the full body size, also when the body goes out in chunks.
  std::string head =
      "HTTP/1.0 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") +
      "\r\nContent-Type: " + reply.contentType +
      "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  if (!SendAll(fd, head.data(), head.size())) return;
  if (reply.chunkBytes <= 0) {
    SendAll(fd, reply.body.data(), reply.body.size());
    return;
  }
  // E.g. a 10000-byte body with chunkBytes 4096 goes out as 4096, 4096 and 1808 bytes, with a
  // pause after each one, the last included.
  for (size_t at = 0; at < reply.body.size(); at += static_cast<size_t>(reply.chunkBytes)) {
    size_t n = std::min(reply.body.size() - at, static_cast<size_t>(reply.chunkBytes));
    if (!SendAll(fd, reply.body.data() + at, n)) return;
    if (!Pause(reply.chunkIntervalMs)) return;
  }
}

}  // namespace zova::test
