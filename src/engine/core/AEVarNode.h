#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zova {

class TAEVar;

// A node of the engine's variable tree. A node owns its children; it may also
// sit in one class chain and one tick chain, the side lists that the periodic
// ticks walk (chains insert at the front, right after their head).
class TAEVarNode {
 public:
  explicit TAEVarNode(std::string name);
  virtual ~TAEVarNode();
  TAEVarNode(const TAEVarNode&) = delete;
  TAEVarNode& operator=(const TAEVarNode&) = delete;

  // Parent's path + "/" + Name; "/" + Name without a parent.
  virtual std::string GetPath() const;
  // Where a leading "/" of FindPath starts: the top-level ancestor below the
  // root, seen from inside the tree.
  virtual TAEVarNode* GetTop(TAEVarNode* caller);
  // <Class name="Name"></Class>
  virtual std::string GetXML() const;
  virtual const char* ClassName() const { return "TAEVarNode"; }
  // The addressable variable behind this node, none for plain nodes.
  virtual TAEVar* AsVar() { return nullptr; }

  const std::string& Name() const { return name_; }
  TAEVarNode* Parent() const { return parent_; }

  TAEVarNode* FindChild(std::string_view name) const;
  TAEVarNode* FindPath(std::string_view path);
  std::string Query(std::string_view path);

  // Appends the node unless a child of that name exists. On success the tree
  // takes the node (`node` becomes empty); on failure the caller keeps it.
  bool AddChild(std::unique_ptr<TAEVarNode>& node);
  // Takes the node out of Children and hands it back; empty when not a child.
  std::unique_ptr<TAEVarNode> DetachChild(TAEVarNode* node);
  // Frees the child at index: 1 when there was one, else 0.
  int DeleteChild(int index);
  void ClearChildren();
  int ChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
  TAEVarNode* Child(int index) const;
  int IndexOfChild(const TAEVarNode* node) const;
  TAEVarNode* GetRoot();

  void LinkClass(TAEVarNode* head);
  void UnlinkClass();
  void LinkTick(TAEVarNode* head);
  void UnlinkTick();
  TAEVarNode* ClassNext() const { return classNext_; }
  TAEVarNode* ClassPrev() const { return classPrev_; }
  TAEVarNode* TickNext() const { return tickNext_; }
  TAEVarNode* TickPrev() const { return tickPrev_; }

 private:
  TAEVarNode* parent_ = nullptr;
  std::unique_ptr<std::vector<std::unique_ptr<TAEVarNode>>> children_;
  TAEVarNode* classNext_ = nullptr;
  TAEVarNode* classPrev_ = nullptr;
  TAEVarNode* tickNext_ = nullptr;
  TAEVarNode* tickPrev_ = nullptr;
  std::string name_;
};

}  // namespace zova
