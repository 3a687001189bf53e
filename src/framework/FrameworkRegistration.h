#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the framework's components and settings types (boot and remote settings, the
// scene loader, the helper box). Call after RegisterPlatformComponents.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);
