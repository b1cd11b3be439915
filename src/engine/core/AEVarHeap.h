#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Mutex.h"
#include "engine/core/AEVar.h"

namespace zova {

// Owns the variable tree (below its root), the class chains and the tree
// lock "ZO_VAR_FOREST". The lock is held while the tree's structure changes
// and while paths are looked up, so other threads may look variables up.
class TAEVarHeap {
 public:
  TAEVarHeap();
  virtual ~TAEVarHeap();
  TAEVarHeap(const TAEVarHeap&) = delete;
  TAEVarHeap& operator=(const TAEVarHeap&) = delete;

  TAEVarRoot& Root() { return *root_; }
  TMutex& TreeLock() { return treeLock_; }

  // Attaches var below parent (the root when none) and indexes its class.
  // On success the tree owns it and `var` is empty.
  bool Add(TAEVarNode* parent, std::unique_ptr<TAEVarNode>& var);
  // Detaches and frees a node of the tree, or a node kept outside it
  // (Adopt). False for none or a node the heap does not own.
  bool Remove(TAEVarNode* node);
  TAEVarNode* Find(std::string_view path);
  // Puts var at the front of its class chain ("R_" + class name).
  void IndexClass(TAEVarNode* var);
  // The head of a class chain, none when no variable of that class was added.
  TAEVarNode* ClassHead(std::string_view className) const;

  // Keeps a variable that could not join the tree (a session whose name is
  // taken) until it is removed; Attach moves such a kept variable into the
  // tree below parent (the root when none).
  TAEVarNode* Adopt(std::unique_ptr<TAEVarNode> var);
  bool Attach(TAEVarNode* parent, TAEVarNode* kept);
  bool IsKept(const TAEVarNode* var) const;

 protected:
  std::unique_ptr<TAEVarNode> TakeKept(TAEVarNode* var);

 private:
  std::unique_ptr<TAEVarRoot> root_;
  std::vector<std::pair<std::string, std::unique_ptr<TAEVarNode>>> classIndex_;
  std::vector<std::unique_ptr<TAEVarNode>> kept_;
  TMutex treeLock_{"ZO_VAR_FOREST"};
};

}  // namespace zova
