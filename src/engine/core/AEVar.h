#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AEVarNode.h"
#include "engine/core/ResultCodes.h"

namespace zova {

class TAEVal;

// Tick kinds passed to TAEVar::Tick.
enum TTickKind : int { tkFast = 1, tkStd = 2, tkSession = 3 };

// A node that instructions can address.
//
// Subclasses whose children depend on their own members (an audio group's
// channels use its driver) free their children in their own destructor,
// before those members go.
class TAEVar : public TAEVarNode {
 public:
  using TAEVarNode::TAEVarNode;

  // Default: "NOP" gives AE_OK, anything else AE_BAD_COMMAND.
  virtual TAEResult Execute(const std::string& command, const std::vector<std::string>& args);
  virtual void Tick(int kind) {}
  // Whether its periodic tick has anything to do now: a channel whose reader
  // plays (its position and level move), a session with instructions
  // queued. Everything else changes only through instructions and events,
  // which wake the host (TAudioEngine::IsIdle, SetWakeHandler).
  virtual bool NeedsTicks() const { return false; }
  virtual TAEVal* GetValue() { return nullptr; }

  const char* ClassName() const override { return "TAEVar"; }
  TAEVar* AsVar() override { return this; }

  // Attaches `var` below the root through the engine heap. On success the
  // heap takes it (`var` becomes empty); on failure (a sibling has that name)
  // the caller keeps it.
  template <class T>
  static bool Register(std::unique_ptr<T>& var) {
    std::unique_ptr<TAEVarNode> node(std::move(var));
    bool ok = RegisterNode(node);
    if (!ok) var.reset(static_cast<T*>(node.release()));
    return ok;
  }
  // Attaches `child` below this variable through the engine heap, with the
  // same ownership rule.
  template <class T>
  bool AddVar(std::unique_ptr<T>& child) {
    std::unique_ptr<TAEVarNode> node(std::move(child));
    bool ok = AddVarNode(node);
    if (!ok) child.reset(static_cast<T*>(node.release()));
    return ok;
  }
  // Removes and frees a node through the engine heap.
  bool RemoveVar(TAEVarNode* node);

 private:
  static bool RegisterNode(std::unique_ptr<TAEVarNode>& node);
  bool AddVarNode(std::unique_ptr<TAEVarNode>& node);
};

// The tree's root, "__SYSRoot": its path is empty, so a node below it has the
// path "/" + its name, and a leading "/" seen from it starts at itself.
class TAEVarRoot : public TAEVarNode {
 public:
  TAEVarRoot() : TAEVarNode("__SYSRoot") {}
  std::string GetPath() const override { return {}; }
  TAEVarNode* GetTop(TAEVarNode* caller) override { return caller; }
  const char* ClassName() const override { return "TAEVarRoot"; }
};

}  // namespace zova
