#pragma once

#include <string>
#include <string_view>

namespace engine {

class PlainType;
class Template;

// Looks up the assets a file refers to by name, while the file is being decoded. The asset
// library implements it; a decoder without one refuses template and settings references.
// On failure the resolver returns nullptr and writes one sentence about it to `error` (which
// names the missing file, or carries the referenced file's own load error).
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  virtual const Template* ResolveTemplate(std::string_view name, std::string& error) = 0;
  // The settings asset `name`, which must be of `type`; the result points at a `type` object.
  virtual const void* ResolveSettings(std::string_view name, const PlainType& type, std::string& error) = 0;
};

}  // namespace engine
