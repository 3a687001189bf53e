#pragma once

namespace engine {

class ComponentRegistry;

// Registers the platform's own types that files can name: the 2D physics components, the
// display components (sprites, meshes, world text, particles), the UI components, their enums
// and the plain values they take (physics materials, particle ranges). Call once at start-up,
// before the game's own registrations (which may derive from these).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace engine
