#pragma once

#include <string>

#include "platform/registry/Json.h"
#include "tools/AuthoringDocument.h"

namespace tools {

// Sizes a HollowBox in a file as the editor does when one of its fields changes: the four walls
// (and the floor and ceiling it is asked for) are made as unit-cube children of the box's object
// when the box's references do not name them yet, and every piece it names is placed and sized.
class HollowBoxAuthoring {
 public:
  static bool Size(AuthoringDocument& document, const std::string& target, std::string& summary, std::string& error);

 private:
  // The object `reference` ({"object": id}) names in the document, or nullptr.
  static engine::Json* Referenced(AuthoringDocument& document, const engine::Json* reference);
  static engine::Json& MakePiece(AuthoringDocument& document, engine::Json& box, const std::string& boxName,
                                 const char* pieceName);
};

}  // namespace tools
