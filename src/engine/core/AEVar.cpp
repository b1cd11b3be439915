/*
 * Routes variable registration and removal through the engine's heap, so the heap's tree lock and
 * class indexing apply to them.
 */
#include "engine/core/AEVar.h"

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"

namespace zova {

TAEResult TAEVar::Execute(const std::string& command, const std::vector<std::string>&) {
  return command == "NOP" ? AE_OK : AE_BAD_COMMAND;
}

bool TAEVar::RegisterNode(std::unique_ptr<TAEVarNode>& node) {
  // A null parent makes the heap attach the node directly below the root.
  return TAudioEngine::GetVarHeap().Add(nullptr, node);
}

bool TAEVar::AddVarNode(std::unique_ptr<TAEVarNode>& node) {
  return TAudioEngine::GetVarHeap().Add(this, node);
}

bool TAEVar::RemoveVar(TAEVarNode* node) { return TAudioEngine::GetVarHeap().Remove(node); }

}  // namespace zova
