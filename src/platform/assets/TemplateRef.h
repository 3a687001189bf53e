#pragma once

#include <string>

#include "platform/assets/Template.h"
#include "platform/registry/AssetResolver.h"
#include "platform/registry/FieldCodec.h"

namespace engine {

// A field that names a template: {"template": "<name>"} (or null) in files. The template is
// read when the file that names it is, so a missing or broken template fails that file's load.
class TemplateRef {
 public:
  TemplateRef() = default;
  TemplateRef(const Template* target) : template_(target) {}  // NOLINT: a template is its handle
  TemplateRef(const Template& target) : template_(&target) {}  // NOLINT

  const Template* Get() const { return template_; }
  explicit operator bool() const { return template_ != nullptr; }
  const Template* operator->() const { return template_; }
  const Template& operator*() const { return *template_; }
  bool operator==(const TemplateRef&) const = default;

 private:
  const Template* template_ = nullptr;
};

// Shared by template and settings references: the name in {"<key>": "<name>"}, or nullptr for
// null; and the resolver, failing the decode when the document has none.
const std::string* DecodeAssetName(const Json& value, DecodeContext& context, const char* key);
AssetResolver& RequireAssets(DecodeContext& context, const std::string& name);

template <>
struct FieldCodec<TemplateRef> {
  using Decoded = const Template*;
  static constexpr bool kPlainAllowed = true;
  static const Template* Decode(const Json& value, DecodeContext& context);
  static TemplateRef Resolve(const Template* decoded, const ApplyContext&) { return decoded; }
  static Json Encode(const TemplateRef& value, const ComponentRegistry&) {
    return value ? Json{{"template", value->Name()}} : Json();
  }
};

}  // namespace engine
