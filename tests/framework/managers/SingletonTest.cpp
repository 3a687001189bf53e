/*
 * Checks how a manager type finds its single instance through three static calls. Instance returns
 * the registered component or searches the scene's active objects, Request returns the registered
 * one or warns, and ForceRequest creates one when there is none. The batch calls hold back
 * creation hooks, which lets a test look for a component that exists but has not registered
 * itself.
 */
#include <gtest/gtest.h>

#include "framework/managers/Singleton.h"
#include "support/World.h"

using testing_support::World;

namespace {

struct Extra : engine::Component {};

namespace Managers {
struct TestManager : Singleton<TestManager> {
  int creations = 0;
  void OnCreate() override {
    // The override replaces the base hook, so the base's own creation work runs only through this
    // call.
    Singleton<TestManager>::OnCreate();
    ++creations;
  }
};
}  // namespace Managers
using Managers::TestManager;

struct SingletonTest : ::testing::Test {
  World world;
  // The message names the type without its namespaces.
  const std::string warning = "There is no instance of TestManager in the scene";
};

TEST_F(SingletonTest, FirstCreatedStaysAndADuplicateDestroysOnlyItsComponent) {
  auto* first = world.Create("first").AddComponent<TestManager>();
  auto& second = world.Create("second");
  second.AddComponent<Extra>();
  // A Ref, because the next Step destroys this component and a raw pointer could not show it.
  engine::Ref<TestManager> duplicate = second.AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance().Get(), first);
  world.Step();
  EXPECT_FALSE(duplicate) << "the duplicate component is gone";
  EXPECT_TRUE(second.IsAlive());
  EXPECT_NE(second.GetComponent<Extra>(), nullptr) << "its object and other components stay";
  EXPECT_EQ(TestManager::Request().Get(), first);
  EXPECT_TRUE(world.log().Warnings().empty());
}

TEST_F(SingletonTest, InstanceFoundBeforeCreationStaysRegistered) {
  auto& object = world.Create();
  world.scene().BeginBatch();  // as a loader builds: no creation hooks yet
  auto* manager = object.AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance().Get(), manager) << "the scene search finds it";
  world.scene().EndBatch();  // its own creation step now leaves the registration alone
  EXPECT_EQ(TestManager::Instance().Get(), manager);
  // One creation step in all: being found early neither ran the hook nor made it run twice.
  EXPECT_EQ(manager->creations, 1);
  world.Step();
  EXPECT_TRUE(engine::Ref<TestManager>(manager)) << "not destroyed as a duplicate of itself";
}

TEST_F(SingletonTest, DestroyedInstanceIsSearchedAgainButRequestOnlyWarns) {
  auto* first = world.Create().AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Request().Get(), first);
  engine::DestroyImmediate(first);

  // An active T that has not registered itself (its creation step has not run yet).
  auto& object = world.Create();
  world.scene().BeginBatch();
  auto* unregistered = object.AddComponent<TestManager>();
  // Asked before Instance, because Instance registers what it finds and Request would then
  // succeed.
  EXPECT_FALSE(TestManager::Request()) << "Request never searches";
  EXPECT_EQ(world.log().Warnings(), (std::vector<std::string>{warning}));
  EXPECT_EQ(TestManager::Instance().Get(), unregistered) << "Instance searches again";
  world.scene().EndBatch();
}

TEST_F(SingletonTest, InstanceWithNoneInTheSceneIsAbsentSilently) {
  EXPECT_FALSE(TestManager::Instance());
  EXPECT_TRUE(world.log().Lines().empty());
  auto& inactive = world.Create();
  inactive.SetActive(false);
  inactive.AddComponent<TestManager>();
  EXPECT_FALSE(TestManager::Instance()) << "inactive objects are not searched";
}

TEST_F(SingletonTest, ForceRequestCreatesOnceOnAnUnnamedObject) {
  // Two calls may add one object between them; the second returns the component the first one
  // made.
  const std::size_t before = world.scene().ObjectCount();
  engine::Ref<TestManager> made = TestManager::ForceRequest();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject().Name(), "");
  EXPECT_EQ(made->creations, 1);
  EXPECT_EQ(TestManager::ForceRequest(), made);
  EXPECT_EQ(world.scene().ObjectCount(), before + 1);
  EXPECT_TRUE(world.log().Warnings().empty());
}

}  // namespace
