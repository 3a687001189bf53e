#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class CameraView;
class Component;
class ImagePainter;
class MeshRenderer;
class ParticleSystem;
class Scene;
class ShapePainter;
class SpriteRenderer;
class TextMesh;
class TextPainter;
struct RenderStats;

// The world as the main camera sees it: the enabled sprites, meshes, world texts and particle
// systems, taken from the scene's indexes of them (so nothing else in the scene is looked at),
// put in drawing order (see SceneRenderer.cpp) and drawn through the camera's perspective.
// The indexes are in creation order already, so the drawing order is a merge of them and a
// distribution over the few sorting keys there are: no comparison sort of the items. Keeps its
// lists between frames, so a warm frame allocates nothing. Borrows the painters.
//
// The gather reads what a sprite or a mesh is drawn with (place, size, turn, colour, shape)
// into its item, once, while the component and its transform are in the cache: with thousands
// of balls strewn over the heap, drawing then walks the items alone instead of fetching each
// component and transform a second time. Texts, particle systems and images are drawn from
// their components.
class WorldPass {
 public:
  // Particle systems carry no sorting order; they draw as effects at this one, over the board
  // pieces and balls and under the world counters.
  static constexpr int kParticleSortingOrder = 15;

  WorldPass(ShapePainter& shapes, TextPainter& text, ImagePainter& images);

  // Takes the renderers that draw now from the scene, in drawing order.
  void Gather(const Scene& scene);
  void Draw(const CameraView& view, RenderStats& stats);

 private:
  enum class Kind : std::uint8_t { Sprite, Mesh, WorldText, Particles, Count };
  struct Item {
    int order;
    int queue;
    Kind kind;
    std::uint8_t shape;  // a sprite's SpriteShape, a mesh's MeshKind
    std::uint32_t key;   // into keys_
    Component* component;
    // Sprites and meshes: as read from the component and its transform when gathered.
    Vector3 position;
    Vector2 size;         // in world units, the transform's scale in it
    Quaternion rotation;  // only read for shapes that turn
    SDL_Color color;
    float corner;         // a rounded sprite's corner, as a fraction of its shorter side
  };
  // One sorting key (sorting order, then render queue) and where its items go.
  struct Key {
    int order;
    int queue;
    std::size_t count;
    std::size_t next;
  };
  void Take(Component& component, Kind kind);
  // Fills the item with what a sprite or a mesh is drawn with.
  static void Record(const SpriteRenderer& sprite, Item& item);
  static void Record(const MeshRenderer& mesh, Item& item);
  std::uint32_t KeyOf(int order, int queue);
  void PutInKeyOrder();
  // A world point on screen: pixels (y down), and the pixels per world unit at its depth.
  struct OnScreen {
    SDL_FPoint at;
    float pixelsPerUnit;
  };
  bool Project(Vector3 world, OnScreen& out) const;
  void DrawItem(const Item& item);
  void DrawSprite(const Item& sprite);
  void DrawMesh(const Item& mesh);
  void DrawText(const TextMesh& text);
  void DrawParticles(const ParticleSystem& system);

  ShapePainter* shapes_;
  TextPainter* text_;
  ImagePainter* images_;
  const CameraView* view_ = nullptr;
  RenderStats* stats_ = nullptr;
  std::vector<Item> gathered_;  // creation order
  std::vector<Item> items_;     // drawing order
  std::vector<Key> keys_;
  std::vector<std::uint32_t> keyOrder_;
};

}  // namespace engine
