#pragma once

#include <string>
#include <vector>

namespace zova {

class TAEVarNode;

// One line per descendant of node (the engine root when none), pre-order:
// depth x 2 spaces, then the name.
void DumpTree(std::vector<std::string>& list, TAEVarNode* node = nullptr, int depth = 0);

// prefix + "/" + name for every descendant of node (the engine root when
// none): with an empty prefix, every full path of the tree.
void ListPaths(std::vector<std::string>& list, TAEVarNode* node = nullptr,
               const std::string& prefix = {});

}  // namespace zova
