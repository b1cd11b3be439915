#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zova {

// What a second start hands over to the running player: its parameters as
// a list (each one whole, file names as raw bytes, relative paths already
// made absolute by the sender) and whether the player comes to the front.
struct THandover {
  std::vector<std::string> parameters;
  bool foreground = false;
};

// The message on the handover socket: "ZOH1", one flag byte (1: to the
// front), the number of parameters (32 bits, little-endian), then each
// parameter as its length (32 bits) and its bytes. The running player
// answers with one 32-bit code (0: done).
namespace handover {

constexpr uint32_t kMaxParameters = 65536;
constexpr uint32_t kMaxBytes = 16u << 20;  // the whole message

std::string Encode(const THandover& message);

// Reads a message from the start of `bytes`: kComplete (and `message`
// filled, `used` the bytes it took), kIncomplete (more bytes needed) or
// kInvalid (not a handover, or beyond the limits).
enum TDecode { kComplete, kIncomplete, kInvalid };
TDecode Decode(const std::string& bytes, THandover& message, size_t* used = nullptr);

// The parameters of a second start as sent: relative file and folder names
// made absolute from `workingDir`; options, switches and addresses as given.
std::vector<std::string> Absolutized(const std::vector<std::string>& parameters,
                                     const std::filesystem::path& workingDir);

// Sends `message` to the player listening on `socketPath` and waits for its
// answer (at most `timeoutMs` in all). kSent with `answer` set; kNoListener
// when nothing listens there (no socket, connection refused); kFailed when
// the exchange broke off (`error` says why).
enum TSend { kSent, kNoListener, kFailed };
TSend Send(const std::filesystem::path& socketPath, const THandover& message, int timeoutMs,
           int32_t& answer, std::string* error = nullptr);

}  // namespace handover
}  // namespace zova
