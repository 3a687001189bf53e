// The frame loop walks lists of the components that have each hook, kept on enable, disable and
// destroy; these tests change the lists in the middle of a pass and check that the frame still
// runs in creation order, and that the per-type indexes follow the components' lives.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Scene.h"
#include "support/Recorder.h"
#include "support/World.h"

using engine::FrameHook;
using engine::FrameHookBit;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::World;

namespace {

Journal Drain(Journal& journal) { return std::exchange(journal, {}); }

// Runs `act` from its per-frame hook in frame `frame`.
struct Director : engine::Component {
  std::uint64_t frame = 0;
  std::function<void()> act;
  void OnFrame() override {
    if (engine::Time::FrameCount() == frame && act) act();
  }
};

struct OnlyAfterFrame : engine::Component {
  void OnAfterFrame() override {}
};
struct NoFrameHooks : engine::Component {
  void OnEnable() override {}
};
// Overrides out of reach of the frame loop's look at the type still count.
class HiddenFrameHook : public engine::Component {
 protected:
  void OnFrame() override { ++frames; }

 public:
  int frames = 0;
};
struct InheritsHiddenFrameHook : HiddenFrameHook {};

static_assert(engine::FrameHooksOf<Recorder>() == engine::kAllFrameHooks);
static_assert(engine::FrameHooksOf<OnlyAfterFrame>() == FrameHookBit(FrameHook::AfterFrame));
static_assert(engine::FrameHooksOf<NoFrameHooks>() == 0);
static_assert(engine::FrameHooksOf<InheritsHiddenFrameHook>() == FrameHookBit(FrameHook::Frame));

// Three recorders a, b, c in creation order, and a director before them or after them that
// changes one of them during frame 2's per-frame pass (frame 1 started them all).
TEST(FrameLists, ChangesDuringThePerFramePassKeepTheOrder) {
  struct Case {
    const char* what;
    bool directorFirst;
    std::function<void(Recorder& a, Recorder& b, Recorder& c)> before;  // before frame 2
    std::function<void(Recorder& a, Recorder& b, Recorder& c)> act;     // during its pass
    Journal expected;                                                   // of frame 2
  };
  const std::vector<Case> cases = {
      {"disabling one not yet run skips its hooks", true, nullptr,
       [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(false); },
       {"b.disable@2", "a.frame@2", "c.frame@2", "a.after@2", "c.after@2"}},
      {"disabling one already run skips its after-frame hook", false, nullptr,
       [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(false); },
       {"a.frame@2", "b.frame@2", "c.frame@2", "b.disable@2", "a.after@2", "c.after@2"}},
      {"re-enabling one ahead of the pass runs it in this pass", true,
       [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(false); },
       [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(true); },
       {"b.enable@2", "a.frame@2", "b.frame@2", "c.frame@2", "a.after@2", "b.after@2", "c.after@2"}},
      {"re-enabling one behind the pass leaves its per-frame hook for the next frame", false,
       [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(false); },
       [](Recorder&, Recorder& b, Recorder&) { b.SetEnabled(true); },
       {"a.frame@2", "c.frame@2", "b.enable@2", "a.after@2", "b.after@2", "c.after@2"}},
      {"destroying one at once takes it out of every pass", true, nullptr,
       [](Recorder& a, Recorder&, Recorder&) { engine::DestroyImmediate(&a.gameObject()); },
       {"a.disable@2", "a.destroy@2", "b.frame@2", "c.frame@2", "b.after@2", "c.after@2"}},
      {"a deferred destroy skips the rest of the frame's hooks", true, nullptr,
       [](Recorder&, Recorder&, Recorder& c) { engine::Destroy(&c); },
       {"a.frame@2", "b.frame@2", "a.after@2", "b.after@2", "c.disable@2", "c.destroy@2"}},
      {"reactivating an object ahead of the pass runs it in this pass", true,
       [](Recorder&, Recorder&, Recorder& c) { c.gameObject().SetActive(false); },
       [](Recorder&, Recorder&, Recorder& c) { c.gameObject().SetActive(true); },
       {"c.enable@2", "a.frame@2", "b.frame@2", "c.frame@2", "a.after@2", "b.after@2", "c.after@2"}},
  };
  for (const Case& k : cases) {
    Journal journal;  // before the world: teardown hooks still write to it
    World world;
    Director* director = nullptr;
    if (k.directorFirst) director = world.Create("director").AddComponent<Director>();
    auto& a = *world.Create("a").AddComponent<Recorder>(journal, "a");
    auto& b = *world.Create("b").AddComponent<Recorder>(journal, "b");
    auto& c = *world.Create("c").AddComponent<Recorder>(journal, "c");
    if (!director) director = world.Create("director").AddComponent<Director>();
    world.Step();
    if (k.before) k.before(a, b, c);
    director->frame = 2;
    director->act = [&] { k.act(a, b, c); };
    Drain(journal);
    world.Step();
    std::erase_if(journal, [](const std::string& line) { return line.find("fixed") != std::string::npos; });
    EXPECT_EQ(journal, k.expected) << k.what;
  }
}

TEST(FrameLists, HooksInReachOnlyOfTheirTypeStillRun) {
  World world;
  auto* hidden = world.Create().AddComponent<InheritsHiddenFrameHook>();
  world.Step(3);
  EXPECT_EQ(hidden->frames, 3);
}

// A component made without MakeComponent (by hand, for a factory) is walked for every hook.
TEST(FrameLists, AComponentOfUnknownHooksIsWalkedForAll) {
  Journal journal;
  World world;
  world.Create().AddComponent(std::make_unique<Recorder>(journal, "r"));
  world.Step(2);
  EXPECT_EQ(Drain(journal), (Journal{"r.create@0", "r.enable@0", "r.start@1", "r.frame@1", "r.after@1",
                                     "r.fixed@2", "r.frame@2", "r.after@2"}));
}

std::vector<engine::Component*> Members(const engine::ComponentList& list) {
  std::vector<engine::Component*> found;
  for (const auto& entry : list.Entries())
    if (entry.component) found.push_back(entry.component);
  return found;
}

// The per-type indexes against the components' lives, made before and after the components.
TEST(FrameLists, TypeIndexesFollowAddEnableDisableAndDestroy) {
  using IndexOf = engine::Scene::IndexOf;
  World world;
  engine::Scene& scene = world.scene();
  auto* early = world.Create().AddComponent<OnlyAfterFrame>();  // before any index
  const engine::ComponentList& live = scene.Index<OnlyAfterFrame>(IndexOf::Live);
  const engine::ComponentList& enabled = scene.Index<OnlyAfterFrame>(IndexOf::Enabled);
  const engine::ComponentList& any = scene.Index<engine::Component>(IndexOf::Live);
  auto* other = world.Create().AddComponent<NoFrameHooks>();
  auto& sleeper = world.Create();
  sleeper.SetActive(false);
  auto* late = sleeper.AddComponent<OnlyAfterFrame>();

  using List = std::vector<engine::Component*>;
  EXPECT_EQ(Members(live), (List{early, late}));
  EXPECT_EQ(Members(enabled), (List{early})) << "not enabled on an inactive object";
  EXPECT_EQ(Members(any), (List{early, other, late}));

  sleeper.SetActive(true);
  early->SetEnabled(false);
  EXPECT_EQ(Members(enabled), (List{late}));
  early->SetEnabled(true);
  EXPECT_EQ(Members(enabled), (List{early, late})) << "back in creation order";

  engine::Destroy(late);
  EXPECT_EQ(Members(live), (List{early, late})) << "a deferred destroy keeps it until the flush";
  world.Step();
  EXPECT_EQ(Members(live), (List{early}));
  EXPECT_EQ(Members(enabled), (List{early}));
  EXPECT_EQ(scene.FindComponent<NoFrameHooks>(), other);
}

// An index made while no component of a type is alive still takes that type's next component.
TEST(FrameLists, AnIndexMadeWhileATypeHasNoComponentsTakesItsNextOne) {
  World world;
  engine::Scene& scene = world.scene();
  engine::DestroyImmediate(world.Create().AddComponent<NoFrameHooks>());  // the type is known
  EXPECT_EQ(scene.FindComponent<NoFrameHooks>(), nullptr);
  EXPECT_EQ(scene.FindComponent<engine::Component>(), nullptr);
  auto* next = world.Create().AddComponent<NoFrameHooks>();
  EXPECT_EQ(scene.FindComponent<NoFrameHooks>(), next);
  EXPECT_EQ(scene.FindComponent<engine::Component>(), next);
  next->gameObject().SetActive(false);
  EXPECT_EQ(scene.FindComponent<NoFrameHooks>(), nullptr) << "found only on active objects";
}

// Many components leave and come back: the lists sweep their holes and keep the order.
TEST(FrameLists, ManyDisablesAndEnablesKeepCreationOrder) {
  Journal journal;
  World world;
  std::vector<Recorder*> recorders;
  for (int i = 0; i < 100; ++i) recorders.push_back(world.Create().AddComponent<Recorder>(journal, std::to_string(i)));
  world.Step();
  for (int i = 0; i < 100; i += 2) recorders[i]->SetEnabled(false);
  world.Step();
  for (int i = 98; i >= 0; i -= 2) recorders[i]->SetEnabled(true);
  Drain(journal);
  world.Step();
  Journal frames;
  for (const auto& line : journal)
    if (line.find(".frame@") != std::string::npos) frames.push_back(line);
  ASSERT_EQ(frames.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(frames[i], std::to_string(i) + ".frame@3");
}

}  // namespace
