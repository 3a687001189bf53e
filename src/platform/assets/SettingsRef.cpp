/*
 * Turns a {"settings": "<name>"} value into the object that the resolver holds for that name and
 * plain type; a null value returns nullptr before `name` is written.
 */
#include "platform/assets/SettingsRef.h"

namespace engine {

const void* DecodeSettings(const Json& value, DecodeContext& context, std::type_index type, std::string& name) {
  const std::string* found = DecodeAssetName(value, context, "settings");
  if (!found) return nullptr;
  name = *found;
  const PlainType* plain = context.PlainTypeOf(type);
  if (!plain) context.Fail("the field's settings type is not a registered plain type");
  std::string error;
  const void* settings = RequireAssets(context, name).ResolveSettings(name, *plain, error);
  if (!settings) context.Fail(error);
  return settings;
}

}  // namespace engine
