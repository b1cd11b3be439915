/*
 * Owns the variable tree, the head node of each class chain, and a list of variables kept outside
 * the tree, all changed under one tree lock. Add attaches a node and links it into its class
 * chain. Remove detaches a node from its parent or from the kept list and frees it. Adopt and
 * Attach let a node wait outside the tree and join it later.
 */
#include "engine/core/AEVarHeap.h"

namespace zova {

TAEVarHeap::TAEVarHeap() : root_(std::make_unique<TAEVarRoot>()) {}

TAEVarHeap::~TAEVarHeap() {
  // Kept nodes and the tree are freed before the chain heads, so each node can still unlink itself
  // from its head while it is being freed.
  TMutexLock lock(treeLock_);
  kept_.clear();
  root_.reset();
  classIndex_.clear();
}

bool TAEVarHeap::Add(TAEVarNode* parent, std::unique_ptr<TAEVarNode>& var) {
  if (!var) return false;
  TMutexLock lock(treeLock_);
  // The pointer is taken before AddChild moves var out and empties it.
  TAEVarNode* node = var.get();
  TAEVarNode* target = parent ? parent : root_.get();
  // A sibling with the same name makes the add fail, and var keeps the node.
  if (!target->AddChild(var)) return false;
  IndexClass(node);
  return true;
}

bool TAEVarHeap::Remove(TAEVarNode* node) {
  if (node == nullptr) return false;
  std::unique_ptr<TAEVarNode> owned;
  {
    TMutexLock lock(treeLock_);
    // A node with a parent is in the tree. A node without one is looked for among the kept nodes,
    // so a node the heap does not own gives false.
    if (node->Parent())
      owned = node->Parent()->DetachChild(node);
    else
      owned = TakeKept(node);
    if (!owned) return false;
    owned.reset();  // frees the node and its descendants under the lock
  }
  return true;
}

TAEVarNode* TAEVarHeap::Find(std::string_view path) {
  TMutexLock lock(treeLock_);
  return root_->FindPath(path);
}

void TAEVarHeap::IndexClass(TAEVarNode* var) {
  std::string_view cls = var->ClassName();
  TAEVarNode* head = nullptr;
  // A linear search by the name that ClassName returns.
  for (auto& [name, chainHead] : classIndex_)
    if (name == cls) {
      head = chainHead.get();
      break;
    }
  if (head == nullptr) {
    // The first variable of a class creates its head node, named "R_" plus the class name (for
    // example "R_TAEVar"). The head lives only in classIndex_ and never in the tree.
    auto created = std::make_unique<TAEVarNode>("R_" + std::string(cls));
    head = created.get();
    classIndex_.emplace_back(std::string(cls), std::move(created));
  }
  var->LinkClass(head);
}

TAEVarNode* TAEVarHeap::ClassHead(std::string_view className) const {
  for (const auto& [name, head] : classIndex_)
    if (name == className) return head.get();
  return nullptr;
}

TAEVarNode* TAEVarHeap::Adopt(std::unique_ptr<TAEVarNode> var) {
  TMutexLock lock(treeLock_);
  kept_.push_back(std::move(var));
  return kept_.back().get();
}

bool TAEVarHeap::Attach(TAEVarNode* parent, TAEVarNode* kept) {
  TMutexLock lock(treeLock_);
  TAEVarNode* target = parent ? parent : root_.get();
  // The name is checked before TakeKept, so a clash leaves the node in the kept list instead of
  // taking it out.
  if (target->FindChild(kept->Name()) != nullptr) return false;
  std::unique_ptr<TAEVarNode> owned = TakeKept(kept);
  if (!owned) return false;
  return Add(parent, owned);
}

bool TAEVarHeap::IsKept(const TAEVarNode* var) const {
  for (const auto& k : kept_)
    if (k.get() == var) return true;
  return false;
}

std::unique_ptr<TAEVarNode> TAEVarHeap::TakeKept(TAEVarNode* var) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (it->get() == var) {
      std::unique_ptr<TAEVarNode> owned = std::move(*it);
      kept_.erase(it);
      return owned;
    }
  return nullptr;
}

}  // namespace zova
