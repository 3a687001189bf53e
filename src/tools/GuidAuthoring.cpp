/*
 * Fills in missing identifiers on GUIDGenerator entries, for one object found by FindObject or for
 * the whole document when no target is given. Both ways go through GiveOne, whose result decides
 * which of the two counters in the summary goes up.
 */
#include "tools/GuidAuthoring.h"

#include "framework/helpers/GUIDGenerator.h"

namespace tools {

using engine::Json;

namespace {
constexpr const char* kGeneratorType = "GUIDGenerator";
constexpr const char* kField = "_guid";

// A missing, non-string or empty value counts as no identifier; true means that a new one was
// written.
bool GiveOne(Json& entry) {
  if (entry.contains(kField) && entry[kField].is_string() && !entry[kField].get<std::string>().empty()) return false;
  entry[kField] = Core::HelperComponents::GUIDGenerator::NewGuid();
  return true;
}
}  // namespace

bool GuidAuthoring::Give(AuthoringDocument& document, const std::string& target, std::string& summary,
                         std::string& error) {
  int given = 0, kept = 0;
  if (!target.empty()) {
    AuthoringDocument::ObjectPlace place;
    // FindObject accepts only an object that carries the component, so the FindComponent below
    // cannot return nullptr.
    if (!document.FindObject(target, kGeneratorType, place, error)) return false;
    (GiveOne(*AuthoringDocument::FindComponent(*place.object, kGeneratorType)) ? given : kept)++;
  } else {
    for (const auto& place : document.Objects())
      if (place.object->contains("components"))
        for (Json& component : (*place.object)["components"])
          if (component.is_object() && component.value("type", "") == kGeneratorType) (GiveOne(component) ? given : kept)++;
    // Generators that all have an identifier already are a success; finding no generator is the
    // error.
    if (given + kept == 0) {
      error = document.Path().string() + ": there is no " + kGeneratorType + " in the file";
      return false;
    }
  }
  summary = "gave " + std::to_string(given) + " identifier(s); " + std::to_string(kept) + " already had one";
  return true;
}

}  // namespace tools
