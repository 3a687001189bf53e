#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers what the executable's own files name: the boot splash's motion and version text,
// the services settings asset, the play summary's
// trigger counter, the physics settings asset, and the engine's TouchController (which the
// platform's registration does not name yet; registered here only while it is missing there).
// Call after RegisterPlatformComponents and RegisterGameComponents.
void RegisterAppComponents(engine::ComponentRegistry& registry);

// Registers every component type a shipped scene, template or settings file may name, in the
// order their registrations expect (platform, framework, game, services, app). The game session
// and the authoring tool both read files through this one catalogue.
void RegisterAllComponents(engine::ComponentRegistry& registry);
