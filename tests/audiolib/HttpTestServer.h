#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zova::test {

// How the server answers one path.
struct THttpReply {
  std::string body;
  std::string contentType = "application/octet-stream";
  int status = 200;
  int delayMs = 0;          // before the status line
  int chunkBytes = 0;       // 0: the whole body at once; else this many bytes ...
  int chunkIntervalMs = 0;  // ... every this many ms
  bool silent = false;      // read the request, then never answer
};

// A small HTTP/1.0 server on 127.0.0.1 (a port of its own), one thread per
// connection; unknown paths answer 404. Stops and joins everything on
// destruction.
class THttpTestServer {
 public:
  THttpTestServer();
  ~THttpTestServer();
  THttpTestServer(const THttpTestServer&) = delete;
  THttpTestServer& operator=(const THttpTestServer&) = delete;

  void Serve(const std::string& path, THttpReply reply);
  std::string Url(const std::string& path) const;
  int Requests() const { return requests_.load(); }

  // An address on 127.0.0.1 where nothing listens.
  static std::string RefusedUrl();

 private:
  void AcceptLoop();
  void Handle(int fd);
  bool Pause(int ms) const;  // false when stopping

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::map<std::string, THttpReply> replies_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

}  // namespace zova::test
