#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the money flow, paced commands, time scale, placement tools, relays and small
// utilities of the helper box (with their records and enums) under the names files use.
void RegisterUtilityHelperComponents(engine::ComponentRegistry& registry);
