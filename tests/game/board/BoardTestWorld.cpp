/*
 * Sets up the world that the board-play tests run in and records what the hub announces. Templates
 * are written as JSON into a temporary assets folder, loaded by name through the library and
 * turned into live objects. The component types have to be registered before the first template
 * loads, and a hub has to exist before a journal is created. A template that cannot be loaded ends
 * the test with an exception.
 */
#include "BoardTestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "game/GameRegistration.h"
#include "game/board/NoTemplateActionManager.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/registry/PlatformComponents.h"

namespace board_test {

void HubJournal::OnCreate() {
  NoTemplateActionManager& hub = *NoTemplateActionManager::Instance();
  hub.OnBallDropped.Add(this, [this](int n) { Note("OnBallDropped", static_cast<float>(n)); });
  hub.OnBallRegained.Add(this, [this](int n) { Note("OnBallRegained", static_cast<float>(n)); });
  hub.MoneyGained.Add(this, [this](float total) { Note("MoneyGained", total); });
  hub.BonusStarted.Add(this, [this](BonusTypes type) { Note("BonusStarted", static_cast<float>(type)); });
  hub.BonusEnded.Add(this, [this] { Note("BonusEnded", 0); });
}

void HubJournal::Note(std::string action, float value) {
  heard_->push_back({std::move(action), value, engine::Time::Clock()});
}

std::vector<float> HubJournal::ValuesOf(const HeardList& heard, std::string_view action) {
  std::vector<float> values;
  for (const Heard& h : heard)
    if (h.action == action) values.push_back(h.value);
  return values;
}

// root_ is derived from temp_ and library is given root_, so these members have to stay declared
// in that order.
BoardWorld::BoardWorld() : root_(temp_ / "assets"), library(registry, root_) {
  engine::RegisterPlatformComponents(registry);
  RegisterBoardPlayComponents(registry);
  // WriteTemplate creates no folder, so this one must exist first.
  std::filesystem::create_directories(root_ / "templates");
  world.engine().physics2d().SetLayersCollide(1, 1, false);
}

void BoardWorld::WriteTemplate(const std::string& name, std::string_view json) const {
  std::ofstream out(root_ / "templates" / (name + ".json"), std::ios::binary | std::ios::trunc);
  out << json;
  // A stream that could not be opened ends up here too, since writing to it leaves it failed.
  if (!out) throw std::runtime_error("cannot write the template " + name);
}

engine::GameObject& BoardWorld::Build(const std::string& name, std::string_view json, engine::GameObject* parent) {
  WriteTemplate(name, json);
  return Instantiate(name, parent);
}

engine::GameObject& BoardWorld::Instantiate(const std::string& name, engine::GameObject* parent) {
  const engine::Template* source = library.LoadTemplate(name);
  if (!source) {
    ADD_FAILURE() << "template " << name << " did not load: " << testing::PrintToString(world.log().Errors());
    // A reference has to be returned, so without an object the only way out is to throw.
    throw std::runtime_error("template " + name + " did not load");
  }
  return parent ? source->Instantiate(*parent) : source->Instantiate(world.scene());
}

NoTemplateActionManager& BoardWorld::AddHub() {
  return *world.Create("hub").AddComponent<NoTemplateActionManager>();
}

engine::GameObject& BoardWorld::AddBoardController(std::string_view bonusBallTemplate) {
  // The controller's template names both balls, so their files are written before it is
  // instantiated.
  WriteTemplate("Ball", kBallTemplate);
  WriteTemplate("BonusBall", bonusBallTemplate);
  return Build("BoardController", kBoardControllerTemplate);
}

std::vector<engine::GameObject*> BoardWorld::Tagged(std::string_view tag) {
  std::vector<engine::GameObject*> found;
  // An object with two colliders would be listed twice.
  for (engine::Collider2D* collider : world.scene().FindComponents<engine::Collider2D>())
    if (collider->gameObject().CompareTag(tag)) found.push_back(&collider->gameObject());
  return found;
}

}  // namespace board_test
