/*
 * Holds the two tick chains (fast and standard), walks them and the sessions' class chain to tick
 * each variable, and defers the freeing of nodes closed while a walk runs. Every walk brackets
 * itself with EnterWalk and LeaveWalk; RemoveOrDefer checks that depth and either frees at once or
 * detaches the node into the deferred list. TickChain and AnyNeedsTicks skip deferred nodes, and
 * the outermost LeaveWalk frees them under the tree lock.
 */
#include "engine/core/AUVarHeap.h"

namespace zova {

TAUVarHeap::TAUVarHeap()
    : stdHead_(std::make_unique<TAEVarNode>("Root_std")),
      fastHead_(std::make_unique<TAEVarNode>("Root_fast")) {}

TAUVarHeap::~TAUVarHeap() {
  // The tick heads go first: freeing a head unlinks it, so the nodes freed
  // afterwards never touch a freed head.
  stdHead_.reset();
  fastHead_.reset();
  deferred_.clear();
}

// Linking to a head moves the channel into that chain; any mode other than the three known ones is
// refused and changes nothing.
bool TAUVarHeap::SetTickMode(TAEVarNode* channel, int mode) {
  if (channel == nullptr) return false;
  switch (mode) {
    case tmNone:
      channel->UnlinkTick();
      return true;
    case tmFast:
      channel->LinkTick(fastHead_.get());
      return true;
    case tmStd:
      channel->LinkTick(stdHead_.get());
      return true;
    default:
      return false;
  }
}

// The count includes every non-deferred node on the chain, also one that is not a variable. The
// head itself is never ticked.
int TAUVarHeap::TickChain(TAEVarNode& head, int kind) {
  int count = 0;
  EnterWalk();
  try {
    const bool sessions = kind == tkSession;
    TAEVarNode* node = sessions ? head.ClassNext() : head.TickNext();
    while (node != nullptr) {
      // A node waiting to be freed is skipped but still links the chain.
      if (!IsDeferred(node)) {
        if (TAEVar* var = node->AsVar()) var->Tick(kind);
        ++count;
      }
      node = sessions ? node->ClassNext() : node->TickNext();
    }
  } catch (...) {
    LeaveWalk();
    throw;
  }
  LeaveWalk();
  return count;
}

int TAUVarHeap::TickFast() { return TickChain(*fastHead_, tkFast); }

int TAUVarHeap::TickStd() { return TickChain(*stdHead_, tkStd); }

TAEVarNode* TAUVarHeap::SessionHead() {
  // Class chain heads live as long as the heap.
  if (sessionHead_ == nullptr) sessionHead_ = ClassHead("TAudioSession");
  return sessionHead_;
}

int TAUVarHeap::TickSessions() {
  TAEVarNode* head = SessionHead();
  return head ? TickChain(*head, tkSession) : 0;
}

// Each chain starts after its head. The session chain is only checked when a session class head
// exists.
bool TAUVarHeap::AnyNeedsTicks() {
  const auto needs = [this](TAEVarNode* node, bool sessions) {
    for (; node != nullptr; node = sessions ? node->ClassNext() : node->TickNext()) {
      const TAEVar* var = node->AsVar();
      if (var != nullptr && var->NeedsTicks() && !IsDeferred(node)) return true;
    }
    return false;
  };
  TAEVarNode* sessions = SessionHead();
  return needs(fastHead_->TickNext(), false) || needs(stdHead_->TickNext(), false) ||
         (sessions != nullptr && needs(sessions->ClassNext(), true));
}

// Null when the path finds nothing or the node is a plain node without a variable.
TAEVal* TAUVarHeap::GetVarValue(std::string_view path) {
  TMutexLock lock(TreeLock());
  TAEVarNode* node = Root().FindPath(path);
  TAEVar* var = node ? node->AsVar() : nullptr;
  return var ? var->GetValue() : nullptr;
}

void TAUVarHeap::LeaveWalk() {
  // Only the outermost walk frees; nested walks just decrement the depth.
  if (--walkDepth_ > 0 || deferred_.empty()) return;
  // The outermost walk is over: free what was closed meanwhile.
  auto doomed = std::move(deferred_);
  deferred_.clear();
  TMutexLock lock(TreeLock());
  doomed.clear();
}

bool TAUVarHeap::RemoveOrDefer(TAEVarNode* node) {
  if (node == nullptr) return false;
  if (!Walking()) return Remove(node);
  // A second close of the same node during a walk succeeds without doing anything.
  if (IsDeferred(node)) return true;
  TMutexLock lock(TreeLock());
  std::unique_ptr<TAEVarNode> owned =
      node->Parent() ? node->Parent()->DetachChild(node) : TakeKept(node);
  if (!owned) return false;
  deferred_.push_back(std::move(owned));
  return true;
}

// Linear scan; the list only holds nodes closed during the current outermost walk.
bool TAUVarHeap::IsDeferred(const TAEVarNode* node) const {
  for (const auto& d : deferred_)
    if (d.get() == node) return true;
  return false;
}

}  // namespace zova
