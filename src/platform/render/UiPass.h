#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/TextPainter.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class GeometryBatch;
class Graphic;
class Image;
class ImagePainter;
class ShapePainter;
class Text;
class UITextMesh;
struct Placement;
struct Rect;
struct RenderStats;

// The interface over the world: the root canvases handed in while the renderer walks the
// scene, by sorting order (creation order on a tie), each drawn in drawing order as the
// UiRaycaster stacks it (parent before children, siblings in order), skipping inactive objects,
// disabled graphics and the subtrees of disabled nested canvases. Images take the tint of the
// button that targets them; a sliced image draws as a simple one. Borrows the painters, the batch and the SDL renderer.
class UiPass {
 public:
  UiPass(SDL_Renderer* renderer, GeometryBatch& batch, ShapePainter& shapes, TextPainter& text,
         ImagePainter& images);

  void Clear();
  void AddCanvas(Canvas& canvas);
  void AddButton(Button& button);
  void Draw(float screenHeight, RenderStats& stats);

 private:
  void Walk(const GameObject& object);
  void DrawGraphic(const Graphic& graphic);
  void DrawImage(const Image& image, const Placement& at);
  void DrawFilled(const Image& image, const Placement& at, SDL_Color color);
  void DrawClipped(const Image& image, const Placement& at, SDL_Color color);
  void DrawRadial(const Image& image, const Placement& at, SDL_Color color);
  void DrawLabel(const Graphic& graphic, const Rect& screenRect, std::span<const TextRunView> runs, float fontSize,
                 std::string_view fontName, TextAnchor alignment);
  void DrawText(const Text& text, const Rect& screenRect);
  void DrawRichText(const UITextMesh& text, const Rect& screenRect);
  Color TintOf(const Graphic& graphic) const;
  Placement ToPlacement(const Rect& screenRect) const;
  static Placement FitAspect(const Placement& rect, float aspect);

  SDL_Renderer* renderer_;
  GeometryBatch* batch_;
  ShapePainter* shapes_;
  TextPainter* text_;
  ImagePainter* images_;
  RenderStats* stats_ = nullptr;
  float screenHeight_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<std::pair<const Graphic*, Color>> tints_;  // target graphic -> its button's tint
  std::vector<TextRunView> runs_;                         // reused for rich text
  std::vector<SDL_FPoint> fan_;                           // reused for radial fills
};

}  // namespace engine
