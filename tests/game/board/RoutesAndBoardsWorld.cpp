/*
 * Sets up a world that builds objects from JSON templates written by the tests, and counts tagged
 * objects in a scene. Templates go to a temporary folder, the asset library reads them back by
 * name, and instances are placed in the world's scene or under a given parent.
 */
#include "game/board/RoutesAndBoardsWorld.h"

#include <fstream>
#include <stdexcept>

#include "game/GameRegistration.h"
#include "platform/registry/PlatformComponents.h"

namespace routes_test {

namespace {
engine::ComponentRegistry& Registered(engine::ComponentRegistry& registry) {
  // Filled while the library's initializer runs; registry and folder are declared before the
  // library, so both already exist by then.
  engine::RegisterPlatformComponents(registry);
  RegisterGameComponents(registry);
  return registry;
}
}  // namespace

GameAssetWorld::GameAssetWorld() : library(Registered(registry), folder.Path()) {}

void GameAssetWorld::WriteTemplate(std::string_view name, std::string_view json) const {
  const std::filesystem::path file = folder / "templates" / (std::string(name) + ".json");
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so a later load finds the
  // complete file. Writing a name again replaces its content.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
}

const engine::Template& GameAssetWorld::Template(std::string_view name) {
  const engine::Template* found = library.LoadTemplate(name);
  if (!found) {
    // The last logged error goes into the exception, so the failing test shows why the load
    // failed.
    const auto errors = world.log().Errors();
    throw std::runtime_error("template '" + std::string(name) + "' did not load: " +
                             (errors.empty() ? std::string("no error logged") : errors.back()));
  }
  return *found;
}

engine::GameObject& GameAssetWorld::Build(std::string_view name, engine::GameObject* parent) {
  const engine::Template& source = Template(name);
  return parent ? source.Instantiate(*parent) : source.Instantiate(world.scene());
}

namespace {
std::size_t CountInTree(const engine::GameObject& object, std::string_view tag) {
  // Returning here skips the whole subtree, so children of an inactive or dying object are not
  // counted either.
  if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) return 0;
  std::size_t count = object.CompareTag(tag) ? 1 : 0;
  for (const engine::Transform* child : object.transform().Children()) count += CountInTree(child->gameObject(), tag);
  return count;
}
}  // namespace

std::size_t CountActiveTagged(engine::Scene& scene, std::string_view tag) {
  std::size_t count = 0;
  for (const engine::GameObject* root : scene.RootObjects()) count += CountInTree(*root, tag);
  return count;
}

}  // namespace routes_test
