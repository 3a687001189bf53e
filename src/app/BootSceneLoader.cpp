#include "app/BootSceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/registry/ComponentRegistry.h"

void BootSceneLoader::OnBeforeFirstFrame() {
  if (engine::Engine* engine = engine::Engine::Current()) engine->LoadScene(buildIndex);
}

void BootSceneLoader::Register(engine::ComponentRegistry& registry) {
  registry.Register<BootSceneLoader>("BootSceneLoader").Field("buildIndex", &BootSceneLoader::buildIndex);
}
