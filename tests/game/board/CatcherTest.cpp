/*
 * Checks how a catcher values, pays for and shows the balls that enter it, along with the payout
 * popup and the colouring of the row. The fixtures build a fresh board, step the world so that the
 * components start, and then hand balls to the trigger handler or let them fall through physics.
 * Results are read from the hub's wallet, the journal, texts, particles, tweens and materials.
 * Income level and ball total are stored preferences that outlive a board, so the fixtures store
 * them before creating the components that depend on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardTestWorld.h"
#include "game/board/BallCatcher.h"
#include "game/board/BallCatcherColorMaker.h"
#include "game/board/BallSpawner.h"
#include "game/board/CatchPayoutPopup.h"
#include "game/board/NoTemplateActionManager.h"
#include "game/economy/UpgradeController.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/text/NumberFormat.h"

using board_test::BoardWorld;
using board_test::HeardList;
using board_test::HubJournal;
using DefaultNamespace::UpgradePaths;
using engine::GameObject;

namespace {

// A catcher as a board authors one: a trigger, its body, its value text, three particle
// systems and three markers (two for DoublePoint, one for FreeBalls), all inactive at first.
std::string CatcherJson(float startMoney = 2.5f, int maxEmission = 50, bool optionalParticles = true,
                        const std::string& moreFields = "") {
  // This piece and moreFields sit in the middle of the field list, so text put there has to end
  // with its own comma.
  const std::string optional = optionalParticles
                                   ? R"("touchParticle": {"component": "touch"}, "upgradeCaughtParticle": {"component": "caught"},)"
                                   : "";
  return R"({"objects": [{"id": "catcher", "name": "Catcher", "components": [
      {"type": "BoxCollider2D", "size": [2, 0.5], "isTrigger": true},
      {"type": "MeshRenderer"},
      {"type": "BallCatcher", "startMoneyAmount": )" +
         std::to_string(startMoney) + R"(, "maxParticleEmission": )" + std::to_string(maxEmission) + "," + optional +
         moreFields +
         R"( "moneyText": {"component": "text"}, "rend": {"component": "catcher"},
       "bonusParticle": {"component": "bonus"},
       "_objectAndBonusTypes": [{"type": "DoublePoint", "obj": {"object": "double"}},
                                {"type": "FreeBalls", "obj": {"object": "free"}},
                                {"type": "DoublePoint", "obj": {"object": "double2"}}]}],
    "children": [
      {"id": "text", "name": "Text", "components": [{"type": "TextMesh"}]},
      {"id": "touch", "name": "Touch", "components": [{"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0}]},
      {"id": "bonus", "name": "Bonus", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"id": "caught", "name": "Caught", "components": [{"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0}]},
      {"id": "double", "name": "DoubleSign", "active": false},
      {"id": "free", "name": "FreeSign", "active": false},
      {"id": "double2", "name": "DoubleGlow", "active": false}]}]})";
}

// Looks at direct children only and does not skip inactive ones, so hidden markers are found too.
// A wrong name throws at once instead of handing back null.
GameObject& Child(const GameObject& parent, std::string_view name) {
  for (const engine::Transform* child : parent.transform().Children())
    if (child->gameObject().Name() == name) return child->gameObject();
  throw std::runtime_error("no child " + std::string(name));
}

// The hub, the upgrade levels (Income stored at `incomeLevel`) and `count` catchers 3 units
// apart, started; plus stand-in colliders tagged as the board's bodies, far from everything,
// for handing to the catchers' trigger handler directly.
struct CatcherBoard {
  explicit CatcherBoard(int incomeLevel = 1, const std::string& catcherJson = CatcherJson(), int count = 1) {
    // Stored before any catcher exists, so the first value a catcher works out already uses this
    // level.
    engine::Prefs::SetInt("Income", incomeLevel);
    hub = &board.AddHub();
    board.world.Create("journal").AddComponent<HubJournal>(heard);
    upgrades = board.world.Create("upgrades").AddComponent<UpgradeController>();
    upgrades->pachinkoUpgrades = {PachinkoUpgrade{.path = UpgradePaths::Income, .startingValue = 10, .multiplier = 1.5f}};
    board.WriteTemplate("Catcher", catcherJson);
    for (int i = 0; i < count; ++i) {
      GameObject& catcher = board.Instantiate("Catcher");
      catcher.transform().SetPosition({3.f * static_cast<float>(i), 0, 0});
      catchers.push_back(catcher.GetComponent<BallCatcher>());
    }
    // This step starts the components. What they announce while starting is then dropped, so that
    // tests can compare the journal with exact lists of their own events.
    board.world.Step();
    heard.clear();
  }

  // Each call places its body one unit further along (x = 100, 101, 102), so circles of radius 0.1
  // touch neither each other nor a catcher. The position is set before the collider is added, so
  // the collider does not start out at the origin, inside the first catcher.
  engine::Collider2D& Body(const std::string& tag) {
    GameObject& body = board.world.Create(tag);
    body.transform().SetPosition({100.f + static_cast<float>(bodies++), 100, 0});
    body.SetTag(tag);
    return *body.AddComponent<engine::CircleCollider2D>(0.1f);
  }
  static std::string Text(const BallCatcher& c) {
    return c.gameObject().GetComponentInChildren<engine::TextMesh>(true)->GetText();
  }
  static engine::ParticleSystem& Particles(const BallCatcher& c, std::string_view child) {
    return *Child(c.gameObject(), child).GetComponent<engine::ParticleSystem>();
  }
  float Wallet() const { return hub->newMoney(); }

  HeardList heard;  // before the world: teardown may still reach the journal
  BoardWorld board;
  NoTemplateActionManager* hub = nullptr;
  UpgradeController* upgrades = nullptr;
  std::vector<BallCatcher*> catchers;
  int bodies = 0;
};

// The expected values follow base * (1 + step * (level - 1)), with a step of 0.1 unless the
// template gives one. Level 2 is 2.5 * 1.1 = 2.75 and level 11 is 2.5 * 2 = 5. The authored case
// is 2 * (1 + 1 * 2) = 6, which shows that the step is a share of the base; adding 1 per level
// would give 4. DoublePoint doubles the result, so 2.75 becomes 5.50.
TEST(CatcherValue, FollowsTheIncomeLevelAndTheDoublePointBonus) {
  struct Case {
    const char* what;
    int incomeLevel;
    std::function<void(CatcherBoard&)> during;
    std::string text;
    float pays;
    std::string catcher = CatcherJson();
  };
  const auto start = [](BonusTypes type) { return [type](CatcherBoard& b) { b.hub->BonusStarted.Raise(type); }; };
  const Case cases[] = {
      {"level 1", 1, [](CatcherBoard&) {}, "$2.50", 2.5f},
      {"level 2", 2, [](CatcherBoard&) {}, "$2.75", 2.75f},
      {"level 11", 11, [](CatcherBoard&) {}, "$5.00", 5.f},
      {"an authored base and step, level 3", 3, [](CatcherBoard&) {}, "$6.00", 6.f,
       CatcherJson(2, 50, true, R"( "incomeMultiplierAmount": 1,)")},
      {"DoublePoint at level 1", 1, start(BonusTypes::DoublePoint), "$5.00", 5.f},
      {"DoublePoint at level 2", 2, start(BonusTypes::DoublePoint), "$5.50", 5.5f},
      {"FreeBalls changes nothing", 2, start(BonusTypes::FreeBalls), "$2.75", 2.75f},
      {"a DoublePoint bonus that ended", 1,
       [](CatcherBoard& b) {
         b.hub->BonusStarted.Raise(BonusTypes::DoublePoint);
         b.hub->BonusEnded.Raise();
       },
       "$2.50", 2.5f},
      {"an Income purchase", 1,
       [](CatcherBoard& b) {
         // Storing the level is not enough: the catcher recomputes when IncomeUpdated is raised,
         // not when the preference changes.
         engine::Prefs::SetInt("Income", 2);
         b.hub->IncomeUpdated.Raise();
       },
       "$2.75", 2.75f},
      {"a FreeBalls start does not recompute, its end does", 1,
       [](CatcherBoard& b) {
         engine::Prefs::SetInt("Income", 2);  // stored, not announced
         b.hub->BonusStarted.Raise(BonusTypes::FreeBalls);
         EXPECT_EQ(CatcherBoard::Text(*b.catchers[0]), "$2.50");
         // Level 2 is stored by now but the text still says $2.50. The end of any bonus makes the
         // catcher recompute from the stored level, which gives $2.75.
         b.hub->BonusEnded.Raise();
       },
       "$2.75", 2.75f},
  };
  for (const Case& c : cases) {
    CatcherBoard b(c.incomeLevel, c.catcher);
    c.during(b);
    BallCatcher& catcher = *b.catchers[0];
    EXPECT_EQ(CatcherBoard::Text(catcher), c.text) << c.what;
    catcher.OnTriggerEnter2D(b.Body("Ball"));
    EXPECT_EQ(b.Wallet(), c.pays) << c.what;
    catcher.OnTriggerEnter2D(b.Body("BonusBall"));
    EXPECT_EQ(b.Wallet(), 2 * c.pays) << c.what << ": bonus balls count alike";
    // MoneyGained carries the running total, not the single payment, hence 2.5 and then 5 for two
    // balls at level 1.
    EXPECT_EQ(HubJournal::ValuesOf(b.heard, "MoneyGained"), (std::vector<float>{c.pays, 2 * c.pays})) << c.what;
  }
}

TEST(CatcherValue, IsWrittenInTheDevicesNumberFormat) {
  struct CommaDevice {  // a device that writes 2,75; put back even when the test fails
    CommaDevice() { engine::NumberFormat::SetDecimalSeparator(','); }
    ~CommaDevice() { engine::NumberFormat::SetDecimalSeparator('.'); }
  } device;
  // The catcher writes its text while the board starts, so the separator has to be changed before
  // the board is built.
  CatcherBoard b(2);
  EXPECT_EQ(CatcherBoard::Text(*b.catchers[0]), "$2,75");
}

TEST(CatcherTrigger, OnlyBallsAndBonusBallsCount) {
  struct Case {
    const char* tag;
    float pays;
    int punches;
  };
  const Case cases[] = {{"Ball", 2.5f, 1}, {"BonusBall", 2.5f, 1}, {"Untagged", 0, 0}, {"Pin", 0, 0}};
  for (const Case& c : cases) {
    CatcherBoard b;
    // No step runs between this entry and the checks, so the live tweens and particles are what
    // this one entry started. A catch worth 2.50 bursts into 3 particles; a body with another tag
    // starts nothing.
    b.catchers[0]->OnTriggerEnter2D(b.Body(c.tag));
    EXPECT_EQ(b.Wallet(), c.pays) << c.tag;
    EXPECT_EQ(b.board.world.engine().tweens().LiveCount(), static_cast<std::size_t>(c.punches)) << c.tag;
    EXPECT_EQ(CatcherBoard::Particles(*b.catchers[0], "Touch").ParticleCount(), c.punches ? 3u : 0u) << c.tag;
  }
}

TEST(CatcherTrigger, PayBurstIsTheValueRoundedUpWithinOneToTheMaximum) {
  struct Case {
    float value;
    int maxEmission;
    std::size_t particles;
  };
  // 2.25 and 2.75 both round up to 3, 0 is lifted to 1 and 120 is cut to 50. The last case has a
  // maximum of its own, so 7 is cut to 5; a limit fixed at 50 would fail there.
  const Case cases[] = {{2.75f, 50, 3}, {2.25f, 50, 3}, {0.2f, 50, 1}, {120, 50, 50}, {3, 50, 3},
                        {49.5f, 50, 50}, {0, 50, 1}, {7, 5, 5}};
  for (const Case& c : cases) {
    CatcherBoard b(1, CatcherJson(c.value, c.maxEmission));
    b.catchers[0]->OnTriggerEnter2D(b.Body("Ball"));
    // Touch has an emission rate of 0 in the template, so the count is the burst alone.
    EXPECT_EQ(CatcherBoard::Particles(*b.catchers[0], "Touch").ParticleCount(), c.particles)
        << "value " << c.value << ", at most " << c.maxEmission;
    // The maximum limits the particles, not the money: a value of 120 still pays 120.
    EXPECT_EQ(b.Wallet(), c.value);
  }
}

// A bonus takes two balls to play out: the first starts it on the hub and clears it from its
// carrier, the second is paid. The neighbour shows which effects stay with one catcher (the
// markers) and which reach the whole row (the doubled value).
TEST(CatcherBonus, TheBallThatTakesItPaysNothingAndTheNextOnePays) {
  struct Case {
    BonusTypes kind;
    std::vector<std::string> markers;  // shown while the catcher carries the bonus
    float nextPays;
  };
  const Case cases[] = {{BonusTypes::DoublePoint, {"DoubleSign", "DoubleGlow"}, 5.f},
                        {BonusTypes::FreeBalls, {"FreeSign"}, 2.5f}};
  for (const Case& c : cases) {
    const std::string kind = c.kind == BonusTypes::DoublePoint ? "DoublePoint" : "FreeBalls";
    CatcherBoard b(1, CatcherJson(), 2);
    BallCatcher& carrier = *b.catchers[0];
    BallCatcher& neighbour = *b.catchers[1];
    const auto shown = [](const BallCatcher& catcher) {
      std::vector<std::string> names;
      // The names are tried in this fixed order, so the marker lists in the cases have to follow
      // it.
      for (const char* marker : {"DoubleSign", "FreeSign", "DoubleGlow"})
        if (Child(catcher.gameObject(), marker).ActiveSelf()) names.emplace_back(marker);
      return names;
    };

    // AddBonus only marks the catcher. The hub hears of the bonus when a ball takes it, which is
    // why the journal below holds a single BonusStarted.
    carrier.AddBonus(c.kind);
    EXPECT_TRUE(carrier.doesHaveUpgrade) << kind;
    EXPECT_EQ(carrier.currentBonusType, c.kind) << kind;
    EXPECT_EQ(shown(carrier), c.markers) << kind;
    EXPECT_TRUE(shown(neighbour).empty()) << kind << ": each copy has markers of its own";
    EXPECT_FALSE(Child(carrier.gameObject(), "Text").ActiveSelf()) << kind << ": the marker shows instead";
    EXPECT_TRUE(CatcherBoard::Particles(carrier, "Bonus").IsPlaying()) << kind;

    carrier.OnTriggerEnter2D(b.Body("Ball"));
    EXPECT_EQ(b.Wallet(), 0.f) << kind << ": the ball that takes the bonus pays nothing";
    EXPECT_EQ(HubJournal::ValuesOf(b.heard, "BonusStarted"), std::vector<float>{static_cast<float>(c.kind)}) << kind;
    EXPECT_FALSE(carrier.doesHaveUpgrade) << kind;
    EXPECT_TRUE(shown(carrier).empty()) << kind;
    EXPECT_TRUE(Child(carrier.gameObject(), "Text").ActiveSelf()) << kind;
    EXPECT_FALSE(CatcherBoard::Particles(carrier, "Bonus").IsPlaying()) << kind;
    EXPECT_TRUE(CatcherBoard::Particles(carrier, "Caught").IsPlaying()) << kind;
    EXPECT_EQ(CatcherBoard::Particles(carrier, "Touch").ParticleCount(), 0u) << kind;
    EXPECT_EQ(b.board.world.engine().tweens().LiveCount(), 1u) << kind << ": the catch still punches";

    // Both catchers follow the hub's announcement, so with DoublePoint both say $5.00 although
    // only one of them carried the bonus.
    EXPECT_EQ(CatcherBoard::Text(neighbour), CatcherBoard::Text(carrier)) << kind << ": the whole row";
    carrier.OnTriggerEnter2D(b.Body("Ball"));
    EXPECT_EQ(b.Wallet(), c.nextPays) << kind;
    EXPECT_EQ(HubJournal::ValuesOf(b.heard, "BonusStarted").size(), 1u) << kind << ": taken once";
  }
}

TEST(CatcherBonus, MissingOptionalParticlesAreSkipped) {
  // Without touchParticle and upgradeCaughtParticle, the first ball passes the place where the pay
  // burst would play and the second the place where the caught effect would.
  CatcherBoard b(1, CatcherJson(2.5f, 50, false));
  BallCatcher& catcher = *b.catchers[0];
  catcher.OnTriggerEnter2D(b.Body("Ball"));
  EXPECT_EQ(b.Wallet(), 2.5f);
  catcher.AddBonus(BonusTypes::DoublePoint);
  catcher.OnTriggerEnter2D(b.Body("Ball"));
  EXPECT_EQ(HubJournal::ValuesOf(b.heard, "BonusStarted"), std::vector<float>{0});
  EXPECT_EQ(CatcherBoard::Text(catcher), "$5.00");
  EXPECT_TRUE(b.board.world.log().Errors().empty());
}

// Markers point into the board they are authored in; a file outside any scene cannot name one.
struct MarkerSettings {
  std::vector<ObjectAndBonusType> markers;
};

TEST(CatcherMarkers, ASettingsAssetCannotHoldThemAndSaysWhy) {
  BoardWorld board;
  board.registry.RegisterPlain<MarkerSettings>("MarkerSettings").Field("markers", &MarkerSettings::markers);
  std::filesystem::create_directories(board.library.Root() / "settings");
  // The unnamed stream closes the file at the end of this statement, so the text is on disk before
  // LoadSettings reads it.
  std::ofstream(board.library.Root() / "settings" / "Markers.json")
      << R"({"type": "MarkerSettings", "markers": [{"type": "FreeBalls", "obj": {"object": "sign"}}]})";
  EXPECT_EQ(board.library.LoadSettings<MarkerSettings>("Markers"), nullptr);
  // The path /markers/0/obj/object leads to the first entry of the list. Comparing the whole error
  // list also shows that nothing else was logged.
  EXPECT_EQ(board.world.log().Errors(),
            std::vector<std::string>{"assets/settings/Markers.json: /markers/0/obj/object: a reference to a scene object "
                                     "can only appear in a scene or template"});
}

// Balls from the board controller's drop point at (0, 4) fall through a catcher at (0, 1).
struct FallingBoard : CatcherBoard {
  // The base class has already started the hub and one catcher. The ball total is stored before
  // the controller is built, and a second step then starts the controller, whose own announcements
  // are cleared in turn.
  explicit FallingBoard(int total) {
    engine::Prefs::SetInt("total_ball_key", total);
    GameObject& controller = board.AddBoardController();
    spawner = controller.GetComponent<BallSpawner>();
    catchers[0]->transform().SetPosition({0, 1, 0});
    board.world.Step();
    heard.clear();
  }
  BallSpawner* spawner = nullptr;
};

TEST(CatcherPhysics, ABallFallingThroughPaysAndFallsOn) {
  FallingBoard b(2);
  b.spawner->SpawnBall();
  b.board.Run(1.5f);
  EXPECT_EQ(HubJournal::ValuesOf(b.heard, "MoneyGained"), std::vector<float>{2.5f});
  const auto balls = b.board.Tagged("Ball");
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_LT(balls[0]->transform().Position().y, 0.f) << "the catcher does not stop the ball";
}

TEST(CatcherPhysics, CatchesWithinAPunchJoinItAndAllPay) {
  struct Case {
    const char* what;
    int total;
    std::vector<float> tapsAt;
    int punches;
  };
  // With a total of 11 one tap drops two balls, and the second arrives while the first punch still
  // runs, so one punch serves both. With a total of 2 each tap drops one ball, and 0.3 s is long
  // enough for the first punch to end.
  const Case cases[] = {
      {"two balls of one burst, 0.1 s apart", 11, {0}, 1},
      {"two taps 0.3 s apart", 2, {0, 0.3f}, 2},
  };
  for (const Case& c : cases) {
    FallingBoard b(c.total);
    const engine::TweenRunner& tweens = b.board.world.engine().tweens();
    const double start = engine::Time::Clock();
    std::size_t nextTap = 0;
    int punches = 0;
    std::size_t running = 0, mostAtOnce = 0;
    for (int frame = 0; frame < 120; ++frame) {
      // The clock adds up frames of 1/60 s, so 0.3 s is reached after 18 of them. The small margin
      // keeps rounding from delaying that tap by a frame.
      if (nextTap < c.tapsAt.size() && engine::Time::Clock() - start >= c.tapsAt[nextTap] - 1e-4) {
        b.spawner->SpawnBall();
        ++nextTap;
      }
      b.board.world.Step();
      // A new punch shows as a rise in the live count. A catch that joins a running punch leaves
      // the count at 1, while a second tween on top would lift it to 2 and show up in mostAtOnce.
      if (tweens.LiveCount() > running) ++punches;
      running = tweens.LiveCount();
      mostAtOnce = std::max(mostAtOnce, running);
    }
    EXPECT_EQ(HubJournal::ValuesOf(b.heard, "MoneyGained"), (std::vector<float>{2.5f, 5.f})) << c.what;
    EXPECT_EQ(punches, c.punches) << c.what;
    EXPECT_EQ(mostAtOnce, 1u) << c.what;
    EXPECT_EQ(b.catchers[0]->transform().LocalPosition(), engine::Vector3(0, 1, 0)) << c.what << ": back in place";
    EXPECT_FALSE(b.catchers[0]->IsCatchingAnimation()) << c.what;
  }
}

TEST(CatcherLifetime, ADestroyedCatcherLeavesTheHubAndTheRestOfTheRow) {
  CatcherBoard b(1, CatcherJson(), 2);
  NoTemplateActionManager& hub = *b.hub;
  // Only the two catchers listen to IncomeUpdated, so exact counts work here. The bonus actions
  // have the journal as a listener too, so those are compared with their earlier counts.
  EXPECT_EQ(hub.IncomeUpdated.Count(), 2u);
  const std::size_t started = hub.BonusStarted.Count(), ended = hub.BonusEnded.Count();
  engine::Destroy(&b.catchers[0]->gameObject());
  b.board.world.Step();
  EXPECT_EQ(hub.IncomeUpdated.Count(), 1u);
  EXPECT_EQ(hub.BonusStarted.Count(), started - 1);
  EXPECT_EQ(hub.BonusEnded.Count(), ended - 1);
  // Had the destroyed catcher stayed subscribed, this would call into an object that is gone.
  hub.BonusStarted.Raise(BonusTypes::DoublePoint);
  EXPECT_EQ(CatcherBoard::Text(*b.catchers[1]), "$5.00");

  // A catcher that outlives the hub (a scene being torn down) leaves quietly.
  engine::Destroy(&hub.gameObject());
  b.board.world.Step();
  engine::Destroy(&b.catchers[1]->gameObject());
  b.board.world.Step();
  EXPECT_TRUE(b.board.world.log().Errors().empty());
  EXPECT_TRUE(b.board.world.log().Warnings().empty());
}

// The board controller with a black-to-white gradient; catchers are added under it in code.
constexpr std::string_view kColorMakerTemplate = R"({"objects": [{"name": "BoardController", "components": [
  {"type": "BallCatcherColorMaker", "gradient": {"mode": "Blend",
    "colorKeys": [{"color": "#000000", "time": 0}, {"color": "#FFFFFF", "time": 1}],
    "alphaKeys": [{"alpha": 1, "time": 0}]}}]}]})";

// Starts without template catchers and adds them by hand, so that a test decides their order,
// place and parent. They share one red material, a colour the black-to-white gradient cannot give,
// so painting the shared asset would show.
struct ColorBoard : CatcherBoard {
  ColorBoard() : CatcherBoard(1, CatcherJson(), 0) {
    controller = &board.Build("BoardController", kColorMakerTemplate);
    shared->SetMainColor({1, 0, 0});
  }
  BallCatcher& AddCatcher(GameObject& parent, float x) {
    GameObject& object = board.world.Create("catcher", &parent);
    object.transform().SetLocalPosition({x, 0, 0});
    auto* rend = object.AddComponent<engine::MeshRenderer>();
    rend->SetSharedMaterial(shared);  // one material asset for the whole row
    auto* catcher = object.AddComponent<BallCatcher>();
    catcher->rend = rend;
    return *catcher;
  }
  // Where along the gradient the catcher's colour lies (its red, on the black-to-white blend).
  static float ShadeOf(const BallCatcher& catcher) { return catcher.rend->RenderedMaterial().MainColor().r; }

  std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("CatcherMaterial");
  GameObject* controller = nullptr;
};

TEST(CatcherColors, FollowTheGradientFromLeftToRight) {
  struct Case {
    const char* what;
    std::vector<float> xs;      // in the order the catchers are found
    std::vector<float> shades;  // the gradient position each one gets
  };
  // Shades go by rank after sorting by x: rank / (count - 1), counting from 0. Of the five, x = 2
  // comes last and gets 4/4 = 1, and x = -1 comes second and gets 1/4 = 0.25. For x = 0, 1, 0 the
  // first 0 gets 0 and the other 1/2, so equal places still differ. A lone catcher would divide by
  // zero and takes 0 instead.
  const Case cases[] = {
      {"five catchers found out of order", {2, -1, 0, -2, 1}, {1, 0.25f, 0.5f, 0, 0.75f}},
      {"catchers at the same x keep the order they were found in", {0, 1, 0}, {0, 1, 0.5f}},
      {"a lone catcher takes the start colour", {3}, {0}},
  };
  for (const Case& c : cases) {
    ColorBoard b;
    // The row hangs under a child of the controller, so the search has to go deeper than its
    // direct children.
    GameObject& board = b.board.world.Create("board", b.controller);
    std::vector<BallCatcher*> row;
    for (float x : c.xs) row.push_back(&b.AddCatcher(board, x));
    b.controller->GetComponent<BallCatcherColorMaker>()->SetColors();
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_NEAR(ColorBoard::ShadeOf(*row[i]), c.shades[i], 1e-5f) << c.what << ", catcher " << i;
      // Each catcher needs its own copy, because painting the shared material would give the whole
      // row one colour.
      EXPECT_TRUE(row[i]->rend->HasOwnMaterial()) << c.what;
    }
    EXPECT_EQ(b.shared->MainColor(), engine::Color(1, 0, 0)) << c.what << ": the shared material is left alone";
  }
}

TEST(CatcherColors, OnlyTheActiveCatchersUnderTheControllerCount) {
  ColorBoard b;
  GameObject& outgoing = b.board.world.Create("outgoing", b.controller);
  BallCatcher& leaving = b.AddCatcher(outgoing, -5);
  outgoing.SetActive(false);
  GameObject& elsewhere = b.board.world.Create("elsewhere");
  BallCatcher& stranger = b.AddCatcher(elsewhere, 0);
  GameObject& board = b.board.world.Create("board", b.controller);
  BallCatcher& left = b.AddCatcher(board, -1);
  BallCatcher& right = b.AddCatcher(board, 1);
  b.controller->GetComponent<BallCatcherColorMaker>()->SetColors();
  // The shades show that the inactive catcher was left out: counted in, it would take 0 and push
  // left to 0.5. The stranger at x = 0 would fall between the two and leave them at 0 and 1, so
  // only the material check below can reveal it.
  EXPECT_EQ(ColorBoard::ShadeOf(left), 0.f);
  EXPECT_EQ(ColorBoard::ShadeOf(right), 1.f);
  EXPECT_FALSE(leaving.rend->HasOwnMaterial());
  EXPECT_FALSE(stranger.rend->HasOwnMaterial());
}

}  // namespace

namespace {

// The catcher with a rising payout text beside it (the popup hears the same trigger entries).
std::string CatcherWithPayoutJson() {
  // Edits the plain catcher's JSON in two places. The searched pieces have to match CatcherJson
  // character for character, because replace throws std::out_of_range when one is not found. The
  // first MeshRenderer is the catcher's own, so the popup lands on the same object as BallCatcher.
  std::string json = CatcherJson();
  const std::string body = R"({"type": "MeshRenderer"},)";
  json.replace(json.find(body), body.size(),
               body + R"( {"type": "CatchPayoutPopup", "text": {"component": "payout"}, "rise": 1, "duration": 0.5},)");
  const std::string lastChild = R"({"id": "double2", "name": "DoubleGlow", "active": false})";
  json.replace(json.find(lastChild), lastChild.size(),
               lastChild + R"(, {"id": "payout", "name": "Payout", "position": [0, 0.4, 0], "components": [{"type": "TextMesh"}]})");
  return json;
}

// Enters a ball the way the physics does: every component of the catcher's object hears it.
void Enter(BallCatcher& catcher, engine::Collider2D& ball) {
  // The popup hears the ball second, when the catcher has already paid or given up its bonus, and
  // still has to tell the two apart.
  catcher.OnTriggerEnter2D(ball);
  catcher.GetComponent<CatchPayoutPopup>()->OnTriggerEnter2D(ball);
}

}  // namespace

TEST(CatchPayout, APayingCatchRisesAndFadesItsAmountAndABonusTakeOrAStrayBodyShowsNone) {
  CatcherBoard b(2, CatcherWithPayoutJson());
  BallCatcher& catcher = *b.catchers[0];
  engine::TextMesh& payout = *Child(catcher.gameObject(), "Payout").GetComponent<engine::TextMesh>();
  EXPECT_EQ(payout.GetColor().a, 0.f) << "hidden until a ball pays";

  Enter(catcher, b.Body("Wall"));
  EXPECT_EQ(payout.GetColor().a, 0.f) << "only balls pay";

  Enter(catcher, b.Body("BonusBall"));
  EXPECT_EQ(payout.GetText(), "+$2.75") << "the amount paid, at Income level 2";
  EXPECT_EQ(payout.GetColor().a, 1.f);
  EXPECT_FLOAT_EQ(payout.transform().LocalPosition().y, 0.4f);
  // 0.25 s is half the duration, so the alpha is down to 0.5 and the text has climbed half its
  // rise: 0.4 + 0.5 = 0.9. One frame moves it by about 0.033, so the tolerance of 0.05 allows for
  // a frame more or less.
  b.board.Run(0.25f);
  EXPECT_NEAR(payout.GetColor().a, 0.5f, 0.05f);
  EXPECT_NEAR(payout.transform().LocalPosition().y, 0.9f, 0.05f) << "half-way up";
  // Runs on to 0.75 s in all, past the end of the animation, so the text has to stay at 0.4 + 1 =
  // 1.4.
  b.board.Run(0.5f);
  EXPECT_EQ(payout.GetColor().a, 0.f);
  EXPECT_NEAR(payout.transform().LocalPosition().y, 1.4f, 1e-4f) << "stops at the top";

  catcher.AddBonus(BonusTypes::DoublePoint);
  b.board.world.Step();
  Enter(catcher, b.Body("Ball"));
  EXPECT_EQ(payout.GetColor().a, 0.f) << "the ball that takes a bonus pays nothing";
  // A step separates the two catches, so the bonus take and the paying ball fall in different
  // frames.
  b.board.world.Step();
  Enter(catcher, b.Body("Ball"));
  EXPECT_EQ(payout.GetText(), "+$5.50") << "the doubled value the next ball paid";
  EXPECT_FLOAT_EQ(payout.transform().LocalPosition().y, 0.4f) << "a new catch starts from the catcher";
}
