/*
 * Requests the scene before the first frame, under the log source that was current when the index
 * was set.
 */
#include "app/BootSceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/log/LogSource.h"
#include "platform/registry/ComponentRegistry.h"

void BootSceneLoader::OnBeforeFirstFrame() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  if (buildIndexSource_.empty()) {
    engine->LoadScene(buildIndex);
    return;
  }
  // Stays in force until the function returns, so it covers the LoadScene call.
  engine::LogSource from(buildIndexSource_);
  engine->LoadScene(buildIndex);
}

void BootSceneLoader::SetBuildIndex(int index) {
  buildIndex = index;
  const std::string* source = engine::LogSource::Current();
  // Copied, because the source current now need not exist by the first frame.
  buildIndexSource_ = source ? *source : std::string();
}

void BootSceneLoader::Register(engine::ComponentRegistry& registry) {
  registry.Register<BootSceneLoader>("BootSceneLoader").Property("buildIndex", &BootSceneLoader::SetBuildIndex).Range(1, 1023);
}
