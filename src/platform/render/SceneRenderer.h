#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/FrameRenderer.h"
#include "platform/math/Color.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class Scene;

// What the last Render drew, for tests and the frame benchmark.
struct RenderStats {
  int geometryCalls = 0;  // batched SDL_RenderGeometry calls
  int copyCalls = 0;      // text pictures copied (through SDL, or straight, then also a block)
  int items = 0;          // renderers, particles, graphics and texts drawn
  int vertices = 0;
  int straightBlocks = 0;  // stamps blended straight into a software renderer's picture
  std::size_t textPictures = 0;  // text pictures kept at the end of the frame
};

// Draws a scene through an SDL renderer: the background of the main camera, the world seen by
// the main camera (sprites, meshes, world texts, particles) and then the UI canvases, in the
// draw order documented in the .cpp. It clears the target and does not present it: the window
// presents, an offscreen target is read back. The SDL renderer is not owned and must outlive
// this object; textures made for it (shapes, glyph runs) are owned here.
//
// Everything is placed in Screen pixels (Screen::Width x Screen::Height, as the camera and the
// canvases compute them), so the Screen size should be the renderer's output size (or its
// logical size).
//
// Images named by sprites and UI images are read from an images folder (the app passes
// <assets root>/images); without one only the built-in names draw (see ImagePainter.h).
class SceneRenderer : public FrameRenderer {
 public:
  // Drawn behind the UI when the scene has no camera (and then no world is drawn).
  static constexpr Color kNoCameraBackground{0.06f, 0.06f, 0.09f, 1};
  // Text pictures and font sizes unused for this many frames are dropped.
  static constexpr std::uint64_t kUnusedTextFrames = 180;

  explicit SceneRenderer(SDL_Renderer* renderer);
  SceneRenderer(SDL_Renderer* renderer, std::filesystem::path imagesFolder);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Render(Scene& scene) override;
  const RenderStats& LastStats() const;

  // Where named images are read from; an empty path means built-in names only.
  void SetImagesFolder(std::filesystem::path folder);
  // Stamps (StampCache.h): discs and balls tinted ahead of time, which the software renderer
  // draws several times faster. On by default for a software renderer, off otherwise (a GPU
  // tints for free).
  void SetStampsEnabled(bool enabled);
  bool StampsEnabled() const;
  // Stamps blended by our own code straight into the picture of an offscreen target's software
  // renderer (OffscreenTarget::SurfaceOf) instead of through SDL, which spends more on setting
  // up each small copy than on its pixels. On by default wherever such a picture is known; the
  // picture is the same within a level of rounding.
  void SetStraightDrawing(bool enabled);
  bool DrawsStraight() const;

 private:
  struct Parts;
  Camera* Collect(Scene& scene);
  void Clear(Color background);
  void FindStraightTarget();

  SDL_Renderer* renderer_;
  std::unique_ptr<Parts> parts_;
  RenderStats stats_;
  std::uint64_t frame_ = 0;
  bool software_ = false;
  bool straightWanted_ = true;
};

}  // namespace engine
