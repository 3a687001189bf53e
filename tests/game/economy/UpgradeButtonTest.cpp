/*
 * Exercises the upgrade buttons of the HUD from number formatting up to a full purchase.
 * ButtonBench builds three buttons from JSON on top of a board-level world, so a click travels
 * from the authored click list through UpgradeButton to the controller, and the result is read
 * back from the hub, the stored prefs, the label and the SentEvents sink. The prefs must hold the
 * wallet and levels before the first frames run, because start-up derives prices, balance and
 * button states from them. The hub's events then drive the buttons without further frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "framework/analytics/DesignEventSink.h"
#include "framework/analytics/DesignEvents.h"
#include "game/board/BoardLevelBench.h"
#include "game/economy/UpgradeButton.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/UITextMesh.h"
#include "support/FirstFrameHook.h"

using Core::Analytics::DesignEvents;
using DefaultNamespace::UpgradePaths;
using routes_test::BoardLevelBench;

namespace {

// A unit is used just above its threshold, not at it: 1000 stays "1000" while 1000.4 becomes
// "1.0K", and 1000000 is still written in thousands. Rounding happens after the unit is chosen,
// which is why 999999 gives "1000.0K" and not "1.0M". Amounts without a unit are rounded to whole
// numbers, 2.5 to "3" and 999.6 to "1000". Negative amounts lie below the first threshold, so
// -1500 is not shortened.
TEST(ReturnWithAfterThousandTest, AbbreviatesWithStrictThresholdsAndOneDecimal) {
  const std::vector<std::pair<float, std::string>> table = {
      {950.f, "950"},          {1000.f, "1000"},        {1000.4f, "1.0K"},       {1500.f, "1.5K"},
      {999999.f, "1000.0K"},   {1000000.f, "1000.0K"},  {2345678.f, "2.3M"},     {1000000000.f, "1000.0M"},
      {1.5e9f, "1.5B"},        {1e12f, "1000.0B"},      {0.f, "0"},              {2.5f, "3"},
      {999.6f, "1000"},        {-1500.f, "-1500"},      {1001.f, "1.0K"},        {1049000.f, "1.0M"},
  };
  for (const auto& [amount, text] : table)
    EXPECT_EQ(UpgradeButton::ReturnWithAfterThousand(amount), text) << "amount " << amount;
}

TEST(ReturnWithAfterThousandTest, UsesTheDevicesDecimalSeparator) {
  // The separator is shared static state. Both texts are formatted before '.' is put back, and the
  // checks come last, so later tests that expect "1.0K" are not affected.
  engine::NumberFormat::SetDecimalSeparator(',');
  const std::string thousands = UpgradeButton::ReturnWithAfterThousand(1500.f);
  const std::string plain = UpgradeButton::ReturnWithAfterThousand(950.f);
  engine::NumberFormat::SetDecimalSeparator('.');
  EXPECT_EQ(thousands, "1,5K");
  EXPECT_EQ(plain, "950");
}

// Design events as the game sent them; installed for the test's lifetime.
struct SentEvents : Core::Analytics::DesignEventSink {
  // Use installs the new sink and returns the one it replaced, so construction both registers this
  // object and remembers what to restore.
  SentEvents() : previous(DesignEvents::Use(this)) {}
  // Must run while this object is still the installed sink. Nested instances therefore have to end
  // in reverse order, as scoped locals do.
  ~SentEvents() override { DesignEvents::Use(previous); }
  void TrackDesignEvent(std::string_view name, float value) override {
    // Copies the name, because a string_view need not outlive the call. The value is printed the
    // way gtest prints floats, so 1.f at level one is recorded as "Upgrade: Ball=1".
    sent.push_back(std::string(name) + "=" + testing::PrintToString(value));
  }
  std::vector<std::string> sent;
  // Not owned; it is just handed back to DesignEvents on destruction.
  Core::Analytics::DesignEventSink* previous;
};

// The HUD's three buttons, authored as in the main scene: each button's click list calls its
// UpgradeButton, the label shows "authored" until the first read, and the max object is hidden.
std::string ButtonJson(const std::string& path) {
  // The path doubles as the object's id and as the prefix of its children's ids, so the click
  // target, price label and max object resolve to this button and not to a sibling. The Label
  // child must stay first and the Max child second, since ButtonBench finds them by index.
  return R"({"id": ")" + path + R"(", "name": ")" + path + R"(Button", "components": [
      {"type": "Button", "onClick": [{"target": ")" + path + R"(", "component": "UpgradeButton", "operation": "UpgradeValue"}]},
      {"type": "UpgradeButton", "priceLabel": {"component": ")" + path + R"(Label"}, "_upgradePath": ")" + path +
         R"(", "maxObj": {"object": ")" + path + R"(Max"}}],
    "children": [
      {"id": ")" + path + R"(Label", "name": "Price", "components": [{"type": "UITextMesh", "text": "authored"}]},
      {"id": ")" + path + R"(Max", "name": "Max", "active": false}]})";
}

// The board side (prices: Board 10 x 1.5^n, Ball 5 x 2^n, Income 10 x 1.5^n) with the HUD.
struct ButtonBench : BoardLevelBench {
  // A small boardCount brings the last board within reach: with 2 boards a single purchase gets
  // there.
  explicit ButtonBench(int boardCount = 4) : BoardLevelBench(boardCount) {
    // The buttons must appear in the order of the UpgradePaths values, because object() uses the
    // enum value as a child index.
    w.WriteTemplate("Hud", R"({"objects": [{"name": "Hud", "children": [)" + ButtonJson("Board") + ", " +
                               ButtonJson("Ball") + ", " + ButtonJson("Income") + "]}]}");
    hud = &w.Build("Hud");
  }
  // Stores the wallet before stepping, so that the balance announced during these frames is the
  // one the test asked for.
  void Start(float wallet) {
    engine::Prefs::SetFloat("money_new", wallet);
    w.world.Step(3);  // prices read at the end of frame 1, the balance announced at the end of frame 2
  }
  engine::GameObject& object(UpgradePaths path) const {
    // Relies on the HUD's child order; reordering the buttons in the template would silently
    // return another path's button.
    return hud->transform().Child(static_cast<std::size_t>(path)).gameObject();
  }
  UpgradeButton& upgrade(UpgradePaths path) const { return *object(path).GetComponent<UpgradeButton>(); }
  engine::Button& button(UpgradePaths path) const { return *object(path).GetComponent<engine::Button>(); }
  engine::UITextMesh& label(UpgradePaths path) const {
    // Child 0 is the Price object written by ButtonJson; child 1 is the Max object used by
    // maxObject().
    return *object(path).transform().Child(0).gameObject().GetComponent<engine::UITextMesh>();
  }
  engine::GameObject& maxObject(UpgradePaths path) const { return object(path).transform().Child(1).gameObject(); }
  bool interactable(UpgradePaths path) const { return button(path).Interactable(); }

  engine::GameObject* hud = nullptr;
};

constexpr UpgradePaths kPaths[] = {UpgradePaths::Board, UpgradePaths::Ball, UpgradePaths::Income};

TEST(UpgradeButtonTest, ShowsTheAuthoredTextUntilThePricesAreReadAtTheEndOfTheFirstFrame) {
  ButtonBench bench;
  // Written directly instead of through Start(), whose three frames would run past the moment
  // under test. With 7 in the wallet, the two prices fall on either side of the balance.
  engine::Prefs::SetFloat("money_new", 7);
  bench.w.world.Step(1);
  // Frame 1 has run, its end-of-frame read included; the balance is announced a frame later.
  EXPECT_EQ(bench.label(UpgradePaths::Board).RawText(), "$10");
  EXPECT_EQ(bench.label(UpgradePaths::Ball).RawText(), "$5");
  EXPECT_FALSE(bench.interactable(UpgradePaths::Board)) << "7 < 10, checked at the read";
  EXPECT_TRUE(bench.interactable(UpgradePaths::Ball)) << "7 >= 5";
}

// A gain and a click in the buttons' first frame (a catch in its physics steps, a click from an
// operation) are checked against the real prices, not against a price of 0.
TEST(UpgradeButtonTest, ThePriceCheckUsesTheRealPriceFromTheFirstFrame) {
  ButtonBench bench;
  engine::Prefs::SetFloat("money_new", 7);  // covers Ball (5), neither Board nor Income (10)
  std::vector<std::string> seen;
  // The hook runs its callback inside the first frame, before the prices have been read at that
  // frame's end. It captures locals by reference, which is sound because they outlive the Step
  // below.
  bench.hud->AddComponent<testing_support::FirstFrameHook>([&] {
    // Raises the announcement alone: the handlers run with 7, but nothing is added to the balance,
    // which is still 7 at the end.
    bench.hub().MoneyChanged.Raise(7);
    for (UpgradePaths path : kPaths)
      seen.push_back(std::string(DefaultNamespace::NameOf(path)) + " " + testing::PrintToString(bench.upgrade(path).Cost()) +
                     (bench.interactable(path) ? " open" : " locked"));
    // Calls the operation directly, so the locked button does not stand in the way and the price
    // check inside UpgradeValue has to refuse. At a price of 0 the purchase would go through and
    // store level 2.
    bench.upgrade(UpgradePaths::Board).UpgradeValue();
  });
  bench.w.world.Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Board 10 locked", "Ball 5 open", "Income 10 locked"}));
  EXPECT_EQ(engine::Prefs::GetInt("Board", 1), 1) << "7 does not buy a board of 10";
  EXPECT_EQ(bench.hub().newMoney(), 7.f);
}

// No frame is stepped between a change and its check, so the buttons must react within the money
// event itself. The comparison includes equality: 5 opens Ball at its price of 5, and 9.5 closes
// Board at 10.
TEST(UpgradeButtonTest, ButtonsFollowTheBalanceOnEveryMoneyChange) {
  ButtonBench bench;
  bench.Start(4);
  for (UpgradePaths path : kPaths) EXPECT_FALSE(bench.interactable(path)) << DefaultNamespace::NameOf(path);
  bench.hub().EarnMoney(1);  // 5: Ball exactly affordable
  EXPECT_TRUE(bench.interactable(UpgradePaths::Ball));
  EXPECT_FALSE(bench.interactable(UpgradePaths::Income));
  bench.hub().EarnMoney(5);  // 10
  for (UpgradePaths path : kPaths) EXPECT_TRUE(bench.interactable(path)) << DefaultNamespace::NameOf(path);
  bench.hub().SpendMoney(0.5f);  // 9.5
  EXPECT_FALSE(bench.interactable(UpgradePaths::Board));
  EXPECT_TRUE(bench.interactable(UpgradePaths::Ball));
}

// The wallet equals the price, so the purchase leaves exactly 0. For Board, 10 - 10 = 0, the level
// goes from 1 to 2 and the next price is 10 x 1.5 = 15, shown without another frame.
TEST(UpgradeButtonTest, AnExactlyAffordableClickBuysReportsAndShowsTheNextPriceAtOnce) {
  struct Case {
    UpgradePaths path;
    float price;
    std::string nextLabel;
  };
  for (const Case& c : {Case{UpgradePaths::Board, 10, "$15"}, Case{UpgradePaths::Ball, 5, "$10"},
                        Case{UpgradePaths::Income, 10, "$15"}}) {
    const std::string name(DefaultNamespace::NameOf(c.path));
    SCOPED_TRACE(name);
    // The sink and the order list are declared before the bench, so they are destroyed after it
    // and stay valid for whatever the bench still calls.
    SentEvents events;
    std::vector<std::string> order;
    ButtonBench bench;
    bench.Start(c.price);
    // Added after Start(), which keeps the start-up announcement of the balance out of the
    // recorded order.
    bench.hub().ButtonClicked.Add([&] { order.push_back("ButtonClicked, money " + testing::PrintToString(bench.hub().newMoney())); });
    bench.hub().MoneyChanged.Add([&](float money) { order.push_back("MoneyChanged " + testing::PrintToString(money)); });

    ASSERT_TRUE(bench.button(c.path).Click()) << "the authored click list reaches UpgradeValue";

    EXPECT_EQ(bench.hub().newMoney(), 0.f);
    EXPECT_EQ(engine::Prefs::GetInt(name), 2);
    EXPECT_EQ(events.sent, std::vector<std::string>{"Upgrade: " + name + "=1"}) << "the level before the purchase";
    // ButtonClicked still sees the full wallet, so a listener runs before the price is spent;
    // MoneyChanged then carries the remainder.
    EXPECT_EQ(order, (std::vector<std::string>{"ButtonClicked, money " + testing::PrintToString(c.price),
                                               "MoneyChanged 0"}));
    EXPECT_EQ(bench.label(c.path).RawText(), c.nextLabel);
    EXPECT_FALSE(bench.interactable(c.path)) << "0 does not cover the next price";
  }
}

// Two purchases without a frame between them: 100 - 5 - 10 = 85. The second one can charge 10 only
// if the first has already repriced the path, and the label then shows 5 x 2 x 2 = 20.
TEST(UpgradeButtonTest, EachBallPurchaseReportsTheLevelItStartedFrom) {
  SentEvents events;
  ButtonBench bench;
  bench.Start(100);
  bench.upgrade(UpgradePaths::Ball).UpgradeValue();  // 5
  bench.upgrade(UpgradePaths::Ball).UpgradeValue();  // 10
  EXPECT_EQ(events.sent, (std::vector<std::string>{"Upgrade: Ball=1", "Upgrade: Ball=2"}));
  EXPECT_EQ(bench.hub().newMoney(), 85.f);
  EXPECT_EQ(bench.label(UpgradePaths::Ball).RawText(), "$20");
  EXPECT_TRUE(bench.interactable(UpgradePaths::Ball));
}

// Two separate guards are covered: the button refuses Click() while it is not interactable, and
// UpgradeValue checks the balance again for callers that bypass the button. The wallet is half a
// unit short of 10.
TEST(UpgradeButtonTest, AnUnaffordableClickDoesNothing) {
  SentEvents events;
  ButtonBench bench;
  bench.Start(9.5f);
  int clicked = 0;
  bench.hub().ButtonClicked.Add([&] { ++clicked; });
  EXPECT_FALSE(bench.interactable(UpgradePaths::Income));
  EXPECT_FALSE(bench.button(UpgradePaths::Income).Click()) << "a greyed-out button cannot be pressed";
  bench.upgrade(UpgradePaths::Income).UpgradeValue();  // called from code anyway
  EXPECT_EQ(bench.hub().newMoney(), 9.5f);
  EXPECT_EQ(engine::Prefs::GetInt("Income", 1), 1);
  EXPECT_EQ(clicked, 0);
  EXPECT_TRUE(events.sent.empty());
  EXPECT_EQ(bench.label(UpgradePaths::Income).RawText(), "$10");
}

// A click the controller refuses (here: the ball supply at its largest) spends nothing and is
// neither announced nor reported as an upgrade; the controller names the refusal.
TEST(UpgradeButtonTest, AClickOnAPurchaseTheControllerRefusesIsNotReported) {
  SentEvents events;
  ButtonBench bench;
  // The supply total has its own key, apart from the "Ball" level, so the level stays at 1 and the
  // price at 5. The button is therefore open and the refusal comes from the controller. It is
  // stored before Start() so that start-up sees it.
  engine::Prefs::SetInt("total_ball_key", std::numeric_limits<int>::max());
  bench.Start(100);
  int clicked = 0;
  bench.hub().ButtonClicked.Add([&] { ++clicked; });
  ASSERT_TRUE(bench.button(UpgradePaths::Ball).Click()) << "the price is covered";
  EXPECT_EQ(bench.hub().newMoney(), 100.f);
  EXPECT_EQ(engine::Prefs::GetInt("Ball", 1), 1);
  EXPECT_EQ(clicked, 0);
  EXPECT_TRUE(events.sent.empty());
  EXPECT_EQ(bench.w.world.log().Errors().size(), 1u);
  // A refusal leaves nothing behind that blocks later purchases, and the single recorded event
  // also shows that the Ball attempt added none.
  bench.upgrade(UpgradePaths::Income).UpgradeValue();
  EXPECT_EQ(events.sent, std::vector<std::string>{"Upgrade: Income=1"}) << "other paths still report";
}

// The wallet moves 100, 150, 2, 10, 9. At 150 Board stays locked although it costs 10, at 2 Ball
// closes below its 5, and at 10 the end of the bonus reopens Board without another money event.
// The last step to 9 shows that Board reacts to the balance again.
TEST(UpgradeButtonTest, TheBoardButtonAloneIsLockedWhileABonusRuns) {
  for (BonusTypes kind : {BonusTypes::DoublePoint, BonusTypes::FreeBalls}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SentEvents events;
    ButtonBench bench;
    bench.Start(100);
    // The event is raised on the hub directly, so the buttons are tested against the announcement
    // alone, with no bonus logic involved.
    bench.hub().BonusStarted.Raise(kind);
    EXPECT_FALSE(bench.interactable(UpgradePaths::Board));
    EXPECT_TRUE(bench.upgrade(UpgradePaths::Board).IsBonus());
    bench.hub().EarnMoney(50);
    EXPECT_FALSE(bench.interactable(UpgradePaths::Board)) << "whatever the balance";
    EXPECT_TRUE(bench.interactable(UpgradePaths::Ball));
    bench.hub().SpendMoney(148);  // 2
    EXPECT_FALSE(bench.interactable(UpgradePaths::Ball)) << "the others keep following the balance";
    EXPECT_FALSE(bench.upgrade(UpgradePaths::Ball).IsBonus());

    bench.hub().EarnMoney(8);  // 10
    bench.hub().BonusEnded.Raise();
    EXPECT_TRUE(bench.interactable(UpgradePaths::Board)) << "follows the balance again at once";
    bench.hub().SpendMoney(1);
    EXPECT_FALSE(bench.interactable(UpgradePaths::Board));
  }
}

// With two boards the first purchase is also the last: 100 - 10 = 90. The price label and the max
// object swap visibility, and the lock must then hold through every event that would normally
// re-evaluate the button.
TEST(UpgradeButtonTest, AfterTheLastBoardTheBoardButtonShowsItsMaxObjectForGood) {
  SentEvents events;
  ButtonBench bench(2);
  bench.Start(100);
  ASSERT_FALSE(bench.maxObject(UpgradePaths::Board).ActiveSelf());
  ASSERT_TRUE(bench.button(UpgradePaths::Board).Click());  // board 2 of 2: MaxBoardReached
  EXPECT_TRUE(bench.upgrade(UpgradePaths::Board).IsMax());
  EXPECT_TRUE(bench.maxObject(UpgradePaths::Board).ActiveSelf());
  EXPECT_FALSE(bench.label(UpgradePaths::Board).gameObject().ActiveSelf());
  EXPECT_FALSE(bench.interactable(UpgradePaths::Board)) << "even with 90 saved";
  EXPECT_FALSE(bench.upgrade(UpgradePaths::Ball).IsMax()) << "the others never hear MaxBoardReached";
  EXPECT_FALSE(bench.maxObject(UpgradePaths::Ball).ActiveSelf());

  // Each of these three calls would reopen an ordinary button that can be paid for: a larger
  // balance, then a bonus starting and ending.
  bench.hub().EarnMoney(1000);
  bench.hub().BonusStarted.Raise(BonusTypes::DoublePoint);
  bench.hub().BonusEnded.Raise();
  EXPECT_FALSE(bench.interactable(UpgradePaths::Board)) << "a bonus ending does not unlock it";
  EXPECT_TRUE(bench.maxObject(UpgradePaths::Board).ActiveSelf());
  bench.upgrade(UpgradePaths::Board).UpgradeValue();  // from code: spends nothing past the last board
  EXPECT_EQ(bench.hub().newMoney(), 1090.f);
  EXPECT_EQ(engine::Prefs::GetInt("Board"), 2);
}

// The max state is reached here from the stored level alone, with no purchase in the session. The
// wallet of 1000 far exceeds the board price, so the lock cannot come from the balance.
TEST(UpgradeButtonTest, AStoredLastBoardPutsTheButtonInItsMaxStateAtStart) {
  ButtonBench bench(3);
  engine::Prefs::SetInt("Board", 3);
  bench.Start(1000);
  EXPECT_TRUE(bench.upgrade(UpgradePaths::Board).IsMax());
  EXPECT_TRUE(bench.maxObject(UpgradePaths::Board).ActiveSelf());
  EXPECT_FALSE(bench.interactable(UpgradePaths::Board));
  EXPECT_TRUE(bench.interactable(UpgradePaths::Income));
}

TEST(UpgradeButtonTest, WithoutAnAnalyticsClientAPurchaseStillGoesThroughAndLogsTheEvent) {
  // A null sink stands for having no client. The previous one is put back before the checks, so
  // later tests find the sink they started with.
  Core::Analytics::DesignEventSink* previous = DesignEvents::Use(nullptr);
  ButtonBench bench;
  bench.Start(5);
  bench.upgrade(UpgradePaths::Ball).UpgradeValue();
  DesignEvents::Use(previous);
  EXPECT_EQ(bench.hub().newMoney(), 0.f);
  EXPECT_EQ(engine::Prefs::GetInt("Ball"), 2);
  bool logged = false;
  // Looks for the quoted event name in an Info line, so a warning or an error with the same text
  // would not count.
  for (const auto& line : bench.w.world.log().Lines())
    logged |= line.severity == engine::LogSeverity::Info && line.text.find("\"Upgrade: Ball\"") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
