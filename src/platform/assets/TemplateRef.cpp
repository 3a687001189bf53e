/*
 * Decodes template references, and holds the two steps that settings references share: taking the
 * name out of the one-key object, then getting the resolver or failing.
 */
#include "platform/assets/TemplateRef.h"

namespace engine {

const std::string* DecodeAssetName(const Json& value, DecodeContext& context, const char* key) {
  if (value.is_null()) return nullptr;
  const std::string expected = "a reference {\"" + std::string(key) + "\": \"<name>\"} or null";
  // An extra key is refused too: {"template": "a", "x": 1} has size 2 and fails.
  if (!value.is_object() || value.size() != 1 || !value.contains(key)) context.FailExpected(expected, value);
  // Stays in scope through RequireString, so a complaint about the name is placed at the key.
  auto at = context.At(key);
  return &context.RequireString(value[key]);
}

AssetResolver& RequireAssets(DecodeContext& context, const std::string& name) {
  if (!context.Assets()) context.Fail("'" + name + "' cannot be looked up here: no asset library reads this document");
  return *context.Assets();
}

const Template* FieldCodec<TemplateRef>::Decode(const Json& value, DecodeContext& context) {
  const std::string* name = DecodeAssetName(value, context, "template");
  if (!name) return nullptr;
  std::string error;
  const Template* found = RequireAssets(context, *name).ResolveTemplate(*name, error);
  if (!found) context.Fail(error);
  return found;
}

}  // namespace engine
