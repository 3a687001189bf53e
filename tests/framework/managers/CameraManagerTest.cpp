/*
 * Checks how CameraManager picks the rig for each moment of the game, how it judges whether a
 * point is on screen, and how CameraRatioAligner shifts a rig's offsets. The fixture builds a main
 * camera with a brain, then a manager with one rig per listed status, and reads the result back as
 * rig priorities. Other tests drive a CoreManager through starts, wins and losses and look at the
 * status that the raised actions leave behind. Frames are stepped by hand, so a check that depends
 * on start-up or on a removal comes after a Step. The last test loads an aligner from JSON text
 * instead of building it in code.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/FrameworkRegistration.h"
#include "framework/FrameworkWorld.h"
#include "framework/managers/ActionManager.h"
#include "framework/managers/CameraManager.h"
#include "framework/managers/CameraRatioAligner.h"
#include "framework/managers/CoreManager.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/core/Transform.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonText.h"
#include "platform/registry/LoadError.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/World.h"

using Managers::ActionManager;
using Managers::CameraManager;
using Managers::CameraRatioAligner;
using Managers::CoreManager;
using Status = Managers::CameraManager::CameraStatus;
using framework_testing::FrameworkWorld;
using testing_support::World;

namespace {

// Matches any part of a line and ignores its severity, so a message still counts when it is logged
// with more text around it.
bool Logged(const testing_support::LogCapture& log, const std::string& text) {
  for (const auto& line : log.Lines())
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

// Members are built in the order they are declared: the world comes first because the rest is
// created in it, and the main object already has its camera and brain when a test adds a manager.
struct CameraManagerTest : ::testing::Test {
  FrameworkWorld world;
  ActionManager* actions = world.actions;
  engine::GameObject& mainObject = world.Create("main");
  engine::Camera* camera = mainObject.AddComponent<engine::Camera>();
  engine::CameraBrain* brain = mainObject.AddComponent<engine::CameraBrain>();
  // Kept in creation order, so index i is the rig of the i-th status passed to MakeManager; the
  // expected priority lists rely on this.
  std::vector<engine::VirtualCamera*> rigs;

  // One rig per listed moment, in order.
  CameraManager* MakeManager(const std::vector<Status>& moments) {
    // The rig list is filled after the component has been added but before the caller steps a
    // frame. The same status may be given more than once, which yields several rigs for one
    // moment.
    auto* manager = world.Create("cameras").AddComponent<CameraManager>();
    for (Status moment : moments) {
      auto* rig = world.Create("rig").AddComponent<engine::VirtualCamera>();
      rigs.push_back(rig);
      manager->virtualCameras.push_back({moment, rig});
    }
    return manager;
  }
  std::vector<int> Priorities() const {
    std::vector<int> out;
    for (auto* rig : rigs) out.push_back(rig->Priority());
    return out;
  }
};

// The rows run on one manager without a reset, so each also proves that the rigs raised by the row
// before are lowered again: after InGameCamera gives {1, 10, 10, 1, 1}, WinCamera must give {1, 1,
// 1, 10, 1}. None raises nothing.
TEST_F(CameraManagerTest, SetCameraStatusRaisesTheRigsOfTheMomentOnly) {
  CameraManager* manager =
      MakeManager({Status::StartCamera, Status::InGameCamera, Status::InGameCamera, Status::WinCamera, Status::LostCamera});
  struct Case {
    Status status;
    std::vector<int> priorities;
  };
  const std::vector<Case> cases = {
      {Status::InGameCamera, {1, 10, 10, 1, 1}}, {Status::WinCamera, {1, 1, 1, 10, 1}},
      {Status::StartCamera, {10, 1, 1, 1, 1}},   {Status::None, {1, 1, 1, 1, 1}},
      {Status::LostCamera, {1, 1, 1, 1, 10}},
  };
  for (const Case& c : cases) {
    manager->SetCameraStatus(c.status);
    EXPECT_EQ(Priorities(), c.priorities) << static_cast<int>(c.status);
    EXPECT_EQ(manager->CurrentStatus(), c.status);
  }
  // The last row left only the lost rig raised, so this call lifts rigs 1 and 2 together from 1 to
  // 10. They tie, and the brain has to settle on index 2.
  manager->SetCameraStatus(Status::InGameCamera);
  EXPECT_EQ(brain->ChooseRig(), rigs[2]) << "of two raised rigs the one raised last drives the camera";
}

TEST(CameraManagerCycle, StatusFollowsTheGameMomentsWhateverTheCreationOrder) {
  struct Order {
    const char* name;
    bool coreFirst;
  };
  // Each order gets a world of its own, so handlers and status from the first pass cannot
  // influence the second.
  for (Order order : {Order{"core first", true}, Order{"cameras first", false}}) {
    SCOPED_TRACE(order.name);
    FrameworkWorld local;
    auto* actionManager = local.actions;
    local.Create("main").AddComponent<engine::Camera>();
    auto makeCore = [&] { return local.MakeCore(false); };
    // In the second pass this stays null until the manager exists, and the core is then made after
    // it.
    CoreManager* core = order.coreFirst ? makeCore() : nullptr;
    auto* manager = local.Create("cameras").AddComponent<CameraManager>();
    if (!core) core = makeCore();
    local.Step(2);
    struct Moment {
      const char* what;
      std::function<void()> act;
      Status expected;
    };
    // The moments form one sequence, each starting from the state left by the one before. WinGame
    // needs play to be running, and StartGame is accepted again only because the win ended play.
    // Loading a level returns the cameras to StartCamera without starting play here.
    const std::vector<Moment> moments = {
        {"before play", [] {}, Status::StartCamera},
        {"play starts", [&] { core->StartGame(); }, Status::InGameCamera},
        {"win", [&] { core->WinGame(); }, Status::WinCamera},
        {"next level loaded", [&] { actionManager->OnNewLevelLoaded.Raise(); }, Status::StartCamera},
        {"play starts again", [&] { core->StartGame(); }, Status::InGameCamera},
        {"loss", [&] { core->LostGame(); }, Status::LostCamera},
    };
    for (const Moment& moment : moments) {
      moment.act();
      local.Step(1);
      EXPECT_EQ(manager->CurrentStatus(), moment.expected) << moment.what;
    }
  }
}

// The test above shows that a level load alone leads to StartCamera. With a core that starts play
// by itself, the in-game camera must be the one left after the frame, whichever of the two
// components was created first.
TEST(CameraManagerCycle, AutomaticStartOnALevelLoadEndsOnTheInGameCameraInBothOrders) {
  for (bool coreFirst : {true, false}) {
    FrameworkWorld local;
    auto* actionManager = local.actions;
    auto makeCore = [&] { local.MakeCore(true); };
    if (coreFirst) makeCore();
    auto* manager = local.Create("cameras").AddComponent<CameraManager>();
    if (!coreFirst) makeCore();
    local.Step(2);
    actionManager->OnNewLevelLoaded.Raise();
    local.Step(1);
    EXPECT_EQ(manager->CurrentStatus(), Status::InGameCamera) << (coreFirst ? "core first" : "cameras first");
  }
}

// Uses the plain World, which gets neither a main camera nor an ActionManager here. The point {0,
// 0, 10}, which counts as visible when the fixture's camera exists, is then reported as outside.
TEST(CameraManagerBare, MissingMainCameraOrActionManagerWarns) {
  World bare;
  auto* manager = bare.Create("cameras").AddComponent<CameraManager>();
  bare.Step(1);
  EXPECT_FALSE(manager->MainCamera());
  EXPECT_FALSE(manager->brain);
  EXPECT_TRUE(Logged(bare.log(), CameraManager::kNoMainCamera));
  EXPECT_TRUE(Logged(bare.log(), CameraManager::kNoActionManager));
  EXPECT_FALSE(CameraManager::IsPositionInCameraField({0, 0, 10}));
}

TEST_F(CameraManagerTest, DestroyedManagerIsNotCalled) {
  CameraManager* live = MakeManager({Status::InGameCamera});
  world.Step(1);
  // Nothing in the test assigns the brain: the manager has found the one on the main camera by
  // itself.
  EXPECT_EQ(live->brain.Get(), brain);
  // The frame after Destroy lets the removal take effect before the action is raised. The rigs are
  // separate objects and outlive the manager, so rig 0 can still show whether a handler raised it.
  world.scene().Destroy(*live);
  world.Step(1);
  actions->OnGameStarted.Raise();  // would touch the destroyed manager if its handler stayed
  EXPECT_EQ(rigs[0]->Priority(), CameraManager::PASSIVE_VALUE);
}

// Rigs 0 and 2 share a status and rig 1 has another. Follow and look-at targets are set
// independently, so setting one kind for a moment must leave the other kind, and the rigs of other
// moments, at null.
TEST_F(CameraManagerTest, FollowAndLookAtTargetsGoToTheRigsOfOneMoment) {
  CameraManager* manager = MakeManager({Status::InGameCamera, Status::WinCamera, Status::InGameCamera});
  auto& ball = world.Create("ball");
  manager->SetFollowTarget(Status::InGameCamera, &ball);
  manager->SetLookAtTarget(Status::WinCamera, &ball);
  EXPECT_EQ(rigs[0]->FollowTarget().Get(), &ball);
  EXPECT_EQ(rigs[1]->FollowTarget().Get(), nullptr);
  EXPECT_EQ(rigs[2]->FollowTarget().Get(), &ball);
  EXPECT_EQ(rigs[1]->LookAtTarget().Get(), &ball);
  EXPECT_EQ(rigs[0]->LookAtTarget().Get(), nullptr);
}

TEST_F(CameraManagerTest, ScreenFieldIsStrictOnItsEdges) {
  // The camera at the origin looks along +z; a point straight ahead is at the screen's middle.
  EXPECT_TRUE(CameraManager::IsPositionInCameraField({0, 0, 10}));
  // For each edge the other coordinate is 100, well inside the screen, so that only the edge under
  // test can decide the answer. The third component is the distance from the camera.
  EXPECT_FALSE(CameraManager::IsPositionInCameraField(camera->ScreenToWorldPoint({0, 100, 10}))) << "left edge";
  EXPECT_FALSE(CameraManager::IsPositionInCameraField(camera->ScreenToWorldPoint({100, 0, 10}))) << "bottom edge";
  EXPECT_TRUE(CameraManager::IsPositionInCameraField(camera->ScreenToWorldPoint({1, 1, 10})));
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  EXPECT_FALSE(CameraManager::IsPositionInCameraField(camera->ScreenToWorldPoint({width, 100, 10}))) << "right edge";
  EXPECT_FALSE(CameraManager::IsPositionInCameraField(camera->ScreenToWorldPoint({100, height, 10}))) << "top edge";
  EXPECT_TRUE(CameraManager::IsPositionInCameraField(camera->ScreenToWorldPoint({width - 1, height - 1, 10})));
  EXPECT_TRUE(CameraManager::IsPositionInCameraField({0, 0, -10})) << "depth is not considered: behind counts";
}

// The expected offset is ratio * moved - moved. With ratio 0.5 and the ball going from 3 to 5,
// that is 1 - 2 = -1, which puts the rig at x 4, half of the ball's movement. The authored x of 5
// does not enter the result, while the y offsets stay as they were.
TEST_F(CameraManagerTest, RatioAlignerMovesTheRigByItsShareOfTheAimMovement) {
  CoreManager* core = world.MakeCore(false);
  auto& ball = world.Create("ball");
  ball.transform().SetPosition({3, 0, 0});
  struct Case {
    float ratio;
    float moved;
    float offsetX;
  };
  const std::vector<Case> cases = {{0.5f, 2, -1}, {1, 2, 0}, {0, 2, -2}, {0.25f, -4, 3}};
  for (const Case& c : cases) {
    auto& rigObject = world.Create("rig");
    auto* rig = rigObject.AddComponent<engine::VirtualCamera>();
    rig->SetFollowTarget(&ball);
    rig->SetLookAtTarget(&ball);
    rig->Body().followOffset = {5, 1, -10};
    rig->Aim().aimOffset = {5, 2, 0};
    auto* aligner = rigObject.AddComponent<CameraRatioAligner>();
    aligner->ratio = c.ratio;
    world.Step(1);
    // The row before left the ball at 100. It has to be back at 3 before StartGame, because the
    // movement is measured from where the ball is when play starts.
    ball.transform().SetPosition({3, 0, 0});
    core->StartGame();
    ball.transform().SetPosition({3 + c.moved, 0, 0});
    world.Step(1);
    EXPECT_FLOAT_EQ(rig->Body().followOffset.x, c.offsetX) << "ratio " << c.ratio;
    EXPECT_FLOAT_EQ(rig->Aim().aimOffset.x, c.offsetX) << "ratio " << c.ratio;
    EXPECT_FLOAT_EQ(rig->Body().followOffset.y, 1);
    EXPECT_FLOAT_EQ(rig->Aim().aimOffset.y, 2);
    // Ending play freezes the offsets, and it also lets the next row call StartGame without being
    // refused.
    core->WinGame();
    ball.transform().SetPosition({100, 0, 0});
    world.Step(1);
    EXPECT_FLOAT_EQ(rig->Body().followOffset.x, c.offsetX) << "after play the last offsets stay";
    // Removes this row's rig and aligner, so that the next StartGame concerns only the new pair.
    world.scene().Destroy(rigObject);
    world.Step(1);
  }
}

TEST_F(CameraManagerTest, RatioAlignerWithDifferentTargetsLogsAndRemovesItself) {
  CoreManager* core = world.MakeCore(false);
  auto& ball = world.Create("ball");
  auto& other = world.Create("other");
  auto& rigObject = world.Create("rig");
  auto* rig = rigObject.AddComponent<engine::VirtualCamera>();
  rig->SetFollowTarget(&ball);
  rig->SetLookAtTarget(&other);
  rig->Body().followOffset = {5, 0, -10};
  rigObject.AddComponent<CameraRatioAligner>();
  world.Step(1);
  core->StartGame();
  ball.transform().SetPosition({4, 0, 0});
  world.Step(2);
  EXPECT_TRUE(Logged(world.log(), CameraRatioAligner::kTargetsDiffer));
  // Only the aligner goes; the object and its VirtualCamera remain, and the offset is read from
  // that rig below.
  EXPECT_EQ(rigObject.GetComponent<CameraRatioAligner>(), nullptr);
  EXPECT_FLOAT_EQ(rig->Body().followOffset.x, 5) << "the rig keeps its authored offsets";
  // Play is still running, so it must be ended first or StartGame would be refused and raise
  // nothing.
  core->WinGame();
  core->StartGame();  // the removed aligner's handler is never called
  world.Step(1);
}

// A share from a file is held to what a rig can be moved by: 3e38 (it loaded before) moved the
// rig's offsets, and the camera with them, to an infinite x at the aim's first step.
TEST(CameraRatioAlignerFile, TheShareIsHeldToItsRange) {
  struct Case {
    const char* ratio;
    const char* error;  // empty: it loads
  };
  // Both bounds are allowed values, as the last two rows show. The aligner is the second component
  // of the first object, hence components/1 in the path. 3e38 still fits in a float, so it is the
  // range that rejects it.
  const Case cases[] = {{"3e38", "/objects/0/components/1/ratio: expected a number from -100 to 100, got 3e+38"},
                        {"-101", "/objects/0/components/1/ratio: expected a number from -100 to 100, got -101"},
                        {"100", ""},
                        {"-100", ""}};
  for (const Case& c : cases) {
    engine::ComponentRegistry registry;
    // The text names one platform component and one framework component, so both sets are
    // registered before the reader looks up their types.
    engine::RegisterPlatformComponents(registry);
    RegisterFrameworkComponents(registry);
    World world;
    std::string error;
    try {
      engine::ObjectTreeReader(registry, nullptr)
          .Read(engine::ParseJsonText(std::string(R"({"objects": [{"name": "Rig", "components": [{"type": "VirtualCamera"},
                  {"type": "CameraRatioAligner", "ratio": )") + c.ratio + "}]}]}"),
                engine::ObjectTreeReader::Shape::Scene)
          ->Build(world.scene());
    } catch (const engine::LoadError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.ratio;
  }
}

}  // namespace
