/*
 * Builds and reads the handover message and sends it from a second start to the running player
 * over a Unix socket. Encode and Decode are the two halves of the wire format, and Decode tells a
 * cut-off message from a wrong one so a reader can wait for more bytes. Absolutized prepares the
 * parameters before they go, and Send connects, writes and waits for the four-byte answer under
 * one deadline.
 */
#include "player/shell/Handover.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace zova::handover {

namespace {

constexpr char kMagic[4] = {'Z', 'O', 'H', '1'};

// Least significant byte first: 258 gives the bytes 2, 1, 0, 0.
void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint32_t GetU32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// "name=value" and switches stay as given; so do addresses.
bool IsOptionOrAddress(const std::string& piece) {
  if (piece.rfind("--", 0) == 0) return true;
  const size_t colon = piece.find(':');
  if (colon != std::string::npos && colon > 1 && piece.compare(colon, 3, "://") == 0) return true;
  return false;
}

// Closes the descriptor when it goes out of scope, so every return in Send closes the socket;
// copying is forbidden so it is closed only once.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, RemainingMs(deadline));
    if (r > 0) return true;
    if (r == 0) return false;
    // A signal that broke the wait is retried with the time that is left; any other error counts
    // as not ready.
    if (errno != EINTR) return false;
  }
}

}  // namespace

// Example: foreground with the one parameter "ab" gives 15 bytes: the 4 of the mark, the flag 1,
// the count as 1 0 0 0, the length as 2 0 0 0, then "ab".
std::string Encode(const THandover& message) {
  std::string out(kMagic, sizeof kMagic);
  out.push_back(message.foreground ? 1 : 0);
  PutU32(out, static_cast<uint32_t>(message.parameters.size()));
  for (const std::string& p : message.parameters) {
    PutU32(out, static_cast<uint32_t>(p.size()));
    out += p;
  }
  return out;
}

TDecode Decode(const std::string& bytes, THandover& message, size_t* used) {
  const size_t head = sizeof kMagic + 1 + 4;
  // Checked first: a buffer beyond the limit is refused whole, which also bounds what a reader
  // keeps collecting from one peer.
  if (bytes.size() > kMaxBytes) return kInvalid;
  // Only as much of the mark as has arrived is compared, so 2 right bytes are still incomplete
  // while 2 wrong ones are already invalid.
  if (bytes.compare(0, std::min(bytes.size(), sizeof kMagic), kMagic,
                    std::min(bytes.size(), sizeof kMagic)) != 0)
    return kInvalid;
  if (bytes.size() < head) return kIncomplete;
  const unsigned char flags = static_cast<unsigned char>(bytes[sizeof kMagic]);
  if (flags > 1) return kInvalid;
  const uint32_t count = GetU32(bytes, sizeof kMagic + 1);
  if (count > kMaxParameters) return kInvalid;
  THandover result;
  result.foreground = flags == 1;
  size_t at = head;
  for (uint32_t i = 0; i < count; ++i) {
    // A cut anywhere inside a length or a parameter's bytes gives kIncomplete, not an error.
    if (bytes.size() < at + 4) return kIncomplete;
    const uint32_t length = GetU32(bytes, at);
    if (length > kMaxBytes) return kInvalid;
    at += 4;
    if (bytes.size() < at + length) return kIncomplete;
    result.parameters.push_back(bytes.substr(at, length));
    at += length;
  }
  // The caller's message changes only on kComplete; bytes after the last parameter are left
  // unread, and `used` tells where they start.
  message = std::move(result);
  if (used) *used = at;
  return kComplete;
}

std::vector<std::string> Absolutized(const std::vector<std::string>& parameters,
                                     const std::filesystem::path& workingDir) {
  std::vector<std::string> result;
  result.reserve(parameters.size());
  for (const std::string& piece : parameters) {
    if (piece.empty() || piece.front() == '/' || IsOptionOrAddress(piece)) {
      result.push_back(piece);
      continue;
    }
    // "key=value" is an option unless a file of that name exists here.
    std::error_code ec;
    const auto full = workingDir / piece;
    if (piece.find('=') != std::string::npos && !std::filesystem::exists(full, ec)) {
      result.push_back(piece);
      continue;
    }
    // Lexical only: with workingDir "/home/u/music", "../a.mp3" becomes "/home/u/a.mp3" without
    // asking the file system, so links are not resolved.
    result.push_back(full.lexically_normal().string());
  }
  return result;
}

TSend Send(const std::filesystem::path& socketPath, const THandover& message, int timeoutMs,
           int32_t& answer, std::string* error) {
  // One deadline for the whole exchange: each wait for writing or reading gets only what is left
  // of `timeoutMs`.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return kFailed;
  };
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socketPath.string();
  if (path.size() >= sizeof address.sun_path) return fail(path + ": name too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  TFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return fail(std::string("socket: ") + std::strerror(errno));
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == ENOENT || errno == ECONNREFUSED) return kNoListener;
    return fail(path + ": " + std::strerror(errno));
  }
  const std::string bytes = Encode(message);
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (!WaitFor(fd.get(), POLLOUT, deadline)) return fail("the running player does not read");
    // With MSG_NOSIGNAL a player that closed its end gives EPIPE here rather than a signal ending
    // this process; short writes loop until every byte is out.
    const ssize_t n = ::send(fd.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return fail(std::string("send: ") + std::strerror(errno));
    }
    sent += static_cast<size_t>(n);
  }
  std::string reply;
  // The answer is whole at 4 bytes; any more in the same read are ignored, and a close before 4
  // bytes is a failure.
  while (reply.size() < 4) {
    if (!WaitFor(fd.get(), POLLIN, deadline)) return fail("the running player does not answer");
    char buffer[16];
    const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return fail(std::string("recv: ") + std::strerror(errno));
    }
    if (n == 0) return fail("the running player closed the connection");
    reply.append(buffer, static_cast<size_t>(n));
  }
  answer = static_cast<int32_t>(GetU32(reply, 0));
  return kSent;
}

}  // namespace zova::handover
