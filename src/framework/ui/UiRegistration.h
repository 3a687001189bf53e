#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the interface's screens and text widgets for scene files.
void RegisterUiComponents(engine::ComponentRegistry& registry);
