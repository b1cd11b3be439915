#pragma once

#include "engine/core/ResultCodes.h"

namespace zova {

class TAudioInstruction;

// The system target.
inline constexpr const char* kSystemTarget = "__SYS__";

// Executes a parsed instruction against its target, reports it to the owner
// session's result callback and, when it carries an id, posts "t" on its
// target; returns the code (with the id in the upper 16 bits when the
// session has a result callback). An error raised by the target is reported
// as AE_FAILED through the same path and its text goes to the session's
// error hook.
TAEResult ExecuteInstruction(TAudioInstruction& instruction);

// The handler of "__SYS__": "NOP" gives AE_OK, anything else AE_BAD_COMMAND.
TAEResult ExecuteSystemCommand(const TAudioInstruction& instruction);

}  // namespace zova
