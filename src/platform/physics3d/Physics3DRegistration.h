#pragma once

namespace engine {

class ComponentRegistry;

// Registers the 3D physics components (bodies, colliders, joints) and their material record, so
// that scene and template files can name them. Part of RegisterPlatformComponents.
void RegisterPhysics3DComponents(ComponentRegistry& registry);

}  // namespace engine
