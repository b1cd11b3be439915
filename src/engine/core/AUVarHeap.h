#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/AEVarHeap.h"

namespace zova {

class TAEVal;

// Tick chain modes of SetTickMode.
enum TTickMode : int { tmNone = 0, tmFast = 1, tmStd = 2 };

// The engine's heap: the tree plus the two tick chains of monitored channels
// and the walks that tick sessions and channels.
//
// Freeing a variable while a walk is running (a session closed from its own
// result callback during its tick) is deferred: the variable leaves the tree
// at once and is freed when the outermost walk returns.
class TAUVarHeap : public TAEVarHeap {
 public:
  TAUVarHeap();
  ~TAUVarHeap() override;

  bool SetTickMode(TAEVarNode* channel, int mode);
  int TickFast();
  int TickStd();
  int TickSessions();
  // True when a node of the fast or the standard chain or a session needs
  // its periodic tick (TAEVar::NeedsTicks).
  bool AnyNeedsTicks();
  TAEVal* GetVarValue(std::string_view path);

  TAEVarNode& FastHead() { return *fastHead_; }
  TAEVarNode& StdHead() { return *stdHead_; }

  // Walk bookkeeping, also used by the executor around synchronous runs.
  void EnterWalk() { ++walkDepth_; }
  void LeaveWalk();
  bool Walking() const { return walkDepth_ > 0; }
  // Frees now, or after the running walk when one is in progress. Returns
  // false when the heap does not own the node.
  bool RemoveOrDefer(TAEVarNode* node);
  bool IsDeferred(const TAEVarNode* node) const;

 private:
  int TickChain(TAEVarNode& head, int kind);
  TAEVarNode* SessionHead();

  TAEVarNode* sessionHead_ = nullptr;  // the sessions' class chain, once it exists

  std::unique_ptr<TAEVarNode> stdHead_;
  std::unique_ptr<TAEVarNode> fastHead_;
  std::vector<std::unique_ptr<TAEVarNode>> deferred_;
  int walkDepth_ = 0;
};

}  // namespace zova
