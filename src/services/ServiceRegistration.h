#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the service glue components (Analytics_Manager, Social_Manager).
void RegisterServiceComponents(engine::ComponentRegistry& registry);
