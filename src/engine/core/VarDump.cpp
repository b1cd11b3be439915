/*
 * Walks the variable tree recursively in pre-order, appending one string per node below the start
 * node: indented names or slash-joined paths.
 */
#include "engine/core/VarDump.h"

#include "engine/core/AUVarHeap.h"
#include "engine/core/AudioEngine.h"

namespace zova {

void DumpTree(std::vector<std::string>& list, TAEVarNode* node, int depth) {
  if (node == nullptr) node = &TAudioEngine::GetVarHeap().Root();
  for (int i = 0; i < node->ChildCount(); ++i) {
    TAEVarNode* child = node->Child(i);
    // A child of the root's child is at depth 1 and gets two leading spaces.
    list.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + child->Name());
    DumpTree(list, child, depth + 1);
  }
}

void ListPaths(std::vector<std::string>& list, TAEVarNode* node, const std::string& prefix) {
  if (node == nullptr) node = &TAudioEngine::GetVarHeap().Root();
  for (int i = 0; i < node->ChildCount(); ++i) {
    TAEVarNode* child = node->Child(i);
    std::string path = prefix + "/" + child->Name();
    list.push_back(path);
    ListPaths(list, child, path);
  }
}

}  // namespace zova
