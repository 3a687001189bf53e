/*
 * Makes Level known to the component registry by name, with no fields or operations.
 */
#include "framework/managers/Level.h"

#include "platform/registry/ComponentRegistry.h"

namespace Managers {

void Level::Register(engine::ComponentRegistry& registry) { registry.Register<Level>("Level"); }

}  // namespace Managers
