#pragma once

#include "platform/core/Component.h"
#include "platform/core/Space.h"
#include "platform/math/Vector3.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::HelperComponents {

// A moving obstacle: it slides back and forth along an axis through its start position, or orbits
// a centre (steadily, or swinging between two angles about the world z axis). The slide's phase
// follows the game clock, so obstacles authored alike move in step wherever they appear. It moves
// its transform every frame; on a kinematic physics body (2D or 3D) the physics carries the body
// there during the next step, so balls bounce off it as off a moving wall.
//
// Degenerate settings never put a NaN into the transform: a zero movementAxis keeps a slide still,
// a swing seed outside the swing (or a swing of zero width) starts the swing at its middle, and a
// look-at with no direction keeps the rotation; each is reported once with a warning.
class DynamicObstacle : public engine::Component {
 public:
  enum class Types { Movement = 0, Rotation = 1 };

  void OnBeforeFirstFrame() override;
  void OnFrame() override;

  float MovementRatio() const { return movementRatio; }
  float Angle() const { return angle; }

  static void Register(engine::ComponentRegistry& registry);

  Types movementType = Types::Movement;
  bool reversed = false;
  float movementDistance = 10;
  float movementSpeed = 3;  // radians per second
  engine::Vector3 movementAxis{1, 0, 0};
  engine::Space movementSpace = engine::Space::World;
  float movementRatio = 0;  // output: the slide's phase, 0 to 1
  bool pingPong = false;
  engine::Vector3 orbitDirection{0, 1, 0};
  float rotateAngle = 30;  // degrees: the swing's full width
  float orbitDistance = 5;
  float rotateSpeed = 1;  // steady orbit: degrees per second; swing: radians per second
  bool lookAtOrbit = false;
  float angle = 0;  // degrees; output, and its authored value seeds the swing's phase

 private:
  void Slide(float gameTime);
  void Orbit(float gameTime, float deltaTime);
  void WarnOnce(bool& warned, const char* what);

  engine::Vector3 _initialPosition;
  engine::Vector3 _orbitCenter;
  float _timeOffset = 0;
  bool _warnedAxis = false;
  bool _warnedLook = false;
};

}  // namespace Core::HelperComponents
