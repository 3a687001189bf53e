/*
 * Keeps a material's keywords in a sorted list without duplicates and its integers in a map by
 * name. The binary searches rely on the sorted order, which also makes materials with the same
 * keywords compare equal in that respect, whatever order they were enabled in.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace engine {

void Material::EnableKeyword(std::string_view keyword) {
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (at == keywords_.end() || *at != keyword) keywords_.insert(at, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (at != keywords_.end() && *at == keyword) keywords_.erase(at);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

void Material::SetInt(std::string_view property, int value) {
  // The lookup takes the view as it is; a string is made only for a new property.
  const auto at = ints_.find(property);
  if (at != ints_.end()) at->second = value;
  else ints_.emplace(std::string(property), value);
}

bool Material::HasInt(std::string_view property) const { return ints_.find(property) != ints_.end(); }

int Material::GetInt(std::string_view property, int fallback) const {
  const auto at = ints_.find(property);
  return at != ints_.end() ? at->second : fallback;
}

}  // namespace engine
