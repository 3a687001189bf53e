#pragma once

namespace engine {

class ComponentRegistry;

// Registers the Animator with its parameter, condition, key, track and clip records and their
// enums, so that scene and template files can author animations. Part of
// RegisterPlatformComponents.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
