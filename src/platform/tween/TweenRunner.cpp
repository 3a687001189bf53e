#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/PunchWave.h"

namespace engine {

namespace {

// Sums of 1/60 s frame deltas are not exact; a tween of 0.5 s must still complete on its 30th
// frame, so "at least that much time" allows for rounding far below a frame.
constexpr double kTimeTolerance = 1e-6;

float Lerp(float a, float b, float t) {
  if (t == 0) return a;
  if (t == 1) return b;
  return a + (b - a) * t;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Adding a zero offset must not turn a -0 start into +0: the start comes back bit for bit.
float Offset(float start, float offset) { return offset == 0 ? start : start + offset; }

Vector3 Punched(const TweenRecord& record, float progress) {
  const float wave = PunchWave(progress, record.vibrato, record.elasticity);
  Vector3 offset = record.to * wave;
  if (record.snap) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
  return {Offset(record.from.x, offset.x), Offset(record.from.y, offset.y),
          Offset(record.from.z, offset.z)};
}

Transform& TransformOf(EngineObject& target) { return static_cast<GameObject&>(target).transform(); }
Transform& TransformOf(const TweenRecord& record) { return TransformOf(*record.target.Get()); }

SpriteRenderer& SpriteOf(EngineObject& target) { return static_cast<SpriteRenderer&>(target); }
SpriteRenderer& SpriteOf(const TweenRecord& record) { return SpriteOf(*record.target.Get()); }

bool IsTransformKind(TweenKind kind) {
  return kind != TweenKind::SpriteAlpha && kind != TweenKind::Float && kind != TweenKind::Color;
}

// Records are pooled and reused in any order, and each points at a target and a route of its
// own, so the frame's pass jumps about in memory. It asks for memory ahead of use, in three
// stages, each reading only what the one before brought in: the record some entries ahead; the
// handle slot of its target for the entry a third nearer; and, nearer again, its target's
// transform and its route where the follower is.
constexpr std::size_t kRecordAhead = 12;
constexpr std::size_t kHandleAhead = 8;
constexpr std::size_t kTargetAhead = 4;
constexpr std::size_t kCacheLine = 64;

void PrefetchRecord(const TweenRecord& record) {
  const auto* bytes = reinterpret_cast<const char*>(&record);
  // The fields stepping reads (see TweenState) and the path after them: the first four lines.
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + kCacheLine);
  __builtin_prefetch(bytes + 2 * kCacheLine);
  __builtin_prefetch(bytes + 3 * kCacheLine);
}

void PrefetchHandle(const TweenRecord& record) { record.target.Prefetch(); }

void PrefetchTarget(const TweenRecord& record) {
  if (record.serial == 0 || !IsTransformKind(record.kind)) return;
  EngineObject* target = record.target.Get();
  if (!target) return;
  const auto* transform = reinterpret_cast<const char*>(&TransformOf(*target));
  __builtin_prefetch(transform);
  __builtin_prefetch(transform + kCacheLine);
  if (record.kind != TweenKind::Path) return;
  record.path.Prefetch(PathReader::Follower);
  if (record.faceAhead > 0) record.path.Prefetch(PathReader::LookAhead);
}

// Where a path's follower is at `progress` and, when `facing`, the rotation that points its
// forward axis at the point `ahead` on the route (none when the two points coincide).
RoutePose PoseAt(const TweenPath& path, float progress, bool facing, float ahead) {
  RoutePose pose;
  pose.position = path.PointAt(progress);
  if (!facing) return pose;
  const Vector3 towards = path.PointAt(ahead, PathReader::LookAhead) - pose.position;
  pose.turned = towards.SquaredLength() > 1e-12f;
  // Normalised as SetRotation would: a root follower ends on the same bits it always did.
  if (pose.turned) pose.rotation = Quaternion::LookRotation(towards).Normalized();
  return pose;
}

void Place(Transform& transform, const RoutePose& pose) {
  transform.SetPosition(pose.position);
  if (pose.turned) transform.SetUnitRotation(pose.rotation);
}

float CheckedDuration(float duration) {
  if (duration >= 0 && std::isfinite(duration)) return duration;
  Log::Error("A tween's duration must be zero or more seconds, not " + std::to_string(duration) +
             "; it completes on its first frame instead");
  return 0;
}

}  // namespace

TweenRunner::TweenRunner() { current_ = this; }

TweenRunner::~TweenRunner() {
  if (current_ == this) current_ = nullptr;
}

// ---- starting ----

TweenRecord& TweenRunner::TakeFreeRecord(bool forPath) {
  std::vector<std::uint32_t>& preferred = forPath ? freeWithPath_ : free_;
  std::vector<std::uint32_t>& fallback = forPath ? free_ : freeWithPath_;
  for (std::vector<std::uint32_t>* list : {&preferred, &fallback}) {
    if (list->empty()) continue;
    const std::uint32_t slot = list->back();
    list->pop_back();
    return records_[slot];
  }
  TweenRecord& record = records_.emplace_back();
  record.slot = static_cast<std::uint32_t>(records_.size() - 1);
  // Either list may come to hold every record; reserved now, releasing never grows them.
  free_.reserve(records_.size());
  freeWithPath_.reserve(records_.size());
  return record;
}

TweenRecord& TweenRunner::Start(TweenKind kind, EngineObject& target, float duration) {
  TweenRecord& record = TakeFreeRecord(kind == TweenKind::Path);
  record.serial = nextSerial_++;
  record.kind = kind;
  record.target = &target;
  record.startFrame = Time::FrameCount();
  record.duration = CheckedDuration(duration);
  ++target.tweensRunning_;
  active_.push_back({record.serial, &record});
  return record;
}

ValueTween TweenRunner::PositionTo(Transform& transform, Vector3 to, float duration) {
  TweenRecord& record = Start(TweenKind::WorldPosition, transform.gameObject(), duration);
  record.to = to;
  return HandleOf<ValueTween>(record);
}

ValueTween TweenRunner::LocalPositionTo(Transform& transform, Vector3 to, float duration) {
  TweenRecord& record = Start(TweenKind::LocalPosition, transform.gameObject(), duration);
  record.to = to;
  return HandleOf<ValueTween>(record);
}

ValueTween TweenRunner::WorldZTo(Transform& transform, float z, float duration) {
  TweenRecord& record = Start(TweenKind::WorldZ, transform.gameObject(), duration);
  record.to.z = z;
  return HandleOf<ValueTween>(record);
}

ValueTween TweenRunner::LocalScaleTo(Transform& transform, Vector3 to, float duration) {
  TweenRecord& record = Start(TweenKind::LocalScale, transform.gameObject(), duration);
  record.to = to;
  return HandleOf<ValueTween>(record);
}

PunchTween TweenRunner::PunchLocalPosition(Transform& transform, Vector3 punch, float duration,
                                           int vibrato, float elasticity) {
  return StartPunch(TweenKind::PunchLocalPosition, transform, punch, duration, vibrato,
                    elasticity);
}

PunchTween TweenRunner::PunchLocalScale(Transform& transform, Vector3 punch, float duration,
                                        int vibrato, float elasticity) {
  return StartPunch(TweenKind::PunchLocalScale, transform, punch, duration, vibrato, elasticity);
}

PunchTween TweenRunner::StartPunch(TweenKind kind, Transform& transform, Vector3 punch,
                                   float duration, int vibrato, float elasticity) {
  if (vibrato < 1) {
    Log::Error("A punch's vibrato must be at least 1, not " + std::to_string(vibrato) +
               "; it oscillates once");
    vibrato = 1;
  }
  if (!(elasticity >= 0 && elasticity <= 1)) {
    Log::Error("A punch's elasticity must be from 0 to 1, not " + std::to_string(elasticity));
    elasticity = std::isnan(elasticity) ? 1.f : std::clamp(elasticity, 0.f, 1.f);
  }
  TweenRecord& record = Start(kind, transform.gameObject(), duration);
  record.to = punch;
  record.vibrato = vibrato;
  record.elasticity = elasticity;
  return HandleOf<PunchTween>(record);
}

PathTween TweenRunner::AlongPath(Transform& transform, std::span<const Vector3> points,
                                 float duration, PathShape shape) {
  if (points.empty()) {
    Log::Error("A path tween of '" + transform.gameObject().Name() +
               "' needs at least one point; it was not started");
    return {};
  }
  TweenRecord& record = Start(TweenKind::Path, transform.gameObject(), duration);
  record.path.Build(points, shape);
  return HandleOf<PathTween>(record);
}

PathTween TweenRunner::AlongRoute(Transform& transform, std::shared_ptr<const TweenRoute> route,
                                  float duration) {
  if (!route || route->Empty()) {
    Log::Error("A path tween of '" + transform.gameObject().Name() +
               "' was given a route without points; it was not started");
    return {};
  }
  TweenRecord& record = Start(TweenKind::Path, transform.gameObject(), duration);
  record.path.Share(std::move(route));
  return HandleOf<PathTween>(record);
}

PathTween TweenRunner::AlongPath(Transform& transform, std::initializer_list<Vector3> points,
                                 float duration, PathShape shape) {
  return AlongPath(transform, std::span<const Vector3>(points.begin(), points.size()), duration,
                   shape);
}

Tween TweenRunner::AlphaTo(SpriteRenderer& sprite, float alpha, float duration) {
  TweenRecord& record = Start(TweenKind::SpriteAlpha, sprite, duration);
  record.to.x = alpha;
  return HandleOf<Tween>(record);
}

ValueTween TweenRunner::FloatTo(EngineObject& owner, TweenCallback<float()> get,
                                TweenCallback<void(float)> set, float to, float duration) {
  if (!get || !set) {
    Log::Error("A float tween needs both a getter and a setter; it was not started");
    return {};
  }
  TweenRecord& record = Start(TweenKind::Float, owner, duration);
  record.getFloat = std::move(get);
  record.setFloat = std::move(set);
  record.to.x = to;
  return HandleOf<ValueTween>(record);
}

Tween TweenRunner::ColorTo(EngineObject& owner, TweenCallback<Color()> get,
                           TweenCallback<void(Color)> set, Color to, float duration) {
  if (!get || !set) {
    Log::Error("A colour tween needs both a getter and a setter; it was not started");
    return {};
  }
  TweenRecord& record = Start(TweenKind::Color, owner, duration);
  record.getColor = std::move(get);
  record.setColor = std::move(set);
  record.toColor = to;
  return HandleOf<Tween>(record);
}

// ---- killing ----

TweenRecord* TweenRunner::Find(std::uint32_t slot, std::uint64_t serial) {
  if (serial == 0 || slot >= records_.size()) return nullptr;
  TweenRecord& record = records_[slot];
  return record.serial == serial ? &record : nullptr;
}

void TweenRunner::Kill(TweenRecord& record, bool complete) {
  if (complete) Finish(record);
  else Release(record);
}

template <class Wanted>
int TweenRunner::KillWhere(EngineObject& target, bool complete, Wanted wanted) {
  const Ref<EngineObject> owner(&target);
  if (!owner) return 0;
  int killed = 0;
  // Completions may start tweens (appended, not visited) or kill listed ones (skipped).
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = active_[i];
    if (!entry.Live() || !(entry.record->target == owner) || !wanted(*entry.record)) continue;
    ++killed;
    Kill(*entry.record, complete);
  }
  return killed;
}

int TweenRunner::KillAll(EngineObject& target, bool complete) {
  return KillWhere(target, complete, [](const TweenRecord&) { return true; });
}

int TweenRunner::KillAll(Transform& transform, bool complete) {
  return KillAll(transform.gameObject(), complete);
}

int TweenRunner::KillScaleTweens(Transform& transform, bool complete) {
  return KillWhere(transform.gameObject(), complete, [](const TweenRecord& record) {
    return record.kind == TweenKind::LocalScale || record.kind == TweenKind::PunchLocalScale;
  });
}

namespace {

// Handles to the scene objects of `object`'s tree and to their live components.
void CollectTree(GameObject& object, std::vector<Ref<EngineObject>>& found) {
  found.emplace_back(&object);
  for (const auto& component : object.Components())
    if (component->IsAlive()) found.emplace_back(component.get());
  for (Transform* child : object.transform().Children()) CollectTree(child->gameObject(), found);
}

}  // namespace

int TweenRunner::KillTree(GameObject& root) {
  if (!root.IsAlive() || LiveCount() == 0) return 0;
  treeScratch_.clear();
  CollectTree(root, treeScratch_);
  // Objects go back to their pool on most frames, with hundreds or thousands of tweens running,
  // nearly always on other objects: the tree's own counts say so without a search.
  bool anyRunning = false;
  for (const Ref<EngineObject>& member : treeScratch_) anyRunning = anyRunning || member->tweensRunning_ > 0;
  if (!anyRunning) return 0;
  int killed = 0;
  // Handle against handle: no target's memory is read, however many tweens run.
  for (const Entry& entry : active_) {
    if (!entry.Live()) continue;
    const Ref<EngineObject>& target = entry.record->target;
    if (std::find(treeScratch_.begin(), treeScratch_.end(), target) == treeScratch_.end()) continue;
    ++killed;
    Release(*entry.record);  // runs no game code, so the list stays as it is
  }
  return killed;
}

// ---- the frame ----

void TweenRunner::Advance(float scaledDelta, float unscaledDelta) {
  const std::uint64_t frame = Time::FrameCount();
  // Tweens started during the pass (by completions or setters) are not visited: they have
  // not had their first frame.
  // The list is compacted in the same pass: entries of tweens still alive after their step are
  // moved down over those of ended ones. A tween that game code kills later in the pass leaves a
  // stale entry (its serial no longer matches), dropped next frame; one it starts is appended
  // past `count` and moved down after the pass.
  const std::size_t count = active_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Even a couple of hundred tweens miss the first-level cache several times each a frame
    // (the physics step between two passes evicts them), so the pass always asks ahead.
    if (i + kRecordAhead < count) PrefetchRecord(*active_[i + kRecordAhead].record);
    if (i + kHandleAhead < count) PrefetchHandle(*active_[i + kHandleAhead].record);
    if (i + kTargetAhead < count) PrefetchTarget(*active_[i + kTargetAhead].record);
    const Entry entry = active_[i];
    if (!entry.Live()) continue;
    TweenRecord& record = *entry.record;
    if (frame > record.startFrame) {
      Step(record, record.useUnscaledTime ? unscaledDelta : scaledDelta);
      if (!entry.Live()) continue;  // it ended in its step
    }
    active_[kept++] = entry;
  }
  for (std::size_t i = count; i < active_.size(); ++i)
    if (active_[i].Live()) active_[kept++] = active_[i];
  active_.resize(kept);
}

void TweenRunner::Step(TweenRecord& record, double delta) {
  const std::uint64_t serial = record.serial;
  // Looked up once a frame: nothing below runs game code but the getter in Begin.
  EngineObject* target = record.target.Get();
  if (!target) {
    Release(record);  // the target is gone: stop without calling anything of it
    return;
  }
  if (!record.begun) {
    record.delayLeft -= delta;
    if (record.delayLeft > kTimeTolerance) return;
    delta = std::max(0.0, -record.delayLeft);  // the part of the frame after the delay
    record.delayLeft = 0;
    if (!Begin(record)) {
      if (record.serial == serial) Release(record);  // its target died in the getter
      return;
    }
    target = record.target.Get();  // alive: Begin checked it after the getter
  }
  record.playTime += delta;
  const double duration = record.duration;
  const bool finite = record.loops != kLoopForever;
  if (!(duration > 0) || (finite && record.playTime + kTimeTolerance >= duration * record.loops)) {
    Finish(record);
    return;
  }
  if (record.loops == 1) {
    // A single play before its end (finished above there): the looped case with no play behind
    // it, without its divisions.
    Apply(record, *target, EvaluateEasing(record.easing, static_cast<float>(record.playTime / duration)), 1.f);
    return;
  }
  ApplyLooped(record, *target);
}

bool TweenRunner::Begin(TweenRecord& record) {
  record.begun = true;
  switch (record.kind) {
    case TweenKind::WorldPosition:
    case TweenKind::WorldZ:
      record.from = TransformOf(record).Position();
      break;
    case TweenKind::LocalPosition:
    case TweenKind::PunchLocalPosition:
      record.from = TransformOf(record).LocalPosition();
      break;
    case TweenKind::LocalScale:
    case TweenKind::PunchLocalScale:
      record.from = TransformOf(record).LocalScale();
      break;
    case TweenKind::Path:
      if (record.relative) record.path.Offset(TransformOf(record).Position());
      break;
    case TweenKind::SpriteAlpha:
      record.from.x = SpriteOf(record).GetColor().a;
      break;
    case TweenKind::Float:
      if (!CallGameCode(record, [](TweenRecord& r) { r.from.x = r.getFloat(); })) return false;
      break;
    case TweenKind::Color:
      if (!CallGameCode(record, [](TweenRecord& r) { r.fromColor = r.getColor(); })) return false;
      break;
  }
  if (record.relative && record.kind != TweenKind::Path) record.to += record.from;
  return true;
}

void TweenRunner::ApplyLooped(TweenRecord& record, EngineObject& target) {
  const double duration = record.duration;
  double plays = std::floor(record.playTime / duration);
  if (record.loops != kLoopForever) plays = std::min(plays, static_cast<double>(record.loops - 1));
  double played = record.playTime - plays * duration;
  // A frame that lands on a turn (up to rounding) shows the end of the play it finishes, so a
  // yoyo's turning frame is exactly on the end value rather than a hair past it.
  if (plays > 0 && played < kTimeTolerance) {
    plays -= 1;
    played = duration;
  }
  const auto t = static_cast<float>(played / duration);
  const bool forwards = record.loopMode == LoopMode::Restart || std::fmod(plays, 2.0) == 0;
  const float progress = EvaluateEasing(record.easing, forwards ? t : 1 - t);
  Apply(record, target, progress, forwards ? 1.f : -1.f);  // a target lost in a setter ends next frame
}

bool TweenRunner::Apply(TweenRecord& record, EngineObject& target, float progress, float travel) {
  switch (record.kind) {
    case TweenKind::WorldPosition:
      TransformOf(target).SetPosition(Lerp(record.from, record.to, progress));
      return true;
    case TweenKind::LocalPosition:
      TransformOf(target).SetLocalPosition(Lerp(record.from, record.to, progress));
      return true;
    case TweenKind::WorldZ: {
      Transform& transform = TransformOf(target);
      Vector3 position = transform.Position();
      position.z = Lerp(record.from.z, record.to.z, progress);
      transform.SetPosition(position);
      return true;
    }
    case TweenKind::LocalScale:
      TransformOf(target).SetLocalScale(Lerp(record.from, record.to, progress));
      return true;
    case TweenKind::PunchLocalPosition:
      TransformOf(target).SetLocalPosition(Punched(record, progress));
      return true;
    case TweenKind::PunchLocalScale:
      TransformOf(target).SetLocalScale(Punched(record, progress));
      return true;
    case TweenKind::Path:
      ApplyPath(record, TransformOf(target), progress, travel);
      return true;
    case TweenKind::SpriteAlpha: {
      SpriteRenderer& sprite = SpriteOf(target);
      Color color = sprite.GetColor();
      color.a = Lerp(record.from.x, record.to.x, progress);
      sprite.SetColor(color);
      return true;
    }
    case TweenKind::Float:
      return CallGameCode(record, [progress](TweenRecord& r) {
        r.setFloat(Lerp(r.from.x, r.to.x, progress));
      });
    case TweenKind::Color:
      return CallGameCode(record, [progress](TweenRecord& r) {
        r.setColor(Lerp(r.fromColor, r.toColor, progress));
      });
  }
  return true;
}

void TweenRunner::ApplyPath(TweenRecord& record, Transform& transform, float progress,
                            float travel) {
  const bool facing = record.faceAhead > 0;
  const float ahead = facing ? std::clamp(progress + record.faceAhead * travel, 0.f, 1.f) : 0.f;
  const std::uint32_t frame = record.pathFrame++;
  // Followers of a shared route started alike get the same poses frame by frame: the route
  // keeps them, so only the first works them out.
  const TweenRoute* shared = record.path.SharedRoute();
  if (shared) {
    if (const RoutePose* kept = shared->FindPose(frame, progress, facing, ahead)) {
      Place(transform, *kept);
      return;
    }
  }
  const RoutePose pose = PoseAt(record.path, progress, facing, ahead);
  if (shared) shared->KeepPose(frame, progress, facing, ahead, pose);
  Place(transform, pose);
}

void TweenRunner::Finish(TweenRecord& record) {
  const std::uint64_t serial = record.serial;
  if (record.finishing) return;
  if (!record.target) {
    Release(record);
    return;
  }
  record.finishing = true;
  if (!record.begun && !Begin(record)) {
    if (record.serial == serial) Release(record);
    return;
  }
  // The last play decides the end: forwards ends on the end value, backwards on the start.
  double lastPlay = record.loops - 1;
  if (record.loops == kLoopForever)
    lastPlay = record.duration > 0 ? std::floor(record.playTime / record.duration) : 0;
  const bool forwards = record.loopMode == LoopMode::Restart || std::fmod(lastPlay, 2.0) == 0;
  if (!Apply(record, *record.target.Get(), forwards ? 1.f : 0.f, forwards ? 1.f : -1.f)) {
    if (record.serial == serial) Release(record);
    return;
  }
  if (record.serial != serial) return;  // killed by its own setter
  TweenCallback<void()> done = std::move(record.whenDone);
  Release(record);
  if (done) done();
}

void TweenRunner::Release(TweenRecord& record) {
  if (record.serial == 0) return;
  record.serial = 0;
  if (EngineObject* target = record.target.Get(); target && target->tweensRunning_ > 0) --target->tweensRunning_;
  if (record.callDepth > 0) {
    record.releasePending = true;  // its getter or setter is running; released on return
    ++pendingRelease_;
    return;
  }
  ReleaseNow(record);
}

void TweenRunner::ReleaseNow(TweenRecord& record) {
  record.Reset();
  (record.path.HasStorage() ? freeWithPath_ : free_).push_back(record.slot);
}

template <class Call>
bool TweenRunner::CallGameCode(TweenRecord& record, Call&& call) {
  const std::uint64_t serial = record.serial;
  ++record.callDepth;
  call(record);
  --record.callDepth;
  if (record.callDepth == 0 && record.releasePending) {
    --pendingRelease_;
    ReleaseNow(record);
    return false;
  }
  return record.serial == serial && record.target;
}

}  // namespace engine
