#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector2.h"

namespace engine {

class Scene;

// The fingers on the screen, and the finger notifications. The engine owns one (Engine::touch())
// and updates it in the input phase of every frame (phase 3 in Engine.h).
//
// Fingers come from three kinds of source, all fed between frames or from hooks:
//  - injected fingers (PressFinger / MoveFinger / ReleaseFinger, and Tap, which presses now and
//    releases one frame later), for tests and the headless autoplay;
//  - the mouse, one finger while its button is held (SetMouse);
//  - touch-screen events (TouchDown / TouchMove / TouchUp).
// Fed events are queued; the next input phase carries them out in the order they came, so a
// press and a release fed before one frame still make a down, an up and a tap in that frame,
// each with the positions it had. Positions are screen pixels, origin bottom-left, y up.
//
// Within a frame the notifications come in three passes: every finger-down, then every
// finger-up, then every finger-tap. During the down pass the finger list is as it was right
// after the frame's last press: a finger pressed and released within one frame (a quick tap,
// a click between two frames) is still in it, so rules that count fingers see it. They are raised only while a TouchController is enabled
// (see TouchController); the finger list follows the fingers either way, so enabling a
// controller mid-gesture does not lose track of a finger already down.
//
// A release is a tap when the finger was down at most TapMaxSeconds() and never went as far as
// TapMaxDistancePixels() from where it began. Steady play (fingers coming and going each frame)
// allocates nothing once the lists have grown to the number of fingers in use.
class TouchInput {
 public:
  static constexpr float kDefaultTapMaxSeconds = 0.25f;
  // At the reference screen (540 x 960); scaled with the screen's shorter side.
  static constexpr float kDefaultTapMaxDistance = 25.f;

  TouchInput();
  TouchInput(const TouchInput&) = delete;
  TouchInput& operator=(const TouchInput&) = delete;

  // Raised in the input phase, in this order within a frame (see above). The finger is a
  // snapshot of the moment: a down shows where the finger went down, an up where it came off.
  Action<const Finger&> FingerDown;
  Action<const Finger&> FingerUp;
  Action<const Finger&> FingerTap;

  // Fingers down now, in the order they went down.
  const std::vector<Finger>& Fingers() const { return fingers_; }
  // Fingers that went down in this frame's input phase, as they were when they went down (a
  // finger that also came off in this phase is here and in ReleasedThisFrame()).
  const std::vector<Finger>& PressedThisFrame() const { return downs_; }
  // Fingers that came off in this frame's input phase (isDown false, tapped set).
  const std::vector<Finger>& ReleasedThisFrame() const { return ups_; }
  // The finger down with this screen number; nullptr when there is none.
  const Finger* FindFinger(int index) const;
  // Whether notifications are raised now (an enabled TouchController exists).
  bool NotificationsEnabled() const { return activeControllers_ > 0; }

  // Injected fingers. Ids are the caller's own; pressing an id that is down, or moving or
  // releasing one that is not, is refused with an error naming it.
  void PressFinger(std::int64_t id, Vector2 screenPosition);
  void MoveFinger(std::int64_t id, Vector2 screenPosition);
  void ReleaseFinger(std::int64_t id);
  // Presses a finger of its own at the next input phase and releases it at the one after.
  void Tap(Vector2 screenPosition);

  // The mouse as a finger: down while the button is held, following the pointer meanwhile.
  void SetMouse(Vector2 screenPosition, bool buttonDown);

  // Touch-screen events, ids as the device reports them (the same rules as injected fingers).
  void TouchDown(std::int64_t id, Vector2 screenPosition);
  void TouchMove(std::int64_t id, Vector2 screenPosition);
  void TouchUp(std::int64_t id, Vector2 screenPosition);

  float TapMaxSeconds() const { return tapMaxSeconds_; }
  // Refuses, with an error naming the value, a time that is not a positive number.
  bool SetTapMaxSeconds(float seconds);
  // The tap distance at the reference screen size.
  float TapMaxDistance() const { return tapMaxDistance_; }
  bool SetTapMaxDistance(float referencePixels);
  // The tap distance on the current screen: the reference distance scaled by the screen's
  // shorter side over the reference's (540), so a tap is the same thumb movement anywhere.
  float TapMaxDistancePixels() const;

 private:
  friend class InputSystem;
  friend class TouchController;

  enum class EventKind : std::uint8_t { Press, Move, Release };
  struct Event {
    EventKind kind;
    FingerSource source;
    std::int64_t id;
    Vector2 position;
    bool hasPosition;  // a release without a position comes off where the finger is
  };
  struct FedFinger {
    FingerSource source;
    std::int64_t id;
  };

  // The input phase: ages the fingers, carries out owed and fed events, raises notifications.
  void Update(Scene& scene, float unscaledDelta);
  // How many of the events being carried out come before the finger-down pass.
  std::size_t EventsThroughLastPress() const;
  void ControllerEnabled() { ++activeControllers_; }
  void ControllerDisabled() { --activeControllers_; }

  void Feed(EventKind kind, FingerSource source, std::int64_t id, Vector2 position,
            bool hasPosition, std::string_view caller);
  bool CheckFed(EventKind kind, FingerSource source, std::int64_t id, Vector2 position,
                bool hasPosition, std::string_view caller);
  std::size_t FedIndex(FingerSource source, std::int64_t id) const;

  void AgeFingers(float unscaledDelta);
  void Apply(const Event& event, Scene& scene);
  void ApplyPress(const Event& event, Scene& scene);
  void ApplyMove(Finger& finger, Vector2 position);
  void ApplyRelease(std::size_t fingerIndex);
  std::size_t FingerAt(FingerSource source, std::int64_t id) const;
  int LowestFreeIndex() const;
  void RaiseAll(Action<const Finger&>& action, const std::vector<Finger>& fingers);

  std::vector<Event> queue_;            // fed since the last input phase, in order
  std::vector<Event> applying_;         // the queue being carried out (swapped with queue_)
  std::vector<FedFinger> fed_;          // down as far as the fed events go (for checks)
  std::vector<std::int64_t> tapsOwed_;  // Tap fingers pressed this phase, released at the next
  std::vector<std::int64_t> tapsDue_;   // Tap fingers to release at this phase
  std::vector<Finger> fingers_;
  std::vector<Finger> downs_;  // this phase's snapshots, raised in passes
  std::vector<Finger> ups_;
  std::vector<Finger> taps_;
  std::int64_t nextTapId_ = 0;
  bool mouseDown_ = false;  // the mouse as fed
  Vector2 mousePosition_;
  int activeControllers_ = 0;
  float tapMaxSeconds_ = kDefaultTapMaxSeconds;
  float tapMaxDistance_ = kDefaultTapMaxDistance;
};

}  // namespace engine
