/*
 * Tree node for engine variables. Each node owns its children and knows its parent, and it can
 * also sit in two doubly linked chains, one per class and one for ticks, each starting at a head
 * node. FindPath and Query resolve paths one '/'-separated segment at a time. Destruction frees
 * descendants before unlinking the node from both chains.
 */
#include "engine/core/AEVarNode.h"

#include "common/FunLib.h"

namespace zova {

TAEVarNode::TAEVarNode(std::string name) : name_(std::move(name)) {}

TAEVarNode::~TAEVarNode() {
  // Descendants go first (depth-first); each unlinks itself from its chains.
  ClearChildren();
  // Unlinking from both chains before the node goes keeps its neighbours from pointing at freed
  // memory.
  UnlinkClass();
  UnlinkTick();
}

std::string TAEVarNode::GetPath() const {
  // A parentless node reads as "/" plus its name. TAEVarRoot overrides GetPath to return "", so
  // its children read "/name".
  if (parent_ == nullptr) return "/" + name_;
  return parent_->GetPath() + "/" + name_;
}

TAEVarNode* TAEVarNode::GetTop(TAEVarNode* caller) {
  // Climbs to the topmost ancestor. TAEVarRoot's override returns the caller, so for "/a/b" the
  // top is "a", the root's direct child on that path.
  return parent_ ? parent_->GetTop(this) : this;
}

std::string TAEVarNode::GetXML() const {
  std::string cls = ClassName();
  // Only the class and the name are written, as in <TAEVar name="x"></TAEVar>.
  return "<" + cls + " name=\"" + name_ + "\"></" + cls + ">";
}

// An exact, case-sensitive match on the name, and AddChild keeps names unique among siblings.
TAEVarNode* TAEVarNode::FindChild(std::string_view name) const {
  if (!children_) return nullptr;
  for (const auto& child : *children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

TAEVarNode* TAEVarNode::FindPath(std::string_view path) {
  TAEVarNode* node = this;
  while (true) {
    size_t slash = path.find('/');
    // The last segment is looked up as a child of the node the walk has reached: "a/b" finds a,
    // then b below it.
    if (slash == std::string_view::npos) return node->FindChild(path);
    if (slash == 0) {
      // An empty segment, as from a leading or doubled '/', moves to GetTop: the root itself when
      // the walk is at the root, and otherwise the root's child above the current node.
      node = node->GetTop(node);
    } else {
      node = node->FindChild(path.substr(0, slash));
      if (node == nullptr) return nullptr;
    }
    path.remove_prefix(slash + 1);
  }
}

std::string TAEVarNode::Query(std::string_view path) {
  TAEVarNode* node = this;
  while (true) {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) break;
    if (slash == 0) {
      // Unlike FindPath, a leading '/' here goes to the real root through the parent links.
      node = node->GetRoot();
    } else {
      node = node->FindChild(path.substr(0, slash));
      if (node == nullptr) return {};
    }
    path.remove_prefix(slash + 1);
  }
  // The final segment chooses the answer: "text()" gives the node's XML, "?" lists its children,
  // and anything else gives empty text.
  if (path == "text()") return node->GetXML();
  if (path == "?") {
    std::vector<std::string> items;
    for (int i = 0; i < node->ChildCount(); ++i) {
      const TAEVarNode* child = node->Child(i);
      // Each child becomes "name=ClassName", with "?" in place of an empty name; the items are
      // then joined by JoinCommaText.
      items.push_back((child->name_.empty() ? std::string("?") : child->name_) + "=" +
                      child->ClassName());
    }
    return JoinCommaText(items);
  }
  return {};
}

bool TAEVarNode::AddChild(std::unique_ptr<TAEVarNode>& node) {
  // Names stay unique among siblings, and on failure the caller keeps ownership of node.
  if (!node || FindChild(node->name_) != nullptr) return false;
  // The child vector is created only when the first child arrives, so a leaf node holds just a
  // null pointer.
  if (!children_) children_ = std::make_unique<std::vector<std::unique_ptr<TAEVarNode>>>();
  node->parent_ = this;
  children_->push_back(std::move(node));
  return true;
}

std::unique_ptr<TAEVarNode> TAEVarNode::DetachChild(TAEVarNode* node) {
  int index = IndexOfChild(node);
  if (index < 0) return nullptr;
  std::unique_ptr<TAEVarNode> owned = std::move((*children_)[index]);
  children_->erase(children_->begin() + index);
  // Cleared so that GetPath and GetRoot on the detached node stop at the node itself.
  owned->parent_ = nullptr;
  return owned;
}

// Returns the number of children removed, 0 or 1, and ignores an index out of range.
int TAEVarNode::DeleteChild(int index) {
  if (index < 0 || index >= ChildCount()) return 0;
  std::unique_ptr<TAEVarNode> owned = std::move((*children_)[index]);
  children_->erase(children_->begin() + index);
  owned.reset();
  return 1;
}

void TAEVarNode::ClearChildren() {
  if (!children_) return;
  // Take the list first so children being freed never see a half-torn list.
  auto list = std::move(children_);
  // Children are freed from the last to the first.
  while (!list->empty()) {
    std::unique_ptr<TAEVarNode> child = std::move(list->back());
    list->pop_back();
    child.reset();
  }
}

TAEVarNode* TAEVarNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return (*children_)[index].get();
}

int TAEVarNode::IndexOfChild(const TAEVarNode* node) const {
  if (!children_) return -1;
  for (size_t i = 0; i < children_->size(); ++i)
    if ((*children_)[i].get() == node) return static_cast<int>(i);
  return -1;
}

TAEVarNode* TAEVarNode::GetRoot() {
  TAEVarNode* node = this;
  while (node->parent_) node = node->parent_;
  return node;
}

void TAEVarNode::LinkClass(TAEVarNode* head) {
  // Relinking leaves any chain the node is already in first, so it never appears twice.
  if (classPrev_ || classNext_) UnlinkClass();
  // The node is inserted right after the head, so the newest node comes first when walking from
  // the head.
  classPrev_ = head;
  classNext_ = head->classNext_;
  if (classNext_) classNext_->classPrev_ = this;
  head->classNext_ = this;
}

void TAEVarNode::UnlinkClass() {
  // The neighbours are joined to each other, which also works when a neighbour is the head.
  if (classPrev_) classPrev_->classNext_ = classNext_;
  if (classNext_) classNext_->classPrev_ = classPrev_;
  classPrev_ = classNext_ = nullptr;
}

void TAEVarNode::LinkTick(TAEVarNode* head) {
  // Relinking leaves any tick chain the node is already in first, then inserts it right after the
  // head.
  if (tickPrev_ || tickNext_) UnlinkTick();
  tickPrev_ = head;
  tickNext_ = head->tickNext_;
  if (tickNext_) tickNext_->tickPrev_ = this;
  head->tickNext_ = this;
}

void TAEVarNode::UnlinkTick() {
  if (tickPrev_) tickPrev_->tickNext_ = tickNext_;
  if (tickNext_) tickNext_->tickPrev_ = tickPrev_;
  tickPrev_ = tickNext_ = nullptr;
}

}  // namespace zova
