#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/EngineObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/ValueTween.h"

namespace engine {

class GameObject;
class SpriteRenderer;
class Transform;

// Runs every tween of the engine. The engine owns one (Engine::tweens()) and advances it once
// per frame, after the routines and before the after-frame hooks, by the frame's scaled delta
// (tweens on unscaled time by the real delta); so per-frame hooks see the values of the frame
// before, after-frame hooks and the renderer those of this frame.
//
// Timing: a tween counts time from the frame after the one it was started in (like a routine's
// wait); a tween of d seconds started between frames, or in any hook of frame N, completes in
// the frame at which d seconds have passed since. When its delay is over it takes its start
// values (the current position, scale, alpha or getter value) and from then on sets the value
// every frame; on the frame it completes it sets the end value exactly, then calls its
// completion. A duration of 0 completes on the tween's first frame.
//
// Targets: a transform tween targets the transform's scene object, a fade targets the sprite,
// a setter tween the owner it was started with (a scene object or component whose life the
// getter and setter depend on). The runner holds targets through Ref<>: once a target is
// destroyed its tweens stop at their next frame without calling into it, its getter, setter or
// completion. Tweens of inactive objects keep running.
//
// Memory: tween records are pooled and reused, callbacks are stored in the record
// (TweenCallback), and path points are kept in the record with their storage (records that
// held a path are handed to path tweens first), or shared with other tweens (AlongRoute). So
// once the pool has grown to the most tweens (and path tweens) alive at once, and path storage
// to the longest route, starting and finishing tweens allocates nothing.
class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The runner of the running engine (null when none runs); handles act through it.
  static TweenRunner* Current() { return current_; }

  // World position, local position, world z alone, local scale: from the current value to `to`.
  ValueTween PositionTo(Transform& transform, Vector3 to, float duration);
  ValueTween LocalPositionTo(Transform& transform, Vector3 to, float duration);
  ValueTween WorldZTo(Transform& transform, float z, float duration);
  ValueTween LocalScaleTo(Transform& transform, Vector3 to, float duration);

  // Punches the local position or local scale by `punch` and brings it back to where it was
  // (see PunchWave.h). `vibrato` is the number of oscillations (at least 1), `elasticity` how
  // far each swing back passes the start relative to the swing out (0 to 1).
  PunchTween PunchLocalPosition(Transform& transform, Vector3 punch, float duration,
                                int vibrato = 10, float elasticity = 1);
  PunchTween PunchLocalScale(Transform& transform, Vector3 punch, float duration,
                             int vibrato = 10, float elasticity = 1);

  // Moves the world position along `points` (the first point is where it is at time 0, the
  // last where it arrives), at constant speed along the path's length, the easing bending the
  // fraction travelled. The points are copied; at least one is needed.
  PathTween AlongPath(Transform& transform, std::span<const Vector3> points, float duration,
                      PathShape shape = PathShape::Linear);
  PathTween AlongPath(Transform& transform, std::initializer_list<Vector3> points,
                      float duration, PathShape shape = PathShape::Linear);
  // The same along a route built once and shared by many followers (see TweenRoute): nothing
  // is copied or built per tween. `route` must hold at least one point.
  PathTween AlongRoute(Transform& transform, std::shared_ptr<const TweenRoute> route, float duration);

  // Fades the sprite's alpha, leaving its colour channels as they are at each frame.
  Tween AlphaTo(SpriteRenderer& sprite, float alpha, float duration);

  // Any float or colour, through a getter (read once, when the tween starts) and a setter
  // (called every frame). `owner` is what they depend on: when it is destroyed the tween stops
  // without calling them.
  ValueTween FloatTo(EngineObject& owner, TweenCallback<float()> get,
                     TweenCallback<void(float)> set, float to, float duration);
  Tween ColorTo(EngineObject& owner, TweenCallback<Color()> get, TweenCallback<void(Color)> set,
                Color to, float duration);

  // Kills every tween whose target is `target` exactly (a scene object's tweens are its
  // transform tweens and setter tweens owned by it, not those of its components), as
  // TweenHandle::Kill does. Returns how many were killed.
  int KillAll(EngineObject& target, bool complete = false);
  int KillAll(Transform& transform, bool complete = false);
  // The same for the transform's scale tweens only (scale-to and scale punches).
  int KillScaleTweens(Transform& transform, bool complete = false);
  // Kills, without completing, every tween of `root`'s tree: those whose target is `root`, one
  // of its descendants, or a component of any of them. For an object that is put away for
  // reuse, so that nothing of its last use still moves or completes on its next.
  int KillTree(GameObject& root);

  // The frame's tween phase (called by the engine).
  void Advance(float scaledDelta, float unscaledDelta);

  // Tweens not yet ended (a tween whose target was destroyed ends at its next frame).
  std::size_t LiveCount() const {
    return records_.size() - free_.size() - freeWithPath_.size() - pendingRelease_;
  }
  // Records in the pool, alive or free: it grows only while the game reaches a new peak of
  // tweens alive at once.
  std::size_t PoolSize() const { return records_.size(); }

 private:
  friend class TweenHandle;
  // A tween under way. Records stay put, so the entry keeps the record's address: the frame's
  // pass reads it without indexing the pool.
  struct Entry {
    std::uint64_t serial;
    TweenRecord* record;
    bool Live() const { return record->serial == serial; }
  };

  static inline TweenRunner* current_ = nullptr;
  // Process-wide, so that a handle kept past its engine never matches a later engine's tween.
  static inline std::uint64_t nextSerial_ = 1;

  template <class Wanted>
  int KillWhere(EngineObject& target, bool complete, Wanted wanted);
  TweenRecord* Find(std::uint32_t slot, std::uint64_t serial);
  TweenRecord& Start(TweenKind kind, EngineObject& target, float duration);
  TweenRecord& TakeFreeRecord(bool forPath);
  template <class Handle>
  static Handle HandleOf(const TweenRecord& record) {
    return Handle(record.slot, record.serial);
  }
  PunchTween StartPunch(TweenKind kind, Transform& transform, Vector3 punch, float duration,
                        int vibrato, float elasticity);
  void Kill(TweenRecord& record, bool complete);

  // The frame's work on one record (its entry live), all through the record itself: the pool
  // is indexed only by handles.
  void Step(TweenRecord& record, double delta);
  bool Begin(TweenRecord& record);
  // `target` is the record's live target, looked up by the caller. ApplyLooped is the step of a
  // tween of more than one play, before its end.
  void ApplyLooped(TweenRecord& record, EngineObject& target);
  bool Apply(TweenRecord& record, EngineObject& target, float progress, float travel);
  void ApplyPath(TweenRecord& record, Transform& transform, float progress, float travel);
  void Finish(TweenRecord& record);
  void Release(TweenRecord& record);
  void ReleaseNow(TweenRecord& record);
  // Runs game code (a getter or setter) of a record; false when the record or its target did
  // not survive it.
  template <class Call>
  bool CallGameCode(TweenRecord& record, Call&& call);

  std::deque<TweenRecord> records_;  // a deque: records stay put while game code starts tweens
  // Free records, those keeping path storage apart: path tweens take those first and other
  // tweens take them last, so path storage stays with path tweens once the pool is warm.
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> freeWithPath_;
  std::vector<Entry> active_;  // in start order; entries of ended tweens are dropped each frame
  std::size_t pendingRelease_ = 0;
  std::vector<Ref<EngineObject>> treeScratch_;  // KillTree's handles, kept so it allocates once warm
};

}  // namespace engine
