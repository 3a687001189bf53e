// Scripted runs: reading the JSON lines, carrying the entries out in a running engine, and
// whole headless runs of the main scene driven by a script, seen through the state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/input/TouchController.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/PlatformComponents.h"
#include "platform/render/ParticleSystem.h"
#include "support/TempFolder.h"
#include "support/World.h"

using Kind = ScriptEntry::Kind;

namespace {

constexpr int kFramesPerSecond = 60;

// Fixes the file name to f.jsonl, which is why the expected problems and reports below start with
// it.
Script Parse(const std::string& text, std::vector<std::string>& problems) { return Script::Parse(text, "f.jsonl", problems); }

TEST(Script, ReadsEveryKindOfEntrySkipsBlanksAndCommentsAndPlaysInTimeOrder) {
  std::vector<std::string> problems;
  const Script script = Parse(
      "# a comment\n"
      "{\"time\": 2, \"keyUp\": \"Space\"}\n"
      "\n"
      "{\"time\": 0.5, \"tap\": [270, 400]}\n"
      "{\"time\": 1, \"fingerDown\": {\"finger\": 3, \"point\": [10, 20]}}\n"
      "{\"time\": 1, \"fingerUp\": {\"finger\": 3}}\n"
      "{\"time\": 1.5, \"keyDown\": \"F5\"}\n"
      "{\"time\": 3, \"call\": {\"object\": \"Game Hub\", \"component\": \"NoTemplateActionManager\", "
      "\"operation\": \"EarnMoney\", \"argument\": 100}}",
      problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  const auto& entries = script.Entries();
  ASSERT_EQ(entries.size(), 6u);
  std::vector<std::pair<std::size_t, Kind>> order;
  for (const ScriptEntry& entry : entries) order.emplace_back(entry.line, entry.kind);
  const std::vector<std::pair<std::size_t, Kind>> expected = {{4, Kind::Tap},    {5, Kind::FingerDown}, {6, Kind::FingerUp},
                                                              {7, Kind::KeyDown}, {2, Kind::KeyUp},      {8, Kind::Call}};
  EXPECT_EQ(order, expected) << "by time, lines of one time in file order";
  EXPECT_EQ(entries[0].point, (engine::Vector2{270, 400}));
  EXPECT_EQ(entries[1].finger, 3);
  EXPECT_EQ(entries[3].key, engine::Key::F5);
  EXPECT_EQ(entries[5].object, "Game Hub");
  EXPECT_EQ(entries[5].argument, 100);
  EXPECT_EQ(script.EndTime(), 3);
}

TEST(Script, EachLineThatCannotBeReadIsNamedWithItsFileLineAndReasonAndTheRestAreKept) {
  struct Case {
    std::string line;
    std::string problem;  // after "f.jsonl:2: "
  };
  const std::string actions = R"("tap", "fingerDown", "fingerUp", "keyDown", "keyUp", "call")";
  // Each problem is the whole text after the prefix. Among the numeric cases, 35000000.5 is half a
  // second over the longest time, -1e39 fits a double but not a float (at most about 3.4e38), and
  // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer.
  const std::vector<Case> cases = {
      {"[1, 2]", R"(an entry is a JSON object with "time" and one action)"},
      {R"({"tap": [1, 2]})", R"("time" needs a number of seconds)"},
      {R"({"time": "soon", "tap": [1, 2]})", R"("time" needs a number of seconds)"},
      {R"({"time": -1, "tap": [1, 2]})", R"("time" needs a number of seconds, 0 or more (got -1))"},
      {R"({"time": 1})", "no action (an entry has one of " + actions + ")"},
      {R"({"time": 1, "jump": true})", R"(unknown field "jump" (an entry has "time" and one of )" + actions + ")"},
      {R"({"time": 1, "tap": [1, 2], "keyDown": "A"})", R"(one action per line (found "tap" and "keyDown"))"},
      {R"({"time": 1, "tap": [1]})", R"("tap" needs a screen point [x, y] in pixels (got [1]))"},
      {R"({"time": 1, "fingerDown": {"finger": 1}})", R"("fingerDown" needs "point")"},
      {R"({"time": 1, "fingerDown": [1, 2]})", R"("fingerDown" needs an object with "finger")"},
      {R"({"time": 1, "fingerUp": {"finger": 1.5}})", R"("finger" needs a whole number (got 1.5))"},
      {R"({"time": 1, "keyDown": "Hyper"})",
       R"(no key is called "Hyper" (keys are named like "A", "7", "Space", "Left", "F5"))"},
      {R"({"time": 1, "call": {"object": "Hub", "component": "X"}})", R"("call" needs "operation")"},
      {R"({"time": 1, "call": {"object": "", "component": "X", "operation": "Y"}})", R"("object" needs a name (got ""))"},
      {R"({"time": 1, "call": {"object": "Hub", "component": "X", "operation": "Y", "args": 1}})",
       R"("call" has no field "args" (it takes object, component, operation, argument))"},
      // Numbers beyond what the run or a float can hold.
      {R"({"time": 1e300, "tap": [1, 2]})", R"("time" 1e+300 is later than a run can last (at most 35000000 seconds))"},
      {R"({"time": 35000000.5, "tap": [1, 2]})",
       R"("time" 35000000.5 is later than a run can last (at most 35000000 seconds))"},
      {R"({"time": 1, "tap": [1e300, 2]})", R"("tap" needs finite numbers)"},
      {R"({"time": 1, "fingerDown": {"finger": 1, "point": [0, -1e39]}})", R"("point" needs finite numbers)"},
      {R"({"time": 1, "fingerUp": {"finger": 18446744073709551615}})",
       R"("finger" 18446744073709551615 is too large (at most 9223372036854775807))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> problems;
    // The bad line is the second of three, so the test also shows that reading resumes after it.
    const Script script = Parse("{\"time\": 0, \"tap\": [1, 1]}\n" + c.line + "\n{\"time\": 1, \"tap\": [2, 2]}\n", problems);
    EXPECT_EQ(problems, std::vector<std::string>{"f.jsonl:2: " + c.problem});
    EXPECT_EQ(script.Entries().size(), 2u) << "the good lines are kept";
  }
  // Text no JSON value can be read from: cut short, or a number beyond any double.
  for (const char* line : {R"({"time": 1, "tap": [1, 2])", R"({"time": 1e400, "tap": [1, 2]})",
                           R"({"time": 1, "tap": [-1e99999, 2]})"}) {
    // 1e400 is past the largest double, about 1.8e308, so it fails as JSON text, while the 1e300
    // above is read and then refused by the script's own limit.
    std::vector<std::string> problems;
    Parse(line, problems);
    ASSERT_EQ(problems.size(), 1u) << line;
    EXPECT_EQ(problems[0].rfind("f.jsonl:1: not a JSON line: ", 0), 0u) << problems[0];
  }
}

TEST(Script, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
  testing_support::TempFolder folder;
  const struct {
    std::filesystem::path file;
    std::string error;
  } cases[] = {
      {"/nonexistent/run.jsonl", "the script /nonexistent/run.jsonl could not be opened"},
      // A folder opens and reads as nothing: it must not play as an empty script.
      {folder.Path(), "the script " + folder.Path().string() + " is a folder, not a file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    std::string error;
    EXPECT_EQ(Script::Load(c.file, problems, error), std::nullopt) << c.file;
    EXPECT_EQ(error, c.error);
  }
}

// A running engine with the platform's types registered and an object whose particle system
// has operations a script can call.
struct ScriptRunnerTest : ::testing::Test {
  ScriptRunnerTest() { engine::RegisterPlatformComponents(registry); }

  // Starts a runner whose time 0 is the engine clock at this moment, so script times count from
  // the call of Run and not from the start of the world. The text must parse without problems, so
  // later failures come from carrying entries out. Reports go to the fixture's stream, which the
  // tests read back.
  ScriptRunner Run(const std::string& text) {
    std::vector<std::string> problems;
    Script script = Parse(text, problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    return ScriptRunner(std::move(script), world.engine(), registry, engine::Time::Clock(), report);
  }
  // BeforeFrame comes before Step, so an entry that is due reaches the engine's input in time for
  // the frame that Step runs.
  void Play(ScriptRunner& runner, int frames) {
    for (int i = 0; i < frames; ++i) {
      runner.BeforeFrame();
      world.Step();
    }
  }

  engine::ComponentRegistry registry;
  testing_support::World world;
  // Must stay below world: members are initialised in the order they are declared, and this
  // initialiser creates its object in world. Play on awake is off so that the particles counted
  // are those the script emits.
  engine::ParticleSystem* sparks = [this] {
    auto* p = world.Create("Sparks").AddComponent<engine::ParticleSystem>();
    p->SetPlayOnAwake(false);
    return p;
  }();
  std::ostringstream report;
};

TEST_F(ScriptRunnerTest, EntriesAreCarriedOutAtTheirTimesIntoTheEnginesInput) {
  world.Create("touch").AddComponent<engine::TouchController>();
  int taps = 0, downs = 0;
  world.engine().touch().FingerTap.Add([&](const engine::Finger&) { ++taps; });
  world.engine().touch().FingerDown.Add([&](const engine::Finger&) { ++downs; });
  ScriptRunner runner = Run(
      R"({"time": 0.5, "call": {"object": "Sparks", "component": "ParticleSystem", "operation": "Emit", "argument": 4}}
{"time": 0.2, "tap": [100, 100]}
{"time": 0.3, "fingerDown": {"finger": 7, "point": [50, 60]}}
{"time": 0.3, "keyDown": "Space"}
{"time": 0.6, "fingerUp": {"finger": 7}})");
  // 60 * 3 / 10 + 1 is 19 steps: 18 make 0.3 s and one more gets past it, still well before the
  // Emit at 0.5 s.
  Play(runner, kFramesPerSecond * 3 / 10 + 1);  // to just past 0.3 s
  EXPECT_EQ(taps, 1);
  // The tap counts as a finger going down as well, so with finger 7 that makes two; finger 7 is
  // still held and adds no tap.
  EXPECT_EQ(downs, 2);
  EXPECT_TRUE(world.engine().keyboard().IsDown(engine::Key::Space));
  EXPECT_EQ(sparks->ParticleCount(), 0u) << "not yet";
  // 30 more steps make 49, about 0.82 s, which is past the Emit at 0.5 s and the fingerUp at 0.6
  // s.
  Play(runner, kFramesPerSecond / 2);
  // The particles must outlive the roughly 0.3 s since their emission for the count to be 4.
  EXPECT_EQ(sparks->ParticleCount(), 4u);
  EXPECT_EQ(world.engine().touch().Fingers().size(), 0u) << "finger 7 came off";
  EXPECT_EQ(runner.Played(), 5u);
  EXPECT_EQ(runner.Failed(), 0u);
  EXPECT_EQ(report.str(), "");
}

TEST_F(ScriptRunnerTest, AnEntryThatCannotBeCarriedOutIsReportedWithItsLineAndTheRunGoesOn) {
  world.Create("Other");
  struct Case {
    std::string line;
    std::string reason;
  };
  // Builds a call entry due at time 0. The argument is pasted in as raw JSON, so a string has to
  // bring its own quotes; an empty argument leaves the field out, which the runner reports as "got
  // none".
  const auto call = [](const std::string& object, const std::string& component, const std::string& operation,
                       const std::string& argument = "") {
    return R"({"time": 0, "call": {"object": ")" + object + R"(", "component": ")" + component + R"(", "operation": ")" +
           operation + "\"" + (argument.empty() ? "" : ", \"argument\": " + argument) + "}}";
  };
  // The calls fail at successive steps: object, component type, component on the object,
  // operation, argument type, argument range. 3000000000 is above the largest 32-bit int,
  // 2147483647, and is refused as no integer rather than as outside 0 to 10000.
  const std::vector<Case> cases = {
      {call("Nobody", "ParticleSystem", "Emit", "1"), "no active object is called 'Nobody'"},
      {call("Sparks", "Nothing", "Emit", "1"), "no component type is called 'Nothing'"},
      {call("Other", "ParticleSystem", "Emit", "1"), "'Other' has no ParticleSystem"},
      {call("Sparks", "ParticleSystem", "Explode"), "ParticleSystem has no operation 'Explode'"},
      {call("Sparks", "ParticleSystem", "Emit", "\"lots\""), "ParticleSystem.Emit takes an integer (got \"lots\")"},
      {call("Sparks", "ParticleSystem", "Emit"), "ParticleSystem.Emit takes an integer (got none)"},
      {call("Sparks", "ParticleSystem", "Emit", "3000000000"), "ParticleSystem.Emit takes an integer (got 3000000000)"},
      {call("Sparks", "ParticleSystem", "Play", "3"), "ParticleSystem.Play takes no argument (got 3)"},
      // Limits the registration sets on the argument hold as they do for a scene's listeners.
      {call("Sparks", "ParticleSystem", "Emit", "20000"), "ParticleSystem.Emit takes a number from 0 to 10000 (got 20000)"},
      {call("Sparks", "ParticleSystem", "Emit", "-1"), "ParticleSystem.Emit takes a number from 0 to 10000 (got -1)"},
      {R"({"time": 0, "fingerUp": {"finger": 9}})", "finger 9 is not down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The report stream belongs to the fixture and is shared by the cases, so it is emptied before
    // each one.
    report.str("");
    ScriptRunner runner = Run(c.line + "\n" + call("Sparks", "ParticleSystem", "Emit", "2"));
    Play(runner, 1);
    EXPECT_EQ(report.str(), "pegfall: f.jsonl:1: " + c.reason + "\n");
    EXPECT_EQ(runner.Failed(), 1u);
    EXPECT_EQ(runner.Played(), 1u) << "the next line still plays";
  }
}

TEST_F(ScriptRunnerTest, AFingerDownTwiceAndEntriesTheRunEndsBeforeAreReported) {
  ScriptRunner runner = Run(R"({"time": 0, "fingerDown": {"finger": 1, "point": [5, 5]}}
{"time": 0.1, "fingerDown": {"finger": 1, "point": [6, 6]}}
{"time": 9, "tap": [1, 1]})");
  // 60 / 5 is 12 steps, about 0.2 s: past the second fingerDown at 0.1 s and far short of the tap
  // at 9 s.
  Play(runner, kFramesPerSecond / 5);
  runner.Finish();
  const std::string text = report.str();
  EXPECT_NE(text.find("pegfall: f.jsonl:2: finger 1 is already down\n"), std::string::npos) << text;
  EXPECT_NE(text.find("pegfall: f.jsonl:3: not reached: the run ended "), std::string::npos) << text;
  EXPECT_EQ(runner.Failed(), 2u);
}

// Whole runs: ./pegfall --headless --script FILE --state-file S on the main scene.
struct ScriptedRunTest : ::testing::Test {
  // gtest builds a new fixture for each test, so each run begins without progress saved by another
  // test.
  testing_support::TempFolder folder;

  struct Result {
    int code;
    std::string err;
    nlohmann::json state;
    std::string out;  // the printed summary
  };
  Result RunScript(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the app opens it.
    std::ofstream(folder / "run.jsonl") << text;
    const std::string stateFile = (folder / "state.json").string();
    std::string error;
    const CommandLine options = CommandLine::Parse({"--headless", "--script", (folder / "run.jsonl").string(), "--state-file",
                                                    stateFile, "--data-dir", (folder / "data").string()},
                                                   error);
    EXPECT_EQ(error, "");
    std::ostringstream out, err;
    // Braces evaluate their items from left to right, so Run has finished before err.str() copies
    // the messages; the arguments of an ordinary function call have no such order.
    Result result{App(options, out, err).Run(), err.str(), {}};
    std::ifstream in(stateFile);
    // Without a state file to open, state stays JSON null.
    if (in) result.state = nlohmann::json::parse(in);
    result.out = out.str();
    return result;
  }
};

// Gives 100 money at 0.5 s, ahead of the purchases the tests make from 1.0 s on, since a purchase
// needs the money to be there.
constexpr const char* kEarn =
    R"({"time": 0.5, "call": {"object": "Game Hub", "component": "NoTemplateActionManager", "operation": "EarnMoney", "argument": 100}})";
std::string BuyBall(double time) {
  return R"({"time": )" + std::to_string(time) + R"(, "call": {"object": "Ball Upgrade", "component": "Button", "operation": "Click"}})";
}

TEST_F(ScriptedRunTest, ABallPurchaseFiresOneLightHapticAndOneClick) {
  const Result run = RunScript(std::string(kEarn) + "\n" + BuyBall(1.0));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.state["purchases"]["Ball"], 1);
  // value() gives 0 for a preset that never fired, where operator[] on this const object must not
  // be given a missing key.
  EXPECT_EQ(run.state["haptics"]["byPreset"].value("LightImpact", 0), 1) << run.state["haptics"];
  EXPECT_EQ(run.state["sounds"]["byName"].value("click", 0), 1) << run.state["sounds"];
  EXPECT_EQ(run.state["sounds"]["byName"].value("tick", 0), 1) << "the money the script earned";
  EXPECT_EQ(run.state["sounds"]["muted"], true);
  EXPECT_EQ(run.state["sounds"]["heard"], 0) << "headless: nothing is heard";
  // Script times count from the moment the main scene is loaded, while the haptic times are on the
  // game's clock, so the two are added.
  const double bought = run.state["boot"]["mainSceneLoadedAt"].get<double>() + 1.0;
  const nlohmann::json last = run.state["haptics"]["recent"].back();
  EXPECT_EQ(last["preset"], "LightImpact");
  // An entry waits for a frame to play it, so the haptic may be off by up to one frame, 1/60 s.
  EXPECT_NEAR(last["time"].get<double>(), bought, 1.0 / kFramesPerSecond + 1e-6);
}

TEST_F(ScriptedRunTest, TwoPurchasesInsideTheThrottleFireOneHapticAndOneClick) {
  // The purchases are 0.1 s apart. Only the feedback is throttled: both are bought, but the second
  // adds no haptic and no click.
  const Result run = RunScript(std::string(kEarn) + "\n" + BuyBall(1.0) + "\n" + BuyBall(1.1));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.state["purchases"]["Ball"], 2) << "both purchases went through";
  EXPECT_EQ(run.state["haptics"]["byPreset"].value("LightImpact", 0), 1) << run.state["haptics"];
  EXPECT_EQ(run.state["sounds"]["byName"].value("click", 0), 1) << run.state["sounds"];
}

TEST_F(ScriptedRunTest, ThePrintedSummaryCountsTheScriptsPurchasesAsTheStateFileDoes) {
  const Result run = RunScript(std::string(kEarn) + "\n" + BuyBall(1.0) + "\n" + BuyBall(1.5));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("purchases: Board 0, Ball 2, Income 0 (2 in all)."), std::string::npos) << run.out;
  std::string lastLine = run.out.substr(0, run.out.find_last_not_of('\n') + 1);
  // The trailing newlines are already cut, so the text after the last newline is the JSON summary.
  // With a single line rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
  lastLine = lastLine.substr(lastLine.rfind('\n') + 1);
  EXPECT_EQ(nlohmann::json::parse(lastLine)["purchases"], run.state["purchases"]) << run.out;
}

TEST_F(ScriptedRunTest, PurchasesFurtherApartFireOneEach) {
  // 0.5 s apart gives two of each, where 0.1 s gave one, so the throttle has to lie between the
  // two.
  const Result run = RunScript(std::string(kEarn) + "\n" + BuyBall(1.0) + "\n" + BuyBall(1.5));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.state["haptics"]["byPreset"].value("LightImpact", 0), 2) << run.state["haptics"];
  EXPECT_EQ(run.state["sounds"]["byName"].value("click", 0), 2) << run.state["sounds"];
}

TEST_F(ScriptedRunTest, AShowerOfMoneyTicksOncePerCooldownNotOncePerGain) {
  std::string script;
  for (int i = 0; i < 10; ++i) script += std::string(kEarn) + "\n";  // ten gains in one frame
  // 0.05 s after the burst is inside the cooldown and adds no tick; the gain at 0.9 s comes 0.4 s
  // after the burst and ticks again.
  script += R"({"time": 0.55, "call": {"object": "Game Hub", "component": "NoTemplateActionManager", "operation": "EarnMoney", "argument": 1}})";
  script += "\n";
  script += R"({"time": 0.9, "call": {"object": "Game Hub", "component": "NoTemplateActionManager", "operation": "EarnMoney", "argument": 1}})";
  const Result run = RunScript(script);
  ASSERT_EQ(run.code, 0) << run.err;
  // Ten gains of 100 and two of 1: the cooldown holds back the sound, not the money.
  EXPECT_EQ(run.state["money"], 1002);
  EXPECT_EQ(run.state["sounds"]["byName"].value("tick", 0), 2) << "the burst and 0.55 s share one tick" << run.state["sounds"];
}

TEST_F(ScriptedRunTest, ALineThatCannotBeCarriedOutIsNamedAndTheRunEndsWithOneAfterPlayingTheRest) {
  // The bad call sits between the earning and the purchase, so a run that stopped at it would show
  // no Ball bought.
  const Result run = RunScript(std::string(kEarn) + "\n" +
                               R"({"time": 0.6, "call": {"object": "Ball Upgrade", "component": "Button", "operation": "Smash"}})" +
                               "\n" + BuyBall(1.0));
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("run.jsonl:2: Button has no operation 'Smash'"), std::string::npos) << run.err;
  EXPECT_EQ(run.state["purchases"]["Ball"], 1) << "the rest still played";
}

}  // namespace
