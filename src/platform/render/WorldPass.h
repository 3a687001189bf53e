#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/ComponentKinds.h"

namespace engine {

class CameraView;
class Component;
class ImagePainter;
class MeshRenderer;
class ParticleSystem;
class ShapePainter;
class SpriteRenderer;
class TextMesh;
class TextPainter;
struct RenderStats;

// The world as the main camera sees it: the sprites, meshes, world texts and particle systems
// handed in while the renderer walks the scene, sorted into drawing order (see
// SceneRenderer.cpp) and drawn through the camera's perspective. Keeps its item list between
// frames, so a warm frame allocates nothing. Borrows the painters.
class WorldPass {
 public:
  // Particle systems carry no sorting order; they draw as effects at this one, over the board
  // pieces and balls and under the world counters.
  static constexpr int kParticleSortingOrder = 15;

  WorldPass(ShapePainter& shapes, TextPainter& text, ImagePainter& images);

  void Clear() { items_.clear(); }
  // Takes a renderer of `kind` if it draws now (enabled, on an active object).
  void Add(Component& component, DrawnKind kind);
  void Draw(const CameraView& view, RenderStats& stats);

 private:
  struct Item {
    int order;
    int queue;
    std::uint64_t creation;
    DrawnKind kind;
    Component* component;
  };
  // A world point on screen: pixels (y down), and the pixels per world unit at its depth.
  struct OnScreen {
    SDL_FPoint at;
    float pixelsPerUnit;
  };
  bool Project(Vector3 world, OnScreen& out) const;
  void DrawItem(const Item& item);
  void DrawSprite(const SpriteRenderer& sprite);
  void DrawMesh(const MeshRenderer& mesh);
  void DrawText(const TextMesh& text);
  void DrawParticles(const ParticleSystem& system);

  ShapePainter* shapes_;
  TextPainter* text_;
  ImagePainter* images_;
  const CameraView* view_ = nullptr;
  RenderStats* stats_ = nullptr;
  std::vector<Item> items_;
};

}  // namespace engine
