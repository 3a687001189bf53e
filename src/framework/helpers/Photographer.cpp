/*
 * Registers the marker under its scene name, with no fields or operations.
 */
#include "framework/helpers/Photographer.h"

#include "platform/registry/ComponentRegistry.h"

namespace Core::HelperComponents {

void Photographer::Register(engine::ComponentRegistry& registry) { registry.Register<Photographer>("Photographer"); }

}  // namespace Core::HelperComponents
