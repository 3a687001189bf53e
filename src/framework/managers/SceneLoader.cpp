/*
 * Passes a scene number counted from 1 to the running engine, which counts from 0; without a
 * running engine the call does nothing.
 */
#include "framework/managers/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/registry/ComponentRegistry.h"

namespace Managers {

void SceneLoader::LoadScene(int index) {
  if (engine::Engine* engine = engine::Engine::Current()) engine->LoadScene(index - 1);
}

void SceneLoader::Register(engine::ComponentRegistry& registry) {
  registry.Register<SceneLoader>("SceneLoader").Operation("LoadScene", &SceneLoader::LoadScene);
}

}  // namespace Managers
