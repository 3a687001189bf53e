/*
 * Builds the scene the board-level tests run in, by writing JSON templates and then instantiating
 * them. The helper functions turn a board count into matching templates for the boards, the
 * controller and the camera rig, and the constructor puts a hub with recording handlers in place
 * before it builds from them. Note stamps what the handlers hear with the frame number, so tests
 * can compare order and timing as plain strings.
 */
#include "game/board/BoardLevelBench.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Time.h"

namespace routes_test {

namespace {

// Number 3 gives "Board3" with a "Drop3" below it, so a test can tell from the drop point's name
// which board the spawner took it from. The pin and the catchers have the same names on all
// boards.
std::string BoardJson(int number) {
  const std::string n = std::to_string(number);
  return R"({"objects": [{"id": "board", "name": "Board)" + n + R"(", "position": [5, 5],
    "children": [
      {"id": "drop", "name": "Drop)" + n + R"(", "position": [0, 4], "components": [{"type": "BallDropPosition"}]},
      {"id": "pin", "name": "Pin", "position": [0, 1], "components": [{"type": "CircleCollider2D", "radius": 0.1}]},
      {"id": "left", "name": "Catcher", "position": [-1, -2], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.5]}, {"type": "MeshRenderer"},
        {"type": "BallCatcher", "rend": {"component": "left", "type": "MeshRenderer"}}]},
      {"id": "right", "name": "Catcher", "position": [1, -2], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.5]}, {"type": "MeshRenderer"},
        {"type": "BallCatcher", "rend": {"component": "right", "type": "MeshRenderer"}}]}]}]})";
}

// The order of reruzuBoards is the level order, level 1 first, and the names must match the
// templates the constructor writes.
std::string ControllerJson(int boardCount, const std::string& pachinkoUpgrades) {
  std::string boards;
  for (int i = 1; i <= boardCount; ++i)
    boards += (i > 1 ? ", " : "") + std::string(R"({"template": "Board)") + std::to_string(i) + R"("})";
  return R"({"objects": [{"name": "BoardController", "components": [
    {"type": "BoardBallController"},
    {"type": "BallSpawner", "ballObj": {"template": "Ball"}, "bonusBallObj": {"template": "Ball"}},
    {"type": "UpgradeController", "pachinkoUpgrades": )" + pachinkoUpgrades + R"(},
    {"type": "BoardLevelController", "reruzuBoards": [)" + boards + R"(]},
    {"type": "BallCatcherColorMaker", "gradient": {"mode": "Blend",
      "colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#0000FF", "time": 1}],
      "alphaKeys": [{"alpha": 1, "time": 0}]}}]}]})";
}

// For four boards z reads -10, -12, -14, -16: one entry per level.
std::string CameraRigJson(int boardCount) {
  std::string z;
  for (int i = 0; i < boardCount; ++i) z += (i ? ", " : "") + std::to_string(-10 - 2 * i);
  return R"({"objects": [{"id": "rig", "name": "CameraRig",
    "components": [{"type": "CameraPositionSetter", "cameraTransform": {"object": "camera"}, "zPositions": [)" + z +
         R"(]}],
    "children": [{"id": "camera", "name": "Camera", "position": [0, 0, -5]}]}]})";
}

}  // namespace

BoardLevelBench::BoardLevelBench(int boardCount, const std::string& pachinkoUpgrades) {
  w.WriteTemplate("Ball", R"({"objects": [{"name": "Ball", "tag": "Ball",
    "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.1}]}]})");
  for (int i = 1; i <= boardCount; ++i) w.WriteTemplate("Board" + std::to_string(i), BoardJson(i));
  w.WriteTemplate("Controller", ControllerJson(boardCount, pachinkoUpgrades));
  w.WriteTemplate("CameraRig", CameraRigJson(boardCount));

  hubObject = &w.world.Create("Hub");
  NoTemplateActionManager& hub = *hubObject->AddComponent<NoTemplateActionManager>();
  // The handlers are added before the controller is built, so start-up events are noted as well.
  // They hold this, so the bench has to stay where it was constructed.
  hub.BoardUpdated.Add([this] { Note("BoardUpdated"); });
  hub.MaxBoardReached.Add([this] { Note("MaxBoardReached"); });
  hub.IncomeUpdated.Add([this] { Note("IncomeUpdated"); });
  // PrintToString gives 85 or 77.5, where std::to_string would pad to six decimals and break the
  // expected strings.
  hub.MoneyChanged.Add([this](float money) { Note("MoneyChanged(" + testing::PrintToString(money) + ")"); });
  hub.OnBallRegained.Add([this](int count) { Note("OnBallRegained(" + std::to_string(count) + ")"); });
  controller = &w.Build("Controller");
  cameraRig = &w.Build("CameraRig");
}

engine::GameObject& BoardLevelBench::board() const {
  engine::GameObject* shown = boards().CurrentlyActiveBoard();
  if (!shown) throw std::runtime_error("no board is on show");
  return *shown;
}

void BoardLevelBench::Note(const std::string& what) {
  events.push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
}

}  // namespace routes_test
