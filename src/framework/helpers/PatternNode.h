#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace Core::HelperComponents {

// One object of a laid-out pattern: a parent ("<Kind> Pattern") or a copy of the template, at a
// position local to its parent node (a root node's position is local to the pattern tool). The
// same layout is built as scene objects in play and written as file objects by pegfall-author.
struct PatternNode {
  std::string name;  // a copy with no name keeps the template's own name
  engine::Vector3 localPosition;
  bool isCopy = false;
  std::vector<PatternNode> children;

  static PatternNode Parent(std::string kind, engine::Vector3 localPosition) {
    return {kind + " Pattern", localPosition, false, {}};
  }
  static PatternNode Copy(engine::Vector3 localPosition, std::string name = "") {
    return {std::move(name), localPosition, true, {}};
  }
  // Copies in this node and below.
  int CopyCount() const {
    int count = isCopy ? 1 : 0;
    for (const PatternNode& child : children) count += child.CopyCount();
    return count;
  }
};

}  // namespace Core::HelperComponents
