/*
 * Plays an authored list of feedback steps (punches, colour flashes, particles, haptics, sounds)
 * on scene objects. Play passes the cooldown and starts a routine that walks the list, pausing
 * only at Wait steps and handing each other step to RunStep. Punches and flashes run on as tweens
 * after their step returns, so each step index keeps a StepState with its tween handle, which lets
 * a replay settle the earlier tween before starting another. A step that cannot act logs a warning
 * and the rest of the list still runs.
 */
#include "platform/feedback/FeedbackPlayer.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

// The colour of whichever renderer the target has, read and written alike; small enough to
// travel by value in tween callbacks.
class ColorSlot {
 public:
  // The first match wins, in the order sprite, mesh, graphic, so an object with both a sprite and
  // a mesh is tinted through its sprite. With none of them the slot is empty and its kind means
  // nothing: test it as a bool before calling Owner, Get or Set, which all use the pointer
  // unchecked.
  static ColorSlot Find(GameObject& object) {
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) return {sprite, Kind::Sprite};
    if (auto* mesh = object.GetComponent<MeshRenderer>()) return {mesh, Kind::Mesh};
    if (auto* graphic = object.GetComponent<Graphic>()) return {graphic, Kind::Graphic};
    return {nullptr, Kind::Sprite};
  }
  explicit operator bool() const { return owner_ != nullptr; }
  Component& Owner() const { return *owner_; }

  Color Get() const {
    switch (kind_) {
      case Kind::Sprite: return static_cast<SpriteRenderer*>(owner_)->GetColor();
      case Kind::Mesh: return static_cast<MeshRenderer*>(owner_)->material().MainColor();
      case Kind::Graphic: return static_cast<Graphic*>(owner_)->GetColor();
    }
    return Color::White();
  }
  void Set(Color color) const {
    switch (kind_) {
      case Kind::Sprite: static_cast<SpriteRenderer*>(owner_)->SetColor(color); break;
      case Kind::Mesh: static_cast<MeshRenderer*>(owner_)->SetMaterialColor(color); break;
      case Kind::Graphic: static_cast<Graphic*>(owner_)->SetColor(color); break;
    }
  }

 private:
  enum class Kind { Sprite, Mesh, Graphic };
  ColorSlot(Component* owner, Kind kind) : owner_(owner), kind_(kind) {}

  Component* owner_;
  Kind kind_;
};

// Names for the warnings in Skip. A new kind needs a case here and in RunStep, and an entry in
// Register.
std::string_view StepName(FeedbackStepKind kind) {
  switch (kind) {
    case FeedbackStepKind::PunchScale: return "PunchScale";
    case FeedbackStepKind::PunchPosition: return "PunchPosition";
    case FeedbackStepKind::ColorFlash: return "ColorFlash";
    case FeedbackStepKind::EmitParticles: return "EmitParticles";
    case FeedbackStepKind::Haptic: return "Haptic";
    case FeedbackStepKind::Sound: return "Sound";
    case FeedbackStepKind::Wait: return "Wait";
  }
  return "?";
}

}  // namespace

void FeedbackPlayer::Play() {
  // Tested before the cooldown, so a call refused here counts neither as a play nor as dropped and
  // leaves the cooldown alone.
  if (!IsActiveAndEnabled() || IsMarkedForDestroy()) return;
  const double now = Time::Clock();
  // Measured on the scaled clock, so slow motion stretches the cooldown. With a cooldown of 0.5
  // and a last play at 2.0, a call at 2.3 is dropped and one at 2.5 plays. A dropped call does not
  // move lastPlay_, so rapid calls cannot put off the next play.
  if (now - lastPlay_ < cooldown) {
    ++dropped_;
    return;
  }
  lastPlay_ = now;
  ++plays_;
  // Earlier runs are not stopped first, so a list whose waits outlast the cooldown can have
  // several runs going at once.
  StartRoutine(RunSteps());
}

// Ends the step routines, so steps still to come do not run; the tweens held in states_ are not
// killed here.
void FeedbackPlayer::Stop() { StopAllRoutines(); }

void FeedbackPlayer::OnDestroy() {
  // Leave every target at rest and in its own colour.
  for (StepState& state : states_) {
    if (state.tween.IsAlive()) state.tween.Kill(true);
  }
}

Routine FeedbackPlayer::RunSteps() {
  // Steps that are not waits start together: for punch, flash, Wait 0.2, sound, the first two
  // begin at once and the sound follows 0.2 seconds later. The loop goes by index and reads the
  // size again each time, because the list may have changed while the routine was suspended.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].step == FeedbackStepKind::Wait) {
      co_await WaitSeconds{steps[i].duration};
      continue;
    }
    RunStep(i);
  }
}

void FeedbackPlayer::RunStep(std::size_t index) {
  const FeedbackStep& step = steps[index];
  Engine* engine = Engine::Current();
  // Punch and Flash use Engine::Current() without a test of their own and rely on this one.
  if (!engine) return;
  switch (step.step) {
    case FeedbackStepKind::PunchScale: Punch(index, true); break;
    case FeedbackStepKind::PunchPosition: Punch(index, false); break;
    case FeedbackStepKind::ColorFlash: Flash(index); break;
    case FeedbackStepKind::EmitParticles: Emit(index); break;
    case FeedbackStepKind::Haptic: engine->haptics().Play(step.preset); break;
    case FeedbackStepKind::Sound:
      if (!engine->sound().Play(step.sound, step.volume)) Skip(index, "its sound '" + step.sound + "' is not in the bank");
      break;
    // RunSteps handles waits itself, as only the coroutine can suspend.
    case FeedbackStepKind::Wait: break;
  }
}

void FeedbackPlayer::Punch(std::size_t index, bool scale) {
  const FeedbackStep& step = steps[index];
  GameObject* target = TargetOf(step);
  if (!target) return Skip(index, "its target is gone");
  StepState& state = StateOf(index);
  // A punch begun from a half-swung pose would take that pose as its rest, and the target would
  // drift with each replay.
  if (state.tween.IsAlive()) state.tween.Kill(true);  // back at rest before the next punch
  TweenRunner& tweens = Engine::Current()->tweens();
  Transform& transform = target->transform();
  state.tween = scale ? TweenHandle(tweens.PunchLocalScale(transform, step.punch, step.duration, step.vibrato, step.elasticity))
                      : TweenHandle(tweens.PunchLocalPosition(transform, step.punch, step.duration, step.vibrato,
                                                              step.elasticity));
}

void FeedbackPlayer::Flash(std::size_t index) {
  const FeedbackStep& step = steps[index];
  GameObject* target = TargetOf(step);
  if (!target) return Skip(index, "its target is gone");
  const ColorSlot slot = ColorSlot::Find(*target);
  if (!slot) return Skip(index, "'" + target->Name() + "' has no sprite, mesh or interface graphic to tint");
  StepState& state = StateOf(index);
  if (state.tween.IsAlive()) {
    // Killed without completing, unlike in Punch, because the colour is put back by hand on the
    // next line.
    state.tween.Kill();
    if (state.flashing) slot.Set(state.restore);  // the colour the cut-short flash began from
  }
  // Must follow the put-back above: a white sprite cut short on its way back from red would
  // otherwise give pink here, and this flash would end on pink.
  state.restore = slot.Get();
  state.flashing = true;
  slot.Set(step.color);
  // Fades from the flash colour just set back to the saved one. The callbacks hold copies of the
  // slot, so they stay usable after this function returns.
  state.tween = Engine::Current()->tweens().ColorTo(
      slot.Owner(), [slot] { return slot.Get(); }, [slot](Color color) { slot.Set(color); }, state.restore,
      step.duration);
}

void FeedbackPlayer::Emit(std::size_t index) {
  const FeedbackStep& step = steps[index];
  // An explicit particle system comes first; if it is unset or already destroyed, one on the
  // step's target is tried.
  ParticleSystem* particles = step.particles.Get();
  if (!particles) {
    GameObject* target = TargetOf(step);
    particles = target ? target->GetComponent<ParticleSystem>() : nullptr;
  }
  if (!particles) return Skip(index, "it has no particle system (set 'particles', or a target that has one)");
  particles->Emit(step.count);
}

GameObject* FeedbackPlayer::TargetOf(const FeedbackStep& step) const {
  // A step without a target acts on the player's own object; one whose target was destroyed
  // has nothing to act on.
  const bool authored = !(step.target == Ref<GameObject>());
  return authored ? step.target.Get() : &gameObject();
}

void FeedbackPlayer::Skip(std::size_t index, const std::string& why) const {
  Log::Warning("FeedbackPlayer on '" + gameObject().Name() + "': step " + std::to_string(index) + " (" +
               std::string(StepName(steps[index].step)) + ") skipped: " + why);
}

// Grows to match the step list and never shrinks. Growing can move the entries, so do not hold a
// returned reference across a call that may grow the list.
FeedbackPlayer::StepState& FeedbackPlayer::StateOf(std::size_t index) {
  if (states_.size() < steps.size()) states_.resize(steps.size());
  return states_[index];
}

void FeedbackPlayer::Register(ComponentRegistry& registry) {
  // The strings are separate from the enumerators, so renaming an enumerator in code leaves its
  // registered name unchanged.
  registry.RegisterEnum<HapticPreset>("HapticPreset", {{"None", HapticPreset::None},
                                                       {"Selection", HapticPreset::Selection},
                                                       {"Success", HapticPreset::Success},
                                                       {"Warning", HapticPreset::Warning},
                                                       {"Failure", HapticPreset::Failure},
                                                       {"LightImpact", HapticPreset::LightImpact},
                                                       {"MediumImpact", HapticPreset::MediumImpact},
                                                       {"HeavyImpact", HapticPreset::HeavyImpact},
                                                       {"RigidImpact", HapticPreset::RigidImpact},
                                                       {"SoftImpact", HapticPreset::SoftImpact}});
  registry.RegisterEnum<FeedbackStepKind>("FeedbackStepKind", {{"PunchScale", FeedbackStepKind::PunchScale},
                                                               {"PunchPosition", FeedbackStepKind::PunchPosition},
                                                               {"ColorFlash", FeedbackStepKind::ColorFlash},
                                                               {"EmitParticles", FeedbackStepKind::EmitParticles},
                                                               {"Haptic", FeedbackStepKind::Haptic},
                                                               {"Sound", FeedbackStepKind::Sound},
                                                               {"Wait", FeedbackStepKind::Wait}});
  // The two Ref members go through SceneReference, the plain values through Field.
  registry.RegisterSceneRecord<FeedbackStep>("FeedbackStep")
      .Field("step", &FeedbackStep::step)
      .SceneReference("target", &FeedbackStep::target)
      .Field("punch", &FeedbackStep::punch)
      .Field("duration", &FeedbackStep::duration)
      .Field("vibrato", &FeedbackStep::vibrato)
      .Field("elasticity", &FeedbackStep::elasticity)
      .Field("color", &FeedbackStep::color)
      .SceneReference("particles", &FeedbackStep::particles)
      .Field("count", &FeedbackStep::count)
      .Field("preset", &FeedbackStep::preset)
      .Field("sound", &FeedbackStep::sound)
      .Field("volume", &FeedbackStep::volume);
  registry.Register<FeedbackPlayer>("FeedbackPlayer")
      .Field("steps", &FeedbackPlayer::steps)
      .Field("cooldown", &FeedbackPlayer::cooldown)
      .Operation("Play", &FeedbackPlayer::Play)
      .Operation("Stop", &FeedbackPlayer::Stop);
}

}  // namespace engine
