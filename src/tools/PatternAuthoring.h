#pragma once

#include <string>

#include "framework/helpers/PatternNode.h"
#include "platform/registry/Json.h"
#include "tools/AuthoringDocument.h"

namespace tools {

// The pattern tool's commands on a file: lay out the pattern an ObjectSpawnerEditorTool entry
// describes (the template's objects copied in, under a new "<Kind> Pattern" child of the tool's
// object), and remove the pattern laid out last (the tool object's last "... Pattern" child).
class PatternAuthoring {
 public:
  static bool LayOut(AuthoringDocument& document, const std::string& target, std::string& summary, std::string& error);
  static bool RemoveLast(AuthoringDocument& document, const std::string& target, std::string& summary,
                         std::string& error);

 private:
  static engine::Json ToJson(AuthoringDocument& document, const Core::HelperComponents::PatternNode& node,
                             const engine::Json& templateRoot, float scale);
  static engine::Json CopyOf(AuthoringDocument& document, const engine::Json& templateRoot);
  static bool ReadTemplateRoot(AuthoringDocument& document, const std::string& name, engine::Json& root,
                               std::string& error);
};

}  // namespace tools
