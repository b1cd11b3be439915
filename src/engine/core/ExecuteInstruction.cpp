/*
 * Runs one parsed instruction. The system target is answered locally; any other target is looked
 * up in the engine's variable heap and its Execute is called, with exceptions turned into
 * AE_FAILED plus an error text for the session. The outcome then goes to the owner session's
 * result callback and, for instructions with an id, to the event manager.
 */
#include "engine/core/ExecuteInstruction.h"

#include <exception>

#include "engine/core/AEEvtMgr.h"
#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/AudioInstruction.h"
#include "engine/core/AudioSession.h"

namespace zova {

TAEResult ExecuteSystemCommand(const TAudioInstruction& instruction) {
  return instruction.command() == "NOP" ? AE_OK : AE_BAD_COMMAND;
}

TAEResult ExecuteInstruction(TAudioInstruction& instruction) {
  // An instruction that did not parse is rejected before any lookup, callback or posting.
  if (instruction.state() != TAudioInstruction::stValid) return AE_BAD_INSTRUCTION;
  TAudioSession* session = instruction.Owner();

  TAEResult result;
  if (instruction.target() == kSystemTarget) {
    result = ExecuteSystemCommand(instruction);
  } else {
    TAEVarNode* node = TAudioEngine::GetVarHeap().Find(instruction.target());
    TAEVar* var = node ? node->AsVar() : nullptr;
    if (var == nullptr) {
      result = AE_NO_TARGET;
    } else {
      try {
        result = var->Execute(instruction.command(), instruction.args());
      } catch (const std::exception& e) {
        result = AE_FAILED;
        if (session) session->ReportError(instruction.target() + ":" + instruction.command() +
                                          ": " + e.what());
      } catch (...) {
        result = AE_FAILED;
        if (session)
          session->ReportError(instruction.target() + ":" + instruction.command() +
                               ": unknown error");
      }
    }
  }

  if (session && session->OnResult()) {
    // Id 5 with AE_NO_TARGET reports 0x1011 + 5 * 65536 = 0x51011, and the returned and posted
    // value keeps this form; without a result callback both stay the plain code.
    if (instruction.hasId())
      result = static_cast<TAEResult>(static_cast<uint32_t>(result) +
                                      static_cast<uint32_t>(instruction.id()) * 65536u);
    const TAEResultProc callback = session->OnResult();
    callback.routine(callback.object, session, instruction.target() + ":" + instruction.command(),
                     result);
  }
  if (instruction.hasId())
    TAudioEngine::GetEventManager().PostResult(instruction.target(), instruction.id(), result);
  return result;
}

}  // namespace zova
