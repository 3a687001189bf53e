/*
 * Checks where the render call falls within a frame, by having a test renderer write into the same
 * journal as the component hooks, so that one list of strings shows their order. The test steps
 * the world through four frames: a warm-up without a renderer, one with a pending destroy, one
 * with an end-of-frame wait, and one with the renderer detached. The journal is cleared between
 * these stages, so each expectation covers a single frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/FrameRenderer.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/Recorder.h"
#include "support/World.h"

using testing_support::Journal;
using testing_support::Recorder;
using testing_support::World;

namespace {

// The journal without fixed steps, which come and go with the fixed-step accumulator.
Journal WithoutFixedSteps(const Journal& journal) {
  Journal kept;
  for (const std::string& line : journal)
    if (line.find(".fixed@") == std::string::npos) kept.push_back(line);
  return kept;
}

// Notes each render in the same journal as the components' hooks, with what it was given.
class JournalRenderer : public engine::FrameRenderer {
 public:
  // Keeps only a pointer, so the journal must outlive the renderer.
  explicit JournalRenderer(Journal& journal) : journal_(&journal) {}
  void Render(engine::Scene& scene) override {
    journal_->push_back("render@" + std::to_string(engine::Time::FrameCount()) + " objects " +
                        std::to_string(scene.ObjectCount()));
  }

 private:
  Journal* journal_;
};

TEST(RenderPhase, ComesAfterTheAfterFrameHooksAndDestructionAndBeforeEndOfFrameRoutines) {
  Journal journal;  // before the world: teardown hooks still write to it
  World world;
  JournalRenderer renderer(journal);
  auto& a = *world.Create("a").AddComponent<Recorder>(journal, "a");
  a.routineAtEndOfFrame = true;
  auto& doomed = *world.Create("doomed").AddComponent<Recorder>(journal, "d");
  world.Step();  // both start
  journal.clear();

  world.engine().SetRenderer(&renderer);
  EXPECT_EQ(world.engine().Renderer(), &renderer);
  // Requested between frames, so d gets no frame hooks in frame 2, only disable and destroy. The
  // render then counts one object, a.
  engine::Destroy(&doomed.gameObject());
  a.routineAtEndOfFrame = false;
  world.Step();
  EXPECT_EQ(WithoutFixedSteps(journal), (Journal{"a.frame@2", "a.after@2", "d.disable@2", "d.destroy@2", "render@2 objects 1"}))
      << "the destroyed object is gone by the time the frame is drawn";

  journal.clear();
  auto& late = *world.Create("late").AddComponent<Recorder>(journal, "l");
  late.routineAtEndOfFrame = true;
  // Drops the create and enable lines that adding the component has just written.
  journal.clear();
  world.Step();
  EXPECT_EQ(WithoutFixedSteps(journal), (Journal{"l.start@3", "a.frame@3", "l.frame@3", "a.after@3", "l.after@3",
                                                 "render@3 objects 2", "l.endofframe@3"}))
      << "an end-of-frame wait resumes after the render";

  journal.clear();
  // The renderer is declared after the world and so destroyed before it; detaching leaves the
  // engine no pointer to it.
  world.engine().SetRenderer(nullptr);
  world.Step();
  EXPECT_EQ(WithoutFixedSteps(journal), (Journal{"a.frame@4", "l.frame@4", "a.after@4", "l.after@4"})) << "detached: nothing renders";
}

}  // namespace
