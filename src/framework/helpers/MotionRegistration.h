#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the movers and animation helpers (DynamicObstacle, RotateAround, ScaleUpEffect,
// AnimatorSetter, RagdollKiller) and the UpdateMethod enum with the registry, so that scene and
// template files can use them. Call after RegisterPlatformComponents (their fields take the
// platform's Space and Easing enums).
void RegisterMotionComponents(engine::ComponentRegistry& registry);
