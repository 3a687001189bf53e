/*
 * Plays keyframed clips on a hierarchy of objects, choosing the clip from named parameters. Each
 * frame Advance picks a clip, moves the clip time and then writes the blended key values to the
 * transforms. Starting a clip resolves its track paths once into targets_, which runs parallel to
 * the clip's tracks; current_ indexes clips_, so the three change together. The checks made when
 * parameters and clips are set are what the later code relies on: key searches and clip lengths
 * assume keys in time order.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"

namespace engine {

namespace {

const char* KindName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      break;
  }
  return "trigger";
}

// The object `path` names below `root` (child names joined by '/'), or null.
GameObject* FindPath(GameObject& root, std::string_view path) {
  // An empty path skips the loop and gives the root itself. For "Hips/Spine" the first pass looks
  // for "Hips" and leaves "Spine"; with no slash left, the whole rest is the name. Among siblings
  // of one name the first child wins, and a missing name ends the loop with null.
  GameObject* object = &root;
  while (object && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    GameObject* next = nullptr;
    for (Transform* child : object->transform().Children())
      if (child->gameObject().Name() == name) {
        next = &child->gameObject();
        break;
      }
    object = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return object;
}

// If and IfNot ignore the threshold. IfNot leaves the switch and is answered by the last line.
bool Compare(AnimatorConditionMode mode, float value, float threshold) {
  switch (mode) {
    case AnimatorConditionMode::Greater:
      return value > threshold;
    case AnimatorConditionMode::Less:
      return value < threshold;
    case AnimatorConditionMode::Equals:
      return value == threshold;
    case AnimatorConditionMode::NotEqual:
      return value != threshold;
    case AnimatorConditionMode::If:
      return value != 0;
    case AnimatorConditionMode::IfNot:
      break;
  }
  return value == 0;
}

// The keys around `time` among those that carry the value `member` points at, and where between
// them `time` lies; false when no key carries it.
template <class Member>
bool Bracket(const std::vector<AnimationKeyframe>& keys, Member member, float time, const AnimationKeyframe*& from,
             const AnimationKeyframe*& to, float& t) {
  // The scan needs keys in ascending time, which SetClips enforces. It ends at the first key at or
  // after the time, so a key exactly at the time becomes both ends. Two keys at one time make a
  // jump: the first applies at that instant, the second right after it.
  from = to = nullptr;
  for (const AnimationKeyframe& key : keys) {
    if (!(key.*member)) continue;
    if (key.time <= time) from = &key;
    if (key.time >= time) {
      to = &key;
      break;
    }
  }
  if (!from && !to) return false;
  // Before the first key, or after the last, both ends become the same key, which holds its value.
  if (!from) from = to;
  if (!to) to = from;
  // Keys at 1 s and 3 s with the time at 1.5 s give 0.5 / 2 = 0.25. Equal times give 0 instead of
  // a division by zero.
  t = to->time > from->time ? (time - from->time) / (to->time - from->time) : 0.f;
  return true;
}

}  // namespace

// ---- parameters ----

Animator::Value* Animator::Find(std::string_view name) {
  // The pointer leads into values_ and is good only until SetParameters rebuilds that vector.
  for (Value& value : values_)
    if (value.name == name) return &value;
  return nullptr;
}

// The setters and getters by type all pass through here, so a missing parameter and one of another
// type get the same warning, and null tells the caller to do nothing or return its zero value.
Animator::Value* Animator::FindOfType(std::string_view name, AnimatorParameterType type, const char* operation) {
  Value* value = Find(name);
  if (value && value->type == type) return value;
  Log::Warning(std::string(operation) + ": the Animator on '" + gameObject().Name() + "' has no " + KindName(type) +
               " parameter named '" + std::string(name) + "'");
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = FindOfType(name, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = FindOfType(name, AnimatorParameterType::Int, "SetInteger")) v->integer = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = FindOfType(name, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = FindOfType(name, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = FindOfType(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}
float Animator::GetFloat(std::string_view name) {
  Value* v = FindOfType(name, AnimatorParameterType::Float, "GetFloat");
  return v ? v->number : 0.f;
}
int Animator::GetInteger(std::string_view name) {
  Value* v = FindOfType(name, AnimatorParameterType::Int, "GetInteger");
  return v ? v->integer : 0;
}
bool Animator::GetBool(std::string_view name) {
  Value* v = FindOfType(name, AnimatorParameterType::Bool, "GetBool");
  return v && v->flag;
}
bool Animator::IsTriggerSet(std::string_view name) {
  Value* v = FindOfType(name, AnimatorParameterType::Trigger, "IsTriggerSet");
  return v && v->flag;
}

void Animator::SetParameters(std::vector<AnimatorParameter> parameters) {
  // The whole list is checked before anything changes, so a refused list leaves both the
  // declarations and the current values alone. Each name is compared with the earlier ones, so the
  // later of two equal names is the one reported.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string& name = parameters[i].name;
    const bool repeated = std::any_of(parameters.begin(), parameters.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const AnimatorParameter& p) { return p.name == name; });
    if (name.empty() || repeated) {
      Log::Error("Animator on '" + gameObject().Name() + "': parameter " + std::to_string(i) +
                 (name.empty() ? " has no name" : " repeats the name '" + name + "'") + "; the parameters are kept");
      return;
    }
  }
  declared_ = std::move(parameters);
  values_.clear();
  for (const AnimatorParameter& p : declared_) {
    // The one default fills all three forms, and the type decides which is read. A default of 2.6
    // gives number 2.6, integer 3 and a set flag, so a Trigger with a non-zero default starts out
    // set.
    Value value{p.name, p.type};
    value.number = p.defaultValue;
    value.integer = static_cast<int>(std::lround(p.defaultValue));
    value.flag = p.defaultValue != 0;
    values_.push_back(std::move(value));
  }
}

// ---- clips ----

void Animator::SetClips(std::vector<AnimationClip> clips) {
  for (const AnimationClip& clip : clips) {
    std::string fault;
    if (clip.name.empty()) fault = "a clip has no name";
    for (const AnimationTrack& track : clip.tracks)
      for (std::size_t k = 0; k < track.keys.size() && fault.empty(); ++k) {
        const float time = track.keys[k].time;
        // Written as a negated comparison so that a NaN time is refused too. Equal times pass:
        // keys at 0, 1, 1 are accepted, 0, 2, 1 is not.
        if (!(time >= 0) || (k > 0 && time < track.keys[k - 1].time))
          fault = "clip '" + clip.name + "', track '" + track.path + "': key " + std::to_string(k) +
                  " is at " + std::to_string(time) + " s, before the key ahead of it or below 0";
      }
    if (!fault.empty()) {
      Log::Error("Animator on '" + gameObject().Name() + "': " + fault + "; the clips are kept");
      return;
    }
  }
  clips_ = std::move(clips);
  // The index and the targets belong to the list just replaced; with -1 the next Advance chooses
  // afresh.
  current_ = -1;
  targets_.clear();
}

void Animator::SetSpeed(float speed) {
  // A NaN or infinite speed would spoil the clip time it is multiplied into. Zero and negative
  // speeds are accepted: zero freezes the clip, a negative one runs it backwards.
  if (!std::isfinite(speed)) {
    Log::Error("Animator on '" + gameObject().Name() + "': the speed must be a number");
    return;
  }
  speed_ = speed;
}

std::string_view Animator::CurrentClip() const {
  // The view points into the clip's own name, so it must not be kept across SetClips.
  return current_ >= 0 ? std::string_view(clips_[static_cast<std::size_t>(current_)].name) : std::string_view();
}

float Animator::Length(const AnimationClip& clip) const {
  float length = 0;
  // The last key of a track is its latest, so tracks ending at 1.5 s and 2 s give 2. A clip
  // without keys has length 0.
  for (const AnimationTrack& track : clip.tracks)
    if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
  return length;
}

bool Animator::Holds(const AnimatorCondition& condition, bool atStart) {
  Value* value = Find(condition.parameter);
  // A condition on an undeclared parameter is false, so its clip does not start.
  if (!value) return false;
  switch (value->type) {
    case AnimatorParameterType::Trigger:
      // A trigger starts a clip; once cleared it does not end it.
      return !atStart || value->flag;
    case AnimatorParameterType::Bool:
      // The flag is tested as 1 or 0 against a fixed 0; the authored threshold plays no part for a
      // Bool.
      return Compare(condition.mode, value->flag ? 1.f : 0.f, 0);
    case AnimatorParameterType::Int:
      return Compare(condition.mode, static_cast<float>(value->integer), condition.threshold);
    case AnimatorParameterType::Float:
      break;
  }
  return Compare(condition.mode, value->number, condition.threshold);
}

bool Animator::AllHold(const AnimationClip& clip, bool atStart) {
  return std::all_of(clip.conditions.begin(), clip.conditions.end(),
                     [&](const AnimatorCondition& c) { return Holds(c, atStart); });
}

int Animator::DefaultClip() const {
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].conditions.empty()) return static_cast<int>(i);
  return -1;
}

void Animator::ChooseClip() {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    const AnimationClip& clip = clips_[i];
    // The playing clip is passed over, or it would restart each frame for as long as its
    // conditions hold.
    if (clip.conditions.empty() || static_cast<int>(i) == current_ || !AllHold(clip, true)) continue;
    // Cleared only after all conditions held, so a trigger stays set while another condition of
    // the clip is still false. Floats, ints and bools keep their values.
    for (const AnimatorCondition& condition : clip.conditions)
      if (Value* value = Find(condition.parameter); value && value->type == AnimatorParameterType::Trigger)
        value->flag = false;
    Enter(static_cast<int>(i));
    return;
  }
  if (current_ < 0) {
    if (DefaultClip() >= 0) Enter(DefaultClip());
    return;
  }
  const AnimationClip& playing = clips_[static_cast<std::size_t>(current_)];
  // The time is the one the previous Advance left. That call clamps a clip played once to its
  // length, so the end is met exactly.
  const bool endedOnce = !playing.loop && clipTime_ >= Length(playing);
  const bool conditionsGone = !playing.conditions.empty() && !AllHold(playing, false);
  // A default clip that has ended is not entered again and keeps its last pose; so does any ended
  // clip when there is no default.
  if ((endedOnce || conditionsGone) && DefaultClip() != current_ && DefaultClip() >= 0) Enter(DefaultClip());
}

void Animator::Enter(int clip) {
  current_ = clip;
  clipTime_ = 0;
  targets_.clear();
  for (const AnimationTrack& track : clips_[static_cast<std::size_t>(clip)].tracks) {
    GameObject* target = FindPath(gameObject(), track.path);
    if (!target)
      Log::Warning("Animator on '" + gameObject().Name() + "': clip '" + clips_[static_cast<std::size_t>(clip)].name +
                   "' animates '" + track.path + "', which is not there; that track is skipped");
    // A missing object still gets an empty entry, because Apply matches targets to tracks by
    // index. Paths are not looked up again until the next start.
    targets_.emplace_back(target);
  }
}

// ---- playing ----

void Animator::OnEnable() {
  // Only fills values that are absent, so enabling the component again does not reset parameters
  // changed in the meantime.
  if (values_.empty() && !declared_.empty()) SetParameters(declared_);
}

void Animator::OnFrame() { Advance(Time::Delta()); }

void Animator::Advance(float seconds) {
  // Chosen before the time moves, so a clip starting now already advances by this frame instead of
  // showing time 0.
  ChooseClip();
  if (current_ < 0) return;
  const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
  const float length = Length(clip);
  clipTime_ += seconds * speed_;
  if (clip.loop && length > 0) {
    // fmod keeps the sign of the time, hence the added length: with a length of 2, 5.5 becomes
    // 1.5, and -0.5 becomes 1.5 as well. Exactly 2 becomes 0.
    clipTime_ = std::fmod(clipTime_, length);
    if (clipTime_ < 0) clipTime_ += length;
  } else {
    // Looped clips of length 0 come here too, since fmod by 0 gives NaN; their time stays 0.
    clipTime_ = std::clamp(clipTime_, 0.f, length);
  }
  Apply();
}

void Animator::Apply() {
  const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    GameObject* target = targets_[i].Get();
    // Empty when the path was not found at the start or the object has since been destroyed.
    if (!target) continue;
    const std::vector<AnimationKeyframe>& keys = clip.tracks[i].keys;
    Transform& transform = target->transform();
    const AnimationKeyframe* from;
    const AnimationKeyframe* to;
    float t;
    // Each of the three values finds its own pair of keys, so a key without a position does not
    // interrupt the position's blend. When no key carries a value, the transform keeps what it
    // has.
    if (Bracket(keys, &AnimationKeyframe::position, clipTime_, from, to, t))
      transform.SetLocalPosition(Vector3::Lerp(*from->position, *to->position, t));
    // Blended as quaternions, not as angles: from 350 to 10 degrees about one axis the object
    // turns 20 degrees, not 340 back.
    if (Bracket(keys, &AnimationKeyframe::rotation, clipTime_, from, to, t))
      transform.SetLocalRotation(
          Quaternion::Slerp(Quaternion::Euler(*from->rotation), Quaternion::Euler(*to->rotation), t));
    if (Bracket(keys, &AnimationKeyframe::scale, clipTime_, from, to, t))
      transform.SetLocalScale(Vector3::Lerp(*from->scale, *to->scale, t));
  }
}

}  // namespace engine
