// Fuzzes instruction parsing: any text parses or is refused, and a valid
// instruction always has a target and a command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/AudioEngine.h"
#include "engine/core/AudioInstruction.h"
#include "engine/core/AudioSession.h"
#include "engine/core/CommandTokens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zova::TAudioEngine engine;
  static zova::TAudioSession* session = engine.OpenSession("main_session", "player");
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zova::TAudioInstruction instruction(session);
  if (instruction.Parse(text)) {
    if (instruction.target().empty() || instruction.command().empty()) std::abort();
    zova::LookupCommandToken(instruction.command());
    // A second parse of the same object must give the same answer.
    zova::TAudioInstruction again(session);
    again.Parse("*:__SYS__:NOP");
    if (!again.Parse(text) || again.args() != instruction.args()) std::abort();
  }
  return 0;
}
