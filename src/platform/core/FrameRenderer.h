#pragma once

namespace engine {

class Scene;

// What the engine calls in the render phase of a frame (phase 11 in Engine.h): draws the scene
// as it stands after the frame's logic. The engine does not own it; whoever attaches one (the
// window, an offscreen screenshot target, a benchmark) keeps it alive while it is attached.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void Render(Scene& scene) = 0;
};

}  // namespace engine
