/*
 * Registers the tag entry with RegisterPlain, as a record with one field.
 */
#include "framework/helpers/Tag.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void Tag::Register(engine::ComponentRegistry& registry) { registry.RegisterPlain<Tag>("Tag").Field("value", &Tag::value); }

}  // namespace Core::HelperComponents
