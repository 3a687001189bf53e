/*
 * Adds a group of template copies under an object, or removes the last such group. LayOut decodes
 * the tool's entry, asks it for a tree of PatternNodes, reads the template's JSON and lets ToJson
 * turn the nodes into objects; at each copy node CopyOf supplies a duplicate with ids of its own.
 * The error returns of LayOut all come before its first change to the document.
 */
#include "tools/PatternAuthoring.h"

#include <fstream>
#include <map>
#include <sstream>

#include "framework/helpers/ObjectSpawnerEditorTool.h"
#include "platform/assets/Template.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "tools/AuthoringJsonWriter.h"

namespace tools {

using Core::HelperComponents::ObjectSpawnerEditorTool;
using Core::HelperComponents::PatternNode;
using engine::Json;

namespace {

constexpr const char* kToolType = "ObjectSpawnerEditorTool";
constexpr const char* kPatternSuffix = " Pattern";

// The name is the only mark of a pattern: "Crate Pattern" has 13 characters, of which the last 8
// are compared. A name that is just the suffix does not count.
bool IsPattern(const Json& child) {
  const std::string name = child.is_object() ? child.value("name", "") : "";
  const std::string suffix = kPatternSuffix;
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void CollectIds(const Json& object, std::vector<std::string>& ids) {
  if (object.contains("id") && object["id"].is_string()) ids.push_back(object["id"].get<std::string>());
  if (object.contains("children"))
    for (const Json& child : object["children"]) CollectIds(child, ids);
}

// Points every reference of a copied tree (object and component references, listener targets,
// ids) at the copy's own renamed objects.
void Rename(Json& value, const std::map<std::string, std::string>& renamed) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      const bool referenceKey = it.key() == "id" || it.key() == "object" || it.key() == "component" || it.key() == "target";
      if (referenceKey && it.value().is_string()) {
        // Each value is looked up once, so a new id is not renamed again: with "a" mapped to "a_2"
        // and "a_2" to "a_2_2", a reference to "a" ends as "a_2". A reference to something outside
        // the copy is not in the map and stays as it is.
        const auto found = renamed.find(it.value().get<std::string>());
        if (found != renamed.end()) it.value() = found->second;
      } else {
        Rename(it.value(), renamed);
      }
    }
  } else if (value.is_array()) {
    for (Json& item : value) Rename(item, renamed);
  }
}

}  // namespace

// Copies are made from the JSON as written, not from decoded objects, so the file is read as text
// here. The name "Crate" leads to templates/Crate.json under the assets root.
bool PatternAuthoring::ReadTemplateRoot(AuthoringDocument& document, const std::string& name, Json& root,
                                        std::string& error) {
  const auto path = document.Assets().Root() / "templates" / (name + ".json");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const Json parsed = engine::ParseJsonText(text.str());
    // at() throws on a missing key or index, and the catch below turns that into the error
    // message.
    root = parsed.at("objects").at(0);  // the library has checked its shape when the entry was read
    return true;
  } catch (const std::exception& failed) {
    error = path.string() + ": " + failed.what();
    return false;
  }
}

// The map is complete before any renaming, so a reference may come earlier than the object it
// names. FreshId returns a free id unchanged, so the first copy can keep the template's "crate"
// while later ones become "crate_2" and "crate_3".
Json PatternAuthoring::CopyOf(AuthoringDocument& document, const Json& templateRoot) {
  Json copy = templateRoot;
  // The copy belongs to the group it is nested in, so a parent named by the template is dropped.
  copy.erase("parent");
  std::vector<std::string> ids;
  CollectIds(copy, ids);
  std::map<std::string, std::string> renamed;
  for (const std::string& id : ids) renamed[id] = document.FreshId(id);
  Rename(copy, renamed);
  return copy;
}

// Recurses through the groups. The scale is passed down and written on the copies alone; on the
// groups as well it would multiply from level to level.
Json PatternAuthoring::ToJson(AuthoringDocument& document, const PatternNode& node, const Json& templateRoot,
                              float scale) {
  const engine::Vector3 p = node.localPosition;
  Json position = AuthoringJsonWriter::VectorValue(p.x, p.y, p.z);
  if (node.isCopy) {
    // The copy's own placement first, after its id and name, the template's other keys after it.
    const Json copy = CopyOf(document, templateRoot);
    Json placed = Json::object();
    if (copy.contains("id")) placed["id"] = copy["id"];
    placed["name"] = node.name.empty() ? copy.value("name", std::string("GameObject")) : node.name;
    placed["position"] = position;
    if (copy.contains("rotation")) placed["rotation"] = copy["rotation"];
    placed["scale"] = AuthoringJsonWriter::FloatValue(scale);
    // Keys set above win, so the template's own position and scale are left behind here.
    for (auto it = copy.begin(); it != copy.end(); ++it)
      if (!placed.contains(it.key())) placed[it.key()] = it.value();
    return placed;
  }
  Json group = Json::object();
  group["name"] = node.name;
  // A group at its parent's origin is written without a position.
  if (p.SquaredLength() > 0) group["position"] = position;
  group["children"] = Json::array();
  for (const PatternNode& child : node.children) group["children"].push_back(ToJson(document, child, templateRoot, scale));
  return group;
}

bool PatternAuthoring::LayOut(AuthoringDocument& document, const std::string& target, std::string& summary,
                              std::string& error) {
  AuthoringDocument::ObjectPlace place;
  if (!document.FindObject(target, kToolType, place, error)) return false;
  // Not to be used once "children" has been added below, as that can move the object's components.
  const Json& entry = *AuthoringDocument::FindComponent(*place.object, kToolType);
  const auto decoded = document.Decode(entry, {}, error);
  if (!decoded) return false;
  const auto& tool = static_cast<const ObjectSpawnerEditorTool&>(*decoded);
  if (!tool.TemplateObject()) {
    error = document.Path().string() + ": " + place.pointer + ": the " + kToolType + " has no Template to copy";
    return false;
  }
  const std::optional<PatternNode> layout = tool.Layout();
  if (!layout) {
    error = document.Path().string() + ": " + place.pointer + ": the pattern cannot be laid out (see the error above)";
    return false;
  }
  Json templateRoot;
  if (!ReadTemplateRoot(document, tool.TemplateObject()->Name(), templateRoot, error)) return false;
  Json& object = *place.object;
  if (!object.contains("children")) object["children"] = Json::array();
  object["children"].push_back(ToJson(document, *layout, templateRoot, tool.SpawnScaleFactor()));
  summary = "laid out " + layout->name + " with " + std::to_string(layout->CopyCount()) + " copies of " +
            tool.TemplateObject()->Name() + " under " + place.pointer;
  return true;
}

bool PatternAuthoring::RemoveLast(AuthoringDocument& document, const std::string& target, std::string& summary,
                                  std::string& error) {
  AuthoringDocument::ObjectPlace place;
  if (!document.FindObject(target, kToolType, place, error)) return false;
  Json& object = *place.object;
  if (object.contains("children")) {
    Json& children = object["children"];
    // Counts down because LayOut appends, so the newest pattern is met first; with 3 children i
    // takes the values 2, 1 and 0.
    for (std::size_t i = children.size(); i-- > 0;) {
      if (!IsPattern(children[i])) continue;
      // Built before the erase, while the child's name can still be read.
      summary = "removed " + children[i].value("name", "") + " from " + place.pointer;
      children.erase(i);
      return true;
    }
  }
  error = document.Path().string() + ": " + place.pointer + ": there is no pattern to remove";
  return false;
}

}  // namespace tools
