#include "game/bonus/BonusBench.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/bonus/BonusTimeManager.h"
#include "game/bonus/CatcherBonusPoint.h"
#include "game/bonus/CountDowner.h"
#include "platform/core/Time.h"
#include "platform/physics2d/CircleCollider2D.h"

namespace bonus_test {

namespace {
// The bonusTimes text is pasted in as raw JSON, so callers pass a whole array. Fill comes before
// Label among the panel's children, and the panel tests fetch them by that index.
std::string TimerJson(const std::string& bonusTimes) {
  return R"({"objects": [{"id": "timer", "name": "BonusTimer", "components": [
      {"type": "BonusTimeManager", "bonusTimes": )" + bonusTimes + R"(},
      {"type": "BonusTriggeredTimerUI", "objToOpen": {"object": "panel"}}],
    "children": [{"id": "panel", "name": "Panel", "active": false, "scale": [0, 0, 0],
      "components": [{"type": "CountDowner", "image": {"component": "fill"}, "text": {"component": "label"}}],
      "children": [
        {"id": "fill", "name": "Fill", "components": [{"type": "Image", "imageType": "Filled"}]},
        {"id": "label", "name": "Label", "components": [{"type": "UITextMesh"}]}]}]}]})";
}
}  // namespace

BonusBench::BonusBench(int boardCount, const std::string& bonusTimes) : bench(boardCount) {
  NoTemplateActionManager& hub = bench.hub();
  auto note = [this](const std::string& what) {
    heard.push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
  };
  // Listeners are added before the bonus objects exist, so an action raised while those are being
  // built is recorded too.
  hub.BonusStarted.Add([note](BonusTypes kind) { note("BonusStarted(" + std::to_string(static_cast<int>(kind)) + ")"); });
  hub.BonusEnded.Add([note] { note("BonusEnded"); });
  hub.BonusBallTriggered.Add([note] { note("BonusBallTriggered"); });

  bench.w.WriteTemplate("BonusRoot", R"({"objects": [{"name": "BonusRoot",
    "components": [{"type": "CatcherBonusPoint", "minTime": 30, "maxTime": 40}]}]})");
  bench.w.WriteTemplate("BonusTimer", TimerJson(bonusTimes));
  root = &bench.w.Build("BonusRoot");
  bench.controller->transform().SetParent(&root->transform());
  timerObject = &bench.w.Build("BonusTimer");
  panelObject = &timerObject->transform().Child(0).gameObject();

  ballStandIn = &bench.w.world.Create("BallStandIn");
  ballStandIn->SetTag("Ball");
  // Far away from the boards at x = -1 and 1, so physics does not bring it into a catcher by
  // itself.
  ballStandIn->transform().SetPosition({100, 100, 0});
  ballStandIn->AddComponent<engine::CircleCollider2D>();
}

CatcherBonusPoint& BonusBench::offers() const { return *root->GetComponent<CatcherBonusPoint>(); }
BonusTimeManager& BonusBench::timer() const { return *timerObject->GetComponent<BonusTimeManager>(); }
CountDowner& BonusBench::countDowner() const { return *panelObject->GetComponent<CountDowner>(); }

std::vector<BallCatcher*> BonusBench::Catchers() const {
  return bench.board().GetComponentsInChildren<BallCatcher>();
}

// Throws instead of using a test assertion because it has to return a reference. Callers can wrap
// it in EXPECT_NO_THROW to check that exactly one offer exists.
BallCatcher& BonusBench::OfferedCatcher() const {
  BallCatcher* offered = nullptr;
  for (BallCatcher* catcher : Catchers()) {
    if (!catcher->doesHaveUpgrade) continue;
    if (offered) throw std::runtime_error("two catchers carry an offer");
    offered = catcher;
  }
  if (!offered) throw std::runtime_error("no catcher of the board on show carries an offer");
  return *offered;
}

void BonusBench::DropBallInto(BallCatcher& catcher) {
  catcher.OnTriggerEnter2D(*ballStandIn->GetComponent<engine::CircleCollider2D>());
}

// Matches by prefix, since entries carry more than the name: "BonusEnded" finds "BonusEnded@12".
// The order of raising is kept.
std::vector<std::string> BonusBench::Heard(const std::string& action) const {
  std::vector<std::string> found;
  for (const std::string& h : heard)
    if (h.rfind(action, 0) == 0) found.push_back(h);
  return found;
}

}  // namespace bonus_test
