#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorParameter.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

// An animation controller: named float, int, bool and trigger parameters, and keyframed clips of
// local position, rotation and scale for its object and its descendants, chosen by the
// parameters. While it is disabled nothing is animated (a ragdoll's physics moves the bones).
//
// Which clip plays, checked every frame before the clip advances:
//   1. the first clip in list order that has conditions, all of them true, and is not the one
//      playing starts from its beginning; the triggers its conditions name are cleared;
//   2. otherwise, when the playing clip's conditions on floats, ints or bools no longer hold, or a
//      clip played once has reached its end, the default clip (the first without conditions)
//      starts again;
//   3. at the start, the default clip plays.
// Then the clip advances by the scaled frame time x speed; each track writes the values of the
// keys around the clip time (linear, rotations along the shorter arc); a looped clip wraps, a
// clip played once holds its last keys. Tracks whose object is missing are skipped with one
// warning when the clip starts.
class Animator final : public Component {
 public:
  // Parameters. Setting or reading a parameter that does not exist, or of another kind, logs a
  // warning naming it and changes nothing (reads give 0 / false).
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name);
  int GetInteger(std::string_view name);
  bool GetBool(std::string_view name);
  bool IsTriggerSet(std::string_view name);
  bool HasParameter(std::string_view name) { return Find(name) != nullptr; }

  // The parameters as declared; their current values start from here. Names must be unique and
  // not empty; a bad list is refused with an error.
  void SetParameters(std::vector<AnimatorParameter> parameters);
  // The clips; every clip needs a name, and each track's keys go forward in time (not below 0).
  // A bad list is refused with an error naming the clip.
  void SetClips(std::vector<AnimationClip> clips);
  const std::vector<AnimationClip>& Clips() const { return clips_; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed);

  // The playing clip's name (empty when none plays) and its time in seconds.
  std::string_view CurrentClip() const;
  float ClipTime() const { return clipTime_; }

  // Advances and applies by `seconds` now (the frame hook does this with the frame time).
  void Advance(float seconds);

  void OnEnable() override;
  void OnFrame() override;

 private:
  struct Value {
    std::string name;
    AnimatorParameterType type;
    float number = 0;
    int integer = 0;
    bool flag = false;
  };

  Value* Find(std::string_view name);
  Value* FindOfType(std::string_view name, AnimatorParameterType type, const char* operation);
  bool Holds(const AnimatorCondition& condition, bool atStart);
  bool AllHold(const AnimationClip& clip, bool atStart);
  void ChooseClip();
  void Enter(int clip);
  int DefaultClip() const;
  void Apply();
  float Length(const AnimationClip& clip) const;

  std::vector<AnimatorParameter> declared_;
  std::vector<Value> values_;
  std::vector<AnimationClip> clips_;
  std::vector<Ref<GameObject>> targets_;  // per track of the playing clip
  int current_ = -1;
  float clipTime_ = 0;
  float speed_ = 1;
};

}  // namespace engine
