/*
 * Turns presses, moves and releases from several sources into a list of fingers and raises down,
 * up and tap notifications for them. Feeding only checks events and queues them; Update carries
 * them out once per input phase. Two records of what is down are therefore kept: fed_ runs ahead
 * with the feeding, and fingers_ follows when the queue is applied. Notifications go out from
 * copies gathered in downs_, ups_ and taps_, so handlers hear each finger as it was at its press
 * or release.
 */
#include "platform/input/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRaycaster.h"

namespace engine {

namespace {

// The largest size_t, which no list index can reach.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
// Ages are sums of frame lengths; this slack keeps fifteen 1/60 s frames within a 0.25 s tap.
constexpr float kAgeSlack = 1e-4f;
// Room for a few hands' worth of fingers and a busy frame of events before anything grows.
constexpr std::size_t kInitialCapacity = 16;

bool IsFinite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Appended piece by piece: g++ 12 at -O3 warns falsely about "literal" + std::string.
std::string Describe(Vector2 p) {
  std::string text = "(";
  text += std::to_string(p.x);
  text += ", ";
  text += std::to_string(p.y);
  text += ")";
  return text;
}

// Built only for error messages, so feeding stays free of string work.
std::string FingerName(FingerSource source, std::int64_t id) {
  std::string name = source == FingerSource::Touch ? "touch " : "finger ";
  name += std::to_string(id);
  return name;
}

}  // namespace

TouchInput::TouchInput() {
  for (auto* list : {&queue_, &applying_}) list->reserve(kInitialCapacity);
  for (auto* list : {&fingers_, &downs_, &ups_, &taps_}) list->reserve(kInitialCapacity);
  fed_.reserve(kInitialCapacity);
  tapsDue_.reserve(kInitialCapacity);
}

// The pointer leads into fingers_, so it holds only until a finger is added or removed there.
const Finger* TouchInput::FindFinger(int index) const {
  for (const Finger& finger : fingers_)
    if (finger.index == index) return &finger;
  return nullptr;
}

// --- feeding -------------------------------------------------------------------------------

void TouchInput::PressFinger(std::int64_t id, Vector2 screenPosition) {
  Feed(EventKind::Press, FingerSource::Injected, id, screenPosition, true,
       "TouchInput::PressFinger");
}

void TouchInput::MoveFinger(std::int64_t id, Vector2 screenPosition) {
  Feed(EventKind::Move, FingerSource::Injected, id, screenPosition, true, "TouchInput::MoveFinger");
}

// Carries no position, so the finger comes off wherever its last press or move left it.
void TouchInput::ReleaseFinger(std::int64_t id) {
  Feed(EventKind::Release, FingerSource::Injected, id, {}, false, "TouchInput::ReleaseFinger");
}

void TouchInput::TouchDown(std::int64_t id, Vector2 screenPosition) {
  Feed(EventKind::Press, FingerSource::Touch, id, screenPosition, true, "TouchInput::TouchDown");
}

void TouchInput::TouchMove(std::int64_t id, Vector2 screenPosition) {
  Feed(EventKind::Move, FingerSource::Touch, id, screenPosition, true, "TouchInput::TouchMove");
}

void TouchInput::TouchUp(std::int64_t id, Vector2 screenPosition) {
  Feed(EventKind::Release, FingerSource::Touch, id, screenPosition, true, "TouchInput::TouchUp");
}

// Queues only the press. Applying it notes the id in tapsDue_, and the next phase releases the
// finger, so its up comes one phase after its down. A fresh id for each call keeps taps made in
// the same frame apart.
void TouchInput::Tap(Vector2 screenPosition) {
  if (!IsFinite(screenPosition)) {
    Log::Error("TouchInput::Tap: the position " + Describe(screenPosition) +
               " is not a finite point; no tap was made");
    return;
  }
  // Tap fingers are never fed by anyone else, so they need no entry among the fed fingers.
  queue_.push_back({EventKind::Press, FingerSource::Tap, nextTapId_++, screenPosition, true});
}

// Takes the mouse's whole state and queues an event only for what changed. A move with the button
// up is remembered but queues nothing; a press or release carries its own position, so it needs no
// separate move.
void TouchInput::SetMouse(Vector2 screenPosition, bool buttonDown) {
  if (!IsFinite(screenPosition)) {
    Log::Error("TouchInput::SetMouse: the position " + Describe(screenPosition) +
               " is not a finite point; the mouse was left as it was");
    return;
  }
  // Compared before mousePosition_ is overwritten on the next line; afterwards the two would be
  // equal.
  const bool moved = screenPosition != mousePosition_;
  mousePosition_ = screenPosition;
  if (buttonDown && !mouseDown_)
    queue_.push_back({EventKind::Press, FingerSource::Mouse, 0, screenPosition, true});
  else if (buttonDown && moved)
    queue_.push_back({EventKind::Move, FingerSource::Mouse, 0, screenPosition, true});
  else if (!buttonDown && mouseDown_)
    queue_.push_back({EventKind::Release, FingerSource::Mouse, 0, screenPosition, true});
  mouseDown_ = buttonDown;
}

// Keeps fed_ in step with the queue. If finger 3 is pressed and released before one phase, fed_
// gains and loses it at once, so both events pass the check although fingers_ has not seen it yet.
void TouchInput::Feed(EventKind kind, FingerSource source, std::int64_t id, Vector2 position,
                      bool hasPosition, std::string_view caller) {
  if (!CheckFed(kind, source, id, position, hasPosition, caller)) return;
  if (kind == EventKind::Press) fed_.push_back({source, id});
  // CheckFed has already refused a release of a finger that is not down, so the index found here
  // is valid.
  if (kind == EventKind::Release)
    fed_.erase(fed_.begin() + static_cast<std::ptrdiff_t>(FedIndex(source, id)));
  queue_.push_back({kind, source, id, position, hasPosition});
}

bool TouchInput::CheckFed(EventKind kind, FingerSource source, std::int64_t id, Vector2 position,
                          bool hasPosition, std::string_view caller) {
  if (hasPosition && !IsFinite(position)) {
    Log::Error(std::string(caller) + ": the position " + Describe(position) + " of " +
               FingerName(source, id) + " is not a finite point; the event was ignored");
    return false;
  }
  // A press needs the finger absent, a move or release needs it present. The source is part of the
  // match, so equal ids from two sources do not clash.
  const bool down = FedIndex(source, id) != kNotFound;
  if (kind == EventKind::Press && down) {
    Log::Error(std::string(caller) + ": " + FingerName(source, id) +
               " is already down; the press was ignored");
    return false;
  }
  if (kind != EventKind::Press && !down) {
    Log::Error(std::string(caller) + ": " + FingerName(source, id) +
               " is not down; the event was ignored");
    return false;
  }
  return true;
}

std::size_t TouchInput::FedIndex(FingerSource source, std::int64_t id) const {
  for (std::size_t i = 0; i < fed_.size(); ++i)
    if (fed_[i].source == source && fed_[i].id == id) return i;
  return kNotFound;
}

// --- the input phase -----------------------------------------------------------------------

void TouchInput::Update(Scene& scene, float unscaledDelta) {
  downs_.clear();
  ups_.clear();
  taps_.clear();
  // Ageing comes before any event is applied, so a finger pressed in this batch starts at age 0,
  // and moves in the batch show up as this frame's ScreenDelta.
  AgeFingers(unscaledDelta);
  // Tap fingers pressed at the previous phase come off first, before this frame's events.
  for (const std::int64_t id : tapsDue_)
    if (const std::size_t at = FingerAt(FingerSource::Tap, id); at != kNotFound) ApplyRelease(at);
  // Emptied before the batch is applied, because ApplyPress adds this batch's tap fingers for the
  // next phase.
  tapsDue_.clear();
  // Handlers may feed more while this batch runs; that goes to the (now empty) queue.
  applying_.swap(queue_);
  // The finger-down pass sees the fingers as they were right after the batch's last press, so
  // a finger pressed and released within one frame is still on the screen for its own down;
  // what came after that press is carried out between the down pass and the up pass.
  const std::size_t throughLastPress = EventsThroughLastPress();
  for (std::size_t i = 0; i < throughLastPress; ++i) Apply(applying_[i], scene);
  RaiseAll(FingerDown, downs_);
  for (std::size_t i = throughLastPress; i < applying_.size(); ++i) Apply(applying_[i], scene);
  // Leaves an empty list, with its capacity, for the next swap to hand to the queue.
  applying_.clear();
  // Ups go out before taps, so a tapped finger's up is raised ahead of its tap.
  RaiseAll(FingerUp, ups_);
  RaiseAll(FingerTap, taps_);
}

// Gives a count rather than an index: Press, Move, Press, Release gives 3, and a batch without a
// press gives 0, so nothing is applied ahead of the down pass.
std::size_t TouchInput::EventsThroughLastPress() const {
  for (std::size_t i = applying_.size(); i > 0; --i)
    if (applying_[i - 1].kind == EventKind::Press) return i;
  return 0;
}

void TouchInput::AgeFingers(float unscaledDelta) {
  for (Finger& finger : fingers_) {
    finger.age += unscaledDelta;
    // Saved before this frame's moves overwrite screenPosition.
    finger.lastScreenPosition = finger.screenPosition;
  }
}

void TouchInput::Apply(const Event& event, Scene& scene) {
  if (event.kind == EventKind::Press) {
    ApplyPress(event, scene);
    return;
  }
  const std::size_t at = FingerAt(event.source, event.id);
  if (at == kNotFound) return;  // refused when fed; nothing to carry out
  // The move comes before the release, so a release far from the start counts towards
  // maxDistanceFromStart and can rule out a tap.
  if (event.hasPosition) ApplyMove(fingers_[at], event.position);
  if (event.kind == EventKind::Release) ApplyRelease(at);
}

void TouchInput::ApplyPress(const Event& event, Scene& scene) {
  Finger finger;
  // Chosen before the finger joins fingers_, whose indices are the ones taken.
  finger.index = LowestFreeIndex();
  finger.source = event.source;
  finger.sourceId = event.id;
  finger.screenPosition = finger.startScreenPosition = finger.lastScreenPosition = event.position;
  finger.isDown = true;
  finger.isOverGui = UiRaycaster::IsOverInterface(scene, event.position);
  fingers_.push_back(finger);
  // A second copy, so later events in the batch do not change what the down handlers are given.
  downs_.push_back(finger);
  if (event.source == FingerSource::Tap) tapsDue_.push_back(event.id);
}

// The distance only grows: a finger dragged 50 pixels away and back to its start keeps 50, so
// returning does not make it a tap again.
void TouchInput::ApplyMove(Finger& finger, Vector2 position) {
  finger.screenPosition = position;
  finger.maxDistanceFromStart = std::max(finger.maxDistanceFromStart,
                                         Vector2::Distance(position, finger.startScreenPosition));
}

void TouchInput::ApplyRelease(std::size_t fingerIndex) {
  // Copied out first, since erasing shifts the later fingers into this slot.
  Finger finger = fingers_[fingerIndex];
  fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(fingerIndex));
  finger.isDown = false;
  finger.tapped = finger.age <= tapMaxSeconds_ + kAgeSlack &&
                  finger.maxDistanceFromStart < TapMaxDistancePixels();
  ups_.push_back(finger);
  if (finger.tapped) taps_.push_back(finger);
}

// Searches the fingers already carried out, whereas FedIndex searches those fed so far; the two
// differ while events wait in the queue.
std::size_t TouchInput::FingerAt(FingerSource source, std::int64_t id) const {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].source == source && fingers_[i].sourceId == id) return i;
  return kNotFound;
}

// With indices 0 and 2 in use the answer is 1. The search ends because fingers_ is finite.
int TouchInput::LowestFreeIndex() const {
  int index = 0;
  while (FindFinger(index)) ++index;
  return index;
}

void TouchInput::RaiseAll(Action<const Finger&>& action, const std::vector<Finger>& fingers) {
  // Checked before each call: a handler that disables the last controller silences the rest.
  for (std::size_t i = 0; i < fingers.size() && NotificationsEnabled(); ++i)
    action.Raise(fingers[i]);
}

// --- tap thresholds ------------------------------------------------------------------------

bool TouchInput::SetTapMaxSeconds(float seconds) {
  // Written as a negation so that NaN, which fails every comparison, is refused too; isfinite then
  // catches infinity.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    Log::Error("TouchInput::SetTapMaxSeconds: the time must be a positive number of seconds, got " +
               std::to_string(seconds));
    return false;
  }
  tapMaxSeconds_ = seconds;
  return true;
}

bool TouchInput::SetTapMaxDistance(float referencePixels) {
  // Zero has to be refused because the tap test uses a strict less-than, which a distance of 0
  // could not pass.
  if (!(referencePixels > 0) || !std::isfinite(referencePixels)) {
    Log::Error(
        "TouchInput::SetTapMaxDistance: the distance must be a positive number of pixels, got " +
        std::to_string(referencePixels));
    return false;
  }
  tapMaxDistance_ = referencePixels;
  return true;
}

// Scales the limit by the screen's shorter side against the default screen's, so turning the
// screen does not change it. A limit of 20 on a screen whose shorter side is twice the default
// gives 40 pixels.
float TouchInput::TapMaxDistancePixels() const {
  constexpr int kReferenceShorterSide = std::min(Screen::kDefaultWidth, Screen::kDefaultHeight);
  const int shorterSide = std::min(Screen::Width(), Screen::Height());
  return tapMaxDistance_ * static_cast<float>(shorterSide) /
         static_cast<float>(kReferenceShorterSide);
}

}  // namespace engine
