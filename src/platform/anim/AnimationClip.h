#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimatorCondition.h"
#include "platform/math/Vector3.h"

namespace engine {

// A key of a track: at `time` seconds into the clip, the local values it sets (each optional, so
// a track may animate only the rotation). Rotations are Euler degrees.
struct AnimationKeyframe {
  float time = 0;
  std::optional<Vector3> position;
  std::optional<Vector3> rotation;
  std::optional<Vector3> scale;
};

// The keys of one object of the animated hierarchy: `path` names it from the animator's object
// by child names joined with '/', empty for the animator's own object. Keys go by time.
struct AnimationTrack {
  std::string path;
  std::vector<AnimationKeyframe> keys;
};

// A clip: tracks played together, looped or once, and the conditions on the animator's
// parameters that start it (a clip without conditions is a default, played when nothing else is).
struct AnimationClip {
  std::string name;
  bool loop = true;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimatorCondition> conditions;
};

}  // namespace engine
