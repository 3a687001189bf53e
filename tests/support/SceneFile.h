#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/FrameworkRegistration.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"
#include "support/TempFolder.h"
#include "support/World.h"

namespace testing_support {

// A one-scene assets folder with the platform's and the framework's components registered:
// Load writes the scene text as the build's only scene and loads it into the world now.
// Declare it before the world, so that the library outlives the scene made from it.
class SceneFile {
 public:
  SceneFile() {
    engine::RegisterPlatformComponents(registry_);
    RegisterFrameworkComponents(registry_);
    std::filesystem::create_directories(folder_ / "scenes");
    std::ofstream(folder_ / "build.json") << R"({"scenes": ["Scene"]})";
  }

  bool Load(World& world, const std::string& scene) {
    std::ofstream(folder_ / "scenes" / "Scene.json") << scene;
    library_.emplace(registry_, folder_.Path());
    return library_->InstallBuildList(world.engine()) && world.engine().LoadSceneNow(0);
  }

 private:
  engine::ComponentRegistry registry_;
  TempFolder folder_;
  std::optional<engine::AssetLibrary> library_;
};

}  // namespace testing_support
