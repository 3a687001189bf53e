#pragma once

// A running world for the board-play tests: the platform's and the board-play components
// registered, an assets folder of its own for small templates, and helpers to build the pieces
// the tests share (the hub, the ball templates, the board controller).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/registry/ComponentRegistry.h"
#include "support/TempFolder.h"
#include "support/World.h"

class NoTemplateActionManager;

namespace board_test {

// One hub action as a listener heard it, with the game clock at that moment.
struct Heard {
  std::string action;
  float value = 0;  // the argument (a count, a total, a bonus kind); 0 for none
  double clock = 0;
  bool operator==(const Heard&) const = default;
};
using HeardList = std::vector<Heard>;

// Writes the hub's supply, money and bonus actions to a list. Subscribes on creation, so that
// it hears the start-up announcements; create it after the hub.
class HubJournal : public engine::Component {
 public:
  explicit HubJournal(HeardList& heard) : heard_(&heard) {}
  void OnCreate() override;
  // The actions of one name, in order.
  static std::vector<float> ValuesOf(const HeardList& heard, std::string_view action);

 private:
  void Note(std::string action, float value);
  HeardList* heard_;
};

// A normal ball as the game expects one: a body on the root, the circle and the mesh on a child
// tagged "Ball". It is authored the way a ball comes back from a return route (kinematic, its
// collider off), so every spawn has to make it fall. Layer 1, which the fixture keeps from
// colliding with itself, so balls dropped one after another do not knock each other about.
inline constexpr std::string_view kBallTemplate = R"({"objects": [{"name": "Ball", "layer": 1,
  "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
  "children": [{"name": "BallShape", "tag": "Ball", "layer": 1, "components": [
    {"type": "CircleCollider2D", "radius": 0.1, "enabled": false}, {"type": "MeshRenderer"}]}]}]})";

// A bonus ball drawn as a mesh (tinted through its own material copy).
inline constexpr std::string_view kMeshBonusBallTemplate = R"({"objects": [{"name": "BonusBall", "layer": 1,
  "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
  "children": [{"name": "BonusShape", "tag": "BonusBall", "layer": 1, "components": [
    {"type": "CircleCollider2D", "radius": 0.1, "enabled": false}, {"type": "MeshRenderer"}]}]}]})";

// A bonus ball drawn as a sprite on its root (tinted directly).
inline constexpr std::string_view kSpriteBonusBallTemplate = R"({"objects": [{"name": "BonusBall", "layer": 1,
  "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "SpriteRenderer"}],
  "children": [{"name": "BonusShape", "tag": "BonusBall", "layer": 1, "components": [
    {"type": "CircleCollider2D", "radius": 0.1, "enabled": false}]}]}]})";

// The board controller: supply, spawner (drop point "drop" at (0, 4)) and tap handling.
inline constexpr std::string_view kBoardControllerTemplate = R"({"objects": [{"id": "board",
  "name": "BoardController", "components": [
    {"type": "BoardBallController"},
    {"type": "BallSpawner", "ballObj": {"template": "Ball"}, "bonusBallObj": {"template": "BonusBall"},
     "spawnPos": {"object": "drop"}, "colors": ["#FF0000", "#00FF00", "#0000FF"]},
    {"type": "PlayerController"}],
  "children": [{"id": "drop", "name": "Drop", "position": [0, 4]}]}]})";

class BoardWorld {
 public:
  BoardWorld();

  engine::ComponentRegistry registry;  // first in, last out: everything built points into it

 private:
  testing_support::TempFolder temp_{"pegfall-board"};
  std::filesystem::path root_;

 public:
  engine::AssetLibrary library;
  testing_support::World world;

  // Writes templates/<name>.json (before its first use: templates are read once).
  void WriteTemplate(const std::string& name, std::string_view json) const;
  // Writes and instantiates a template as a new root (or under `parent`); fails the test on a
  // load error.
  engine::GameObject& Build(const std::string& name, std::string_view json, engine::GameObject* parent = nullptr);
  engine::GameObject& Instantiate(const std::string& name, engine::GameObject* parent = nullptr);

  NoTemplateActionManager& AddHub();
  // The ball templates and the board controller; the controller's components are reached with
  // GetComponent.
  engine::GameObject& AddBoardController(std::string_view bonusBallTemplate = kMeshBonusBallTemplate);

  // Active objects tagged `tag`: balls in play carry their tag on the collider's object.
  std::vector<engine::GameObject*> Tagged(std::string_view tag);
  // Frames of 1/60 s until `seconds` have passed.
  void Run(float seconds) { world.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
};

}  // namespace board_test
