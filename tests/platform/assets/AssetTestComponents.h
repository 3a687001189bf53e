#pragma once

// Small components and plain types that exercise every field kind, operation kind and
// reference kind of the registry; shared by the registry, assets and pool tests.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/actions/ListenerList.h"
#include "platform/assets/SettingsRef.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/assets/AssetLibrary.h"
#include "support/TempFolder.h"
#include "support/World.h"

namespace asset_test {

enum class Mood { Calm = 3, Eager = 7, Grumpy = 11 };

// A plain struct nested in fields and saves.
struct Tuning {
  float speed = 1;
  int count = 0;
  std::string label;
  bool operator==(const Tuning&) const = default;
};

struct BonusSettings {
  int multiplier = 1;
};

// A settings asset with every plain kind, and references to a template and other settings.
struct GameSettings {
  int startMoney = 0;
  float payout = 1;
  bool sound = true;
  std::string title;
  engine::Vector2 gravity;
  engine::Vector3 spawnPoint;
  engine::Color tint;
  Mood mood = Mood::Calm;
  std::vector<int> tiers;
  std::vector<Tuning> tunings;
  Tuning tuning;
  engine::TemplateRef ball;
  engine::SettingsRef<BonusSettings> bonus;

  int Lives() const { return lives_; }
  void SetLives(int lives) { lives_ = std::max(0, lives); }

 private:
  int lives_ = 3;
};

// Operations of every argument kind; counts its own hooks.
class Counter : public engine::Component {
 public:
  int total = 0;
  float level = 0;
  bool flag = false;
  std::string text;
  engine::Ref<engine::GameObject> tracked;
  int resets = 0;
  bool trackedNull = false;

  void Add(int amount) { total += amount; }
  void SetLevel(float value) { level = value; }
  void SetFlag(bool value) { flag = value; }
  void Say(const std::string& value) { text += value; }
  void Track(engine::GameObject* object) {
    tracked = object;
    trackedNull = object == nullptr;
  }
  int Reset() {  // a result, which files ignore
    ++resets;
    total = 0;
    return resets;
  }

  void OnCreate() override { ++creates; }
  void OnEnable() override { ++enables; }
  void OnBeforeFirstFrame() override { ++starts; }
  void OnDisable() override { ++disables; }
  int creates = 0, enables = 0, starts = 0, disables = 0;
};

// Fields of every kind a scene component can hold.
class Emitter : public engine::Component {
 public:
  int count = 0;
  float rate = 0;
  bool loop = false;
  std::string label;
  engine::Vector2 offset;
  engine::Vector3 direction;
  engine::Color tint;
  Mood mood = Mood::Calm;
  std::vector<float> weights;
  std::vector<engine::Vector2> points;
  std::vector<std::vector<int>> grid;
  Tuning tuning;
  engine::Ref<engine::GameObject> target;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<Counter> counter;
  engine::Ref<engine::Component> anything;
  engine::TemplateRef spawn;
  engine::SettingsRef<GameSettings> settings;
  engine::ListenerList<> onFire;
  engine::ListenerList<int> onCount;
  engine::ListenerList<float> onLevel;
  engine::ListenerList<std::string> onText;
  engine::ListenerList<engine::GameObject*> onObject;

  // A property: files go through the setter, which clamps.
  void SetVolume(float volume) { volume_ = std::clamp(volume, 0.f, 1.f); }
  float Volume() const { return volume_; }

  // What the fields were when the creation hook ran (fields come before hooks).
  int countAtCreate = -1;
  bool counterAtCreate = false;
  void OnCreate() override {
    countAtCreate = count;
    counterAtCreate = static_cast<bool>(counter);
  }

 private:
  float volume_ = 0.5f;
};

// An abstract base with its own field and operation, and a type derived from it.
class Shape2D : public engine::Component {
 public:
  virtual float Area() const = 0;
  void SetSolid(bool solid) { solid_ = solid; }
  bool Solid() const { return solid_; }
  void Flip() { flipped = !flipped; }
  bool flipped = false;

 private:
  bool solid_ = false;
};

class Disc : public Shape2D {
 public:
  float radius = 1;
  float Area() const override { return 3.14159f * radius * radius; }
};

// Holds a reference to the base type.
class ShapeWatcher : public engine::Component {
 public:
  engine::Ref<Shape2D> shape;
};

void RegisterTestComponents(engine::ComponentRegistry& registry);

// An assets folder of its own under a temporary folder, with helpers to write files into it.
class AssetFolder {
 public:
  AssetFolder();
  const std::filesystem::path& Root() const { return root_; }
  void Write(const std::filesystem::path& relative, std::string_view text) const;
  void Remove(const std::filesystem::path& relative) const;

 private:
  testing_support::TempFolder temp_;
  std::filesystem::path root_;
};

// A running world with the test types registered and an asset library on a folder of its own.
// The registry comes first and goes last: everything built from files points into it.
struct AssetWorld {
  AssetWorld() { RegisterTestComponents(registry); }

  engine::ComponentRegistry registry;
  AssetFolder folder;
  engine::AssetLibrary library{registry, folder.Root()};
  testing_support::World world;
};

}  // namespace asset_test
