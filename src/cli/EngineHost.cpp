/*
 * Connects the command line to the engine. The constructor installs the file list as the current
 * list, opens the session and subscribes the session path, "__SYS__" and the requested paths; the
 * destructor undoes these steps in reverse. SubmitLine feeds the session's executor, Cycle drives
 * the ticks, and results and events come back through OnResult and OnEvent as tab-separated lines,
 * each flushed at once.
 */
#include "cli/EngineHost.h"

#include <cinttypes>

#include "engine/config/XMLCfgFile.h"
#include "engine/core/AEEvtMgr.h"
#include "engine/core/AudioSession.h"
#include "engine/core/ExecuteInstruction.h"
#include "engine/core/ResultCodes.h"
#include "engine/core/VarDump.h"
#include "media/AudioFileList.h"
#include "media/Url.h"

namespace zova::cli {

// Negative codes print as unsigned hexadecimal; with names on, a known code comes out like "0x1011
// AE_NO_TARGET", and an unknown one as the bare number.
std::string FormatCode(int32_t code, bool named) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<uint32_t>(code));
  const char* name = named ? ResultCodeName(code) : nullptr;
  return name ? std::string(text) + " " + name : std::string(text);
}

EngineHost::EngineHost(Options options, FILE* out)
    : options_(std::move(options)),
      out_(out),
      files_(std::make_unique<TAudioFileList>()),
      start_(std::chrono::steady_clock::now()) {
  // The file name is set before OpenSession, because opening the session opens the user's audio
  // groups.
  if (!options_.configFile.empty()) SetConfigFileName(options_.configFile);
  files_->SetErrorHandler(
      [](const std::string& name, const std::string& reason, const std::string& message) {
        std::fprintf(stderr, "zova-cli engine: cannot add '%s': %s\n",
                     MaskCredentials(name).c_str(), (message.empty() ? reason : message).c_str());
      });
  if (!options_.files.empty()) files_->AddStrings(options_.files);
  TAudioFileList::SetCurrentList(files_.get());
  try {
    session_ = engine_.OpenSession(options_.session, options_.user);
  } catch (...) {
    // If opening fails, the global list is cleared before files_ is destroyed by the unwinding
    // constructor, so no pointer to it is left behind.
    TAudioFileList::SetCurrentList(nullptr);
    throw;
  }
  session_->SetOnResult(MakeResultProc<&EngineHost::OnResult>(this));
  session_->SetErrorHook([](const std::string& text) {
    std::fprintf(stderr, "zova-cli engine: error: %s\n", text.c_str());
  });
  // The session path and the system target are always subscribed, ahead of the paths given with
  // --subscribe.
  subscribed_.push_back(session_->CachedPath());
  subscribed_.push_back(kSystemTarget);
  for (const auto& path : options_.subscriptions) subscribed_.push_back(path);
  for (const auto& path : subscribed_)
    engine_.Subscribe(path, MakeEventProc<&EngineHost::OnEvent>(this));
}

EngineHost::~EngineHost() {
  // Each path is unsubscribed with an event proc built the same way as in the constructor.
  for (const auto& path : subscribed_)
    engine_.Unsubscribe(path, MakeEventProc<&EngineHost::OnEvent>(this));
  engine_.CloseSession(session_);
  // The global list is cleared only while it still points to this host's list.
  if (TAudioFileList::CurrentList() == files_.get()) TAudioFileList::SetCurrentList(nullptr);
}

int64_t EngineHost::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

void EngineHost::SubmitLine(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return;
  const TAEResult code = session_->Executor().Submit(line);
  // Only refusals are printed here; accepted instructions report later through OnResult.
  if (code != AE_OK) {
    std::fprintf(out_, "X\t%" PRId64 "\t%s\t%s\n", NowMs(), line.c_str(),
                 FormatCode(code, options_.namedCodes).c_str());
    std::fflush(out_);
  }
}

void EngineHost::Cycle() {
  engine_.TickFast();
  engine_.DispatchEvents();
  engine_.TickSessions();
  // cycles_ is incremented before the test, so TickStd runs on the 2nd, 4th, ... call, every 20 ms
  // at the 10 ms cadence.
  if (++cycles_ % 2 == 0) engine_.TickStd();
}

bool EngineHost::Idle() const {
  // Idle means no immediate or scheduled instruction is left and no event is waiting.
  TScriptExe& exe = session_->Executor();
  return exe.ImmediateCount() == 0 && exe.ScheduledCount() == 0 &&
         TAudioEngine::GetEventManager().PendingCount() == 0;
}

void EngineHost::OnResult(TAudioSession*, const std::string& text, int32_t code) {
  std::fprintf(out_, "R\t%" PRId64 "\t%s\t%s\n", NowMs(), text.c_str(),
               FormatCode(code, options_.namedCodes).c_str());
  // Flushing after every line lets a reader on a pipe see each result as it happens.
  std::fflush(out_);
}

void EngineHost::OnEvent(const std::string& path, const std::string& letters, int high, int low) {
  std::fprintf(out_, "E\t%" PRId64 "\t%s\t%s\t%d\t%d\n", NowMs(), path.c_str(), letters.c_str(),
               high, low);
  std::fflush(out_);
}

void EngineHost::PrintDump() {
  std::vector<std::string> lines;
  // DumpTree fills lines with the variable tree; each one is printed with the "D" prefix.
  DumpTree(lines);
  for (const auto& line : lines) std::fprintf(out_, "D\t%s\n", line.c_str());
  std::fflush(out_);
}

}  // namespace zova::cli
