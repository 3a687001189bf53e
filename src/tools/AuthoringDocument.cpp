/*
 * Holds one file as a JSON tree between reading and writing, and lets commands find objects,
 * reserve ids and turn a component entry into a live component. Load has to come first: it fills
 * the tree and, once the reader has accepted it, the set of used ids that FreshId relies on.
 * Commands then edit the tree through raw pointers into it, and Save repeats the check before
 * writing.
 */
#include "tools/AuthoringDocument.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Component.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/registry/ApplyContext.h"
#include "platform/registry/DecodeContext.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "tools/AuthoringJsonWriter.h"

namespace tools {

using engine::Json;

namespace {
// Goes depth first, a parent before its children. Entries that are not objects are skipped but
// still count in the index, so the pointer text stays true to the file.
void Walk(Json& objects, const std::string& pointer, std::vector<AuthoringDocument::ObjectPlace>& out) {
  if (!objects.is_array()) return;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Json& object = objects[i];
    if (!object.is_object()) continue;
    const std::string at = pointer + "/" + std::to_string(i);
    out.push_back({&object, at});
    if (object.contains("children")) Walk(object["children"], at + "/children", out);
  }
}
}  // namespace

AuthoringDocument::AuthoringDocument(const engine::ComponentRegistry& registry, engine::AssetLibrary& assets,
                                     std::filesystem::path path, engine::ObjectTreeReader::Shape shape)
    : registry_(&registry), assets_(&assets), path_(std::move(path)), shape_(shape) {}

bool AuthoringDocument::Check(const Json& document, std::string& error) const {
  try {
    // What Read returns is thrown away; what matters is whether it throws.
    engine::ObjectTreeReader(*registry_, assets_).Read(document, shape_);
    return true;
  } catch (const engine::LoadError& failed) {
    error = path_.string() + ": " + failed.what();
    return false;
  }
}

bool AuthoringDocument::Load(std::string& error) {
  std::error_code ignored;
  // The error_code overload keeps a missing path from throwing; it gives false, and the open below
  // reports the failure.
  if (std::filesystem::is_directory(path_, ignored)) {  // it would open, and read as an empty file
    error = "cannot read " + path_.string() + ": it is a folder";
    return false;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error = "cannot read " + path_.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    document_ = engine::ParseJsonText(text.str());
  } catch (const engine::LoadError& failed) {
    error = path_.string() + ": " + failed.what();
    return false;
  }
  if (!Check(document_, error)) return false;
  CollectIds();
  return true;
}

bool AuthoringDocument::Save(std::string& error) {
  if (!Check(document_, error)) {
    error = "the change would make a file the game refuses, so nothing was written: " + error;
    return false;
  }
  // Through a temporary of its own beside the file: a link keeps pointing at the file, the file
  // keeps its permissions, and no other file is overwritten on the way.
  std::string reason;
  if (engine::AtomicFileWriter::Write(path_, AuthoringJsonWriter::Render(document_), reason)) return true;
  error = "cannot write " + path_.string() + ": " + reason;
  return false;
}

// Collected anew on each call. The pointers lead into the document itself, so adding to or erasing
// from an array or object that holds one of them can leave it dangling; collect again after such a
// change.
std::vector<AuthoringDocument::ObjectPlace> AuthoringDocument::Objects() {
  std::vector<ObjectPlace> places;
  if (document_.is_object() && document_.contains("objects")) Walk(document_["objects"], "/objects", places);
  return places;
}

// Gives the first match in file order, or nullptr. The is_object test has to come before value(),
// which throws on anything else.
Json* AuthoringDocument::FindComponent(Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (Json& component : object["components"])
    if (component.is_object() && component.value("type", "") == type) return &component;
  return nullptr;
}

Json* AuthoringDocument::FindObjectById(const std::string& id) {
  for (const ObjectPlace& place : Objects())
    if (place.object->value("id", "") == id) return place.object;
  return nullptr;
}

bool AuthoringDocument::FindObject(const std::string& target, const std::string& componentType, ObjectPlace& place,
                                   std::string& error) {
  std::vector<ObjectPlace> found;
  for (const ObjectPlace& candidate : Objects()) {
    // A name counts only for an object without an id: one with id "box1" and name "Box" is found
    // by "box1" and not by "Box". An empty target leaves the choice to the component test alone.
    const bool named = target.empty() || candidate.object->value("id", "") == target ||
                       (!candidate.object->contains("id") && candidate.object->value("name", "") == target);
    if (named && FindComponent(*candidate.object, componentType)) found.push_back(candidate);
  }
  // None and several are both failures, and place is left untouched then.
  if (found.size() == 1) {
    place = found[0];
    return true;
  }
  const std::string which = target.empty() ? "" : " named '" + target + "'";
  error = path_.string() + ": " +
          (found.empty() ? "there is no object" + which + " with a " + componentType
                         : std::to_string(found.size()) + " objects" + which + " have a " + componentType +
                               "; name one with --object");
  return false;
}

void AuthoringDocument::CollectIds() {
  ids_.clear();
  nextSuffix_.clear();
  for (const ObjectPlace& place : Objects())
    if (place.object->contains("id") && (*place.object)["id"].is_string()) ids_.insert((*place.object)["id"].get<std::string>());
}

// With "lamp" taken and "lamp_2" free, the first call returns "lamp_2" and leaves the counter at
// 3; the next one goes straight to "lamp_3". The result joins the used ids at once, so a later
// call cannot hand it out again.
std::string AuthoringDocument::FreshId(const std::string& wanted) {
  std::string id = wanted;
  // Ids are only ever added, so the search for `wanted` goes on from the number it stopped at:
  // a pattern of many copies of one template stays linear.
  int& n = nextSuffix_.try_emplace(wanted, 2).first->second;
  while (ids_.count(id)) id = wanted + "_" + std::to_string(n++);
  ids_.insert(id);
  return id;
}

// Starts from what Create gives and applies the entry's fields in file order; a field left out
// keeps its initial value. The caller owns the result, and nullptr comes with error filled in.
std::unique_ptr<engine::Component> AuthoringDocument::Decode(const Json& entry, const std::set<std::string>& skip,
                                                             std::string& error) {
  const std::string typeName = entry.value("type", "");
  const engine::ComponentType* type = registry_->FindComponentType(typeName);
  if (!type || !type->CanCreate()) {
    error = "cannot make a " + typeName;
    return nullptr;
  }
  std::unique_ptr<engine::Component> component = type->Create();
  engine::DecodeContext context(*registry_, assets_);
  try {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      // The type has already chosen the class; the enabled flag is passed over too, so the result
      // does not reflect it.
      if (it.key() == "type" || it.key() == "enabled" || skip.count(it.key())) continue;
      const auto* field = type->FindField(it.key());
      if (!field) continue;  // the check before has refused unknown fields already
      auto scope = context.At(it.key());
      field->Decode(it.value(), context)->Apply(component.get(), engine::ApplyContext{});
    }
  } catch (const engine::LoadError& failed) {
    error = path_.string() + ": " + failed.what();
    return nullptr;
  }
  return component;
}

}  // namespace tools
