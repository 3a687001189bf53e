#pragma once

struct cpBody;
struct cpShape;

namespace engine {

// The kinds of Chipmunk shape a collider is made of.
enum class ShapeKind2D { Circle, Segment, Polygon };

// Memory for the Chipmunk bodies and shapes our components own, kept side by side: Chipmunk walks
// every body and shape several times per sub-step, and with thousands of balls it does so much
// faster over neighbouring slots than over objects strewn between scene objects and components.
// Slots of one kind come from chunks that are kept for the life of the process and reused, so
// making and dropping balls allocates nothing once warm. Main thread only, like the scene.
//
// Chipmunk's own init and destroy functions run on the slots (its public alloc/init split); only
// the sizes come from its struct definitions.
//
// Each body's slot also holds its BodyTuning, right behind the cpBody: the velocity update of
// every sub-step reads it with the body's own memory instead of reaching for the component.
class ChipmunkArena {
 public:
  // What a body's velocity update needs beyond Chipmunk's own fields.
  struct BodyTuning {
    double gravityScale = 1;
    double linearDrag = 0;   // per second, as Rigidbody2D takes it
    double angularDrag = 0;  // per second
  };

  static cpBody* NewBody(double mass, double moment);
  // The tuning in the slot of a body made by NewBody (and only of such a body).
  static BodyTuning& TuningOf(cpBody* body);
  static void FreeBody(cpBody* body);
  // A shape on no body with placeholder geometry; its collider lays it out.
  static cpShape* NewShape(ShapeKind2D kind);
  static void FreeShape(cpShape* shape, ShapeKind2D kind);
};

}  // namespace engine
